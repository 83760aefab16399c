// The preferences store: the player's progress and settings as int and float values by
// case-sensitive string key, kept in one SQLite file. Every write is its own durable, atomic
// transaction; reads come from a write-through in-memory copy. A damaged file is moved aside
// and the store starts empty; an unusable path falls back to an in-memory store.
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

// Not thread-safe: use one store from one thread (the game thread).
class PreferencesStore {
public:
    // Opens (or creates) the store at `path`; ":memory:" gives a store that is never saved.
    // Never returns null: on a damaged file or an unusable path the error is reported
    // through events.error and a working (possibly in-memory) store is returned.
    static std::unique_ptr<PreferencesStore> open(const std::string& path, PreferencesEvents events = {});

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The value of an Int key; `defaultValue` if the key is missing or holds a float.
    int getInt(const std::string& key, int defaultValue = 0) const;
    // The value of a Float key; `defaultValue` if the key is missing or holds an int.
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    // True if the key holds a value of either kind.
    bool hasKey(const std::string& key) const;

    // Durably stores the value (the key takes this kind if it held the other one).
    // On failure the error is reported and the key keeps the value that is on disk.
    void setInt(const std::string& key, int value);
    // As setInt; reads back bit-exact. NaN cannot be stored and is reported as an error.
    void setFloat(const std::string& key, float value);
    // Removes every key in one transaction.
    void clearAll();

    // Every key with its kind and value, sorted by key (byte order).
    std::vector<PrefEntry> listAll() const;

    // The path given to open(), even when the store fell back to memory.
    const std::string& path() const { return path_; }
    // Whether changes are saved: false for ":memory:", for a store that fell back to memory,
    // and for a read-only file (whose values are still read).
    bool persistent() const { return persistent_; }

private:
    struct Value {
        PrefKind kind;
        double number;  // the int or float, exactly
    };

    PreferencesStore(std::string path, PreferencesEvents events);

    void write(const std::string& key, PrefKind kind, double number);
    void resyncKey(const std::string& key);
    void resyncAll();
    void report(const std::string& what) const;
    void closeDatabase();

    std::string path_;
    PreferencesEvents events_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* selectOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::map<std::string, Value> cache_;

    friend class PreferencesOpener;
};

}  // namespace velmora
