// The preferences store: the player's progress and settings as int and float values by
// case-sensitive string key, kept in one SQLite file. Every write (or batch of writes) is one
// durable, atomic transaction; reads come from an in-memory copy. A write that fails stays
// pending and is retried, so the file converges to what the game wrote. A damaged file is
// moved aside and the store starts empty; a file that can only be read is read, and the run's
// changes are kept in memory; an unusable path falls back to an in-memory store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

enum class PrefKind { Int, Float };

struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int intValue = 0;         // meaningful when kind == Int, else 0
    float floatValue = 0.0f;  // meaningful when kind == Float, else 0
    bool operator==(const PrefEntry&) const = default;
};

// Observers, filled with designated initializers. Each one may be left empty; an empty
// `error` prints the message to stderr instead, so no failure is silent. Callbacks run on
// the calling thread after the store's state has been updated, so they may read the store.
struct PreferencesEvents {
    // After every successful setInt/setFloat (also when the value did not change).
    // `value` is the written value, exact for both kinds.
    std::function<void(const std::string& key, PrefKind kind, double value)> written{};
    // After every successful clearAll().
    std::function<void()> cleared{};
    // One line: what failed, naming the file, and why.
    std::function<void(const std::string& message)> error{};
};

struct PreferencesOptions {
    // The SQLite VFS the file is opened through; empty for the default (tests pass one that
    // injects faults).
    std::string vfs{};
    // How long a write waits for a lock another process holds before it fails (ms).
    int busyTimeoutMs = 2000;
};

// Not thread-safe: use one store from one thread (the game thread).
class PreferencesStore {
public:
    // Writes made while a Batch lives reach the file together, in one transaction, when the
    // outermost Batch ends: keys that belong together never disagree on disk.
    class Batch {
    public:
        explicit Batch(PreferencesStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch() {
            if (--store_.batchDepth_ == 0) store_.flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PreferencesStore& store_;
    };

    // Opens (or creates) the store at `path`; ":memory:" gives a store that is never saved.
    // Never returns null: on a damaged file or an unusable path the error is reported
    // through events.error and a working (possibly in-memory) store is returned.
    static std::unique_ptr<PreferencesStore> open(const std::string& path, PreferencesEvents events = {},
                                                  PreferencesOptions options = {});

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The value of an Int key; `defaultValue` if the key is missing or holds a float.
    int getInt(const std::string& key, int defaultValue = 0) const;
    // The value of a Float key; `defaultValue` if the key is missing or holds an int.
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    // True if the key holds a value of either kind.
    bool hasKey(const std::string& key) const;

    // Durably stores the value (the key takes this kind if it held the other one). Reads see
    // it at once; if the file cannot take it now, it stays pending and is retried.
    void setInt(const std::string& key, int value);
    // As setInt; reads back bit-exact. NaN cannot be stored and is reported as an error.
    void setFloat(const std::string& key, float value);
    // Removes every key in one transaction.
    void clearAll();

    // Every key with its kind and value, sorted by key (byte order).
    std::vector<PrefEntry> listAll() const;

    // Writes what is pending (after failed writes) to the file; true when nothing is left
    // pending. Called by every write and, by the engine, when the game goes to the background.
    bool flush();
    // Keys written but not yet on disk (and whether a clearAll is among them).
    size_t pendingCount() const { return pending_.size() + (pendingClear_ ? 1 : 0); }

    // The path given to open(), even when the store fell back to memory.
    const std::string& path() const { return path_; }
    // Whether changes are saved: false for ":memory:", for a store that fell back to memory,
    // and for a file that could only be read (whose values are still used).
    bool persistent() const { return persistent_; }

private:
    struct Value {
        PrefKind kind;
        double number;  // the int or float, exactly
    };

    PreferencesStore(std::string path, PreferencesEvents events, PreferencesOptions options);

    void write(const std::string& key, PrefKind kind, double number);
    bool commitPending(std::string& why);
    void noteFailure(const std::string& why);
    void report(const std::string& what) const;
    void closeDatabase();

    std::string path_;
    PreferencesEvents events_;
    PreferencesOptions options_;
    bool persistent_ = false;
    // Writes the file has not taken yet, in the order they were made (one entry per key).
    std::vector<std::pair<std::string, Value>> pending_;
    bool pendingClear_ = false;
    int batchDepth_ = 0;
    // The current spell of failed commits: how many, and whether it has been reported.
    long failedCommits_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::map<std::string, Value> cache_;

    friend class PreferencesOpener;
};

}  // namespace velmora
