// The preferences store on SQLite: opening with damage checks (move aside, start empty), a
// read-only open when the file or its folder cannot be written, falling back to memory when
// the path is unusable, and int/float values whose failed writes stay pending until they land.
// Every SQL statement is a fixed string; keys and values only ever travel as bound parameters.
#include "platform/prefs/preferences_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Written to the file header so that a foreign SQLite file is never mistaken for ours.
constexpr int kApplicationId = 0x564C4D50;  // "VLMP"
constexpr int kSchemaVersion = 1;

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;

// `value` has no declared type on purpose: without column affinity SQLite keeps exactly what
// is bound (INTEGER for ints, an 8-byte REAL for floats, including -0.0).
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "value NOT NULL, "
    "CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    " OR (kind = 1 AND typeof(value) = 'real'))"
    ") WITHOUT ROWID";

// Errors after which a read-only open may still read the file: the file or its folder cannot
// be written, or there is no room for the WAL index. A lock (BUSY) is not one of them.
bool mayReadOnly(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_PERM;
}

// A file: URI for `path`, every byte but unreserved ones and '/' percent-escaped.
std::string fileUri(const std::string& path, const char* query) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out + "?" + query;
}

// Keys and paths may hold quotes, control bytes or newlines; error messages stay one line.
std::string printable(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

// A prepared statement that is finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Corruption means the bytes are bad; anything else (locks, I/O, permissions, memory) says
// nothing about the file, which must then be left alone.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string textColumn(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Reads a (kind, value) column pair as this store writes it; false for anything else.
bool readValue(sqlite3_stmt* stmt, int kindColumn, int valueColumn, PrefKind& kind, double& number) {
    if (sqlite3_column_type(stmt, kindColumn) != SQLITE_INTEGER) return false;
    sqlite3_int64 rawKind = sqlite3_column_int64(stmt, kindColumn);
    int type = sqlite3_column_type(stmt, valueColumn);
    if (rawKind == kKindInt && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        kind = PrefKind::Int;
        number = static_cast<double>(v);
        return true;
    }
    if (rawKind == kKindFloat && type == SQLITE_FLOAT) {
        double v = sqlite3_column_double(stmt, valueColumn);
        // Only values a float can hold exactly were ever written by setFloat.
        if (std::isnan(v) || (std::isfinite(v) && std::fabs(v) > FLT_MAX)) return false;
        if (static_cast<double>(static_cast<float>(v)) != v) return false;
        kind = PrefKind::Float;
        number = v;
        return true;
    }
    return false;
}

}  // namespace

// Does the work of PreferencesStore::open: checks the file, moves a damaged one aside and
// decides between the file and memory.
class PreferencesOpener {
public:
    explicit PreferencesOpener(PreferencesStore& store) : store_(store) {}

    void run() {
        const std::string& path = store_.path_;
        if (path == ":memory:") {
            useMemory();
            return;
        }
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) {
            fs::create_directories(parent, ec);
            if (ec) {
                store_.report("cannot create the folder for the preferences file (" + ec.message() +
                              "); using a store in memory, nothing will be saved");
                useMemory();
                return;
            }
        }
        // A second attempt only follows a successful move aside, on what is then a new file.
        for (int attempt = 0; attempt < 2; ++attempt) {
            sqlite3* db = nullptr;
            int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs());
            if (rc != SQLITE_OK) {
                std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
                sqlite3_close_v2(db);
                if (mayReadOnly(rc) && openReadOnly(why)) return;
                store_.report("cannot open the preferences file (" + why +
                              "); using a store in memory, nothing will be saved");
                useMemory();
                return;
            }
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, store_.options_.busyTimeoutMs);
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            // While the file is unproven, closing must not checkpoint a WAL into it: a damaged
            // file is moved aside with exactly the bytes it had.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

            std::map<std::string, PreferencesStore::Value> rows;
            std::string reason;
            int failure = SQLITE_OK;
            Verdict verdict = inspect(db, rows, reason, failure);
            if (verdict == Verdict::Good && sqlite3_db_readonly(db, "main") == 1) {
                sqlite3_close_v2(db);
                useReadOnly(std::move(rows), "the file is read-only");
                return;
            }
            if (verdict == Verdict::Good) {
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
                adopt(db);
                store_.cache_ = std::move(rows);
                return;
            }
            if (verdict == Verdict::Empty) {
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
                std::string why;
                if (!createSchema(db, why)) {
                    sqlite3_close_v2(db);
                    store_.report("cannot create the preferences file (" + why +
                                  "); using a store in memory, nothing will be saved");
                    useMemory();
                    return;
                }
                adopt(db);
                return;
            }
            sqlite3_close_v2(db);
            if (verdict == Verdict::Unusable && mayReadOnly(failure) && openReadOnly(reason)) return;
            if (verdict == Verdict::Unusable) {
                store_.report("cannot read the preferences file (" + reason +
                              "); left it untouched, using a store in memory, nothing will be saved");
                useMemory();
                return;
            }
            if (attempt > 0) break;  // a file just created is damaged: do not move again
            std::string movedTo;
            std::string moveError;
            if (!moveAside(path, movedTo, moveError)) {
                store_.report("the preferences file is damaged (" + reason + ") and could not be moved aside (" +
                              moveError + "); using a store in memory, nothing will be saved");
                useMemory();
                return;
            }
            store_.report("the preferences file is damaged (" + reason + "); moved it to " + printable(movedTo) +
                          " and started with empty preferences");
        }
        store_.report("the new preferences file is damaged too; using a store in memory, nothing will be saved");
        useMemory();
    }

private:
    enum class Verdict { Good, Empty, Damaged, Unusable };

    // Decides what the file at `db` is, without writing to it; loads its rows when Good.
    Verdict inspect(sqlite3* db, std::map<std::string, PreferencesStore::Value>& rows, std::string& reason,
                    int& failure) {
        auto failed = [&](int rc) {
            reason = sqlite3_errmsg(db);
            failure = rc;
            return isDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
        };

        bool hasTable = false;
        std::string foreignObject;
        int objects = 0;
        {
            Statement s(db, "SELECT type, name FROM sqlite_master");
            if (s.prepareResult() != SQLITE_OK) return failed(s.prepareResult());
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                ++objects;
                std::string type = textColumn(s.get(), 0);
                std::string name = textColumn(s.get(), 1);
                if (type == "table" && name == "prefs") {
                    hasTable = true;
                } else if (foreignObject.empty()) {
                    foreignObject = type + " " + printable(name);
                }
            }
            if (rc != SQLITE_DONE) return failed(rc);
        }

        std::optional<sqlite3_int64> applicationId = pragmaInt(db, "PRAGMA application_id");
        std::optional<sqlite3_int64> version = pragmaInt(db, "PRAGMA user_version");
        if (!applicationId || !version) return failed(sqlite3_errcode(db));

        if (objects == 0) {
            if (*applicationId == 0 || *applicationId == kApplicationId) return Verdict::Empty;
            reason = "not a preferences file: foreign application id";
            return Verdict::Damaged;
        }
        if (*applicationId != kApplicationId) {
            reason = "not a preferences file: it holds " +
                     (foreignObject.empty() ? std::string("table \"prefs\"") : foreignObject);
            return Verdict::Damaged;
        }
        if (*version != kSchemaVersion) {
            reason = "unsupported schema version " + std::to_string(*version);
            return Verdict::Damaged;
        }
        if (!hasTable || !foreignObject.empty()) {
            reason = hasTable ? "unexpected " + foreignObject : "table \"prefs\" is missing";
            return Verdict::Damaged;
        }
        {
            Statement s(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
            if (s.prepareResult() != SQLITE_OK) return failed(s.prepareResult());
            std::string columns;
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                columns += textColumn(s.get(), 0) + ":" + textColumn(s.get(), 1) + ":" +
                           std::to_string(sqlite3_column_int(s.get(), 2)) + ";";
            }
            if (rc != SQLITE_DONE) return failed(rc);
            if (columns != "key:TEXT:1;kind:INTEGER:0;value::0;") {
                reason = "table \"prefs\" has unexpected columns";
                return Verdict::Damaged;
            }
        }
        {
            // Reads every page, so truncation or a broken b-tree shows up here and not later.
            Statement s(db, "PRAGMA quick_check");
            if (s.prepareResult() != SQLITE_OK) return failed(s.prepareResult());
            int rc = sqlite3_step(s.get());
            if (rc != SQLITE_ROW) return failed(rc);
            std::string result = textColumn(s.get(), 0);
            if (result != "ok") {
                reason = "integrity check failed: " + printable(result);
                return Verdict::Damaged;
            }
        }
        {
            Statement s(db, "SELECT key, kind, value FROM prefs");
            if (s.prepareResult() != SQLITE_OK) return failed(s.prepareResult());
            int rc;
            while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
                std::string key = textColumn(s.get(), 0);
                PreferencesStore::Value value{};
                if (sqlite3_column_type(s.get(), 0) != SQLITE_TEXT ||
                    !readValue(s.get(), 1, 2, value.kind, value.number)) {
                    reason = "invalid value for key " + printable(key);
                    return Verdict::Damaged;
                }
                rows.emplace(std::move(key), value);
            }
            if (rc != SQLITE_DONE) return failed(rc);
        }
        return Verdict::Good;
    }

    const char* vfs() const { return store_.options_.vfs.empty() ? nullptr : store_.options_.vfs.c_str(); }

    // The file could not be opened for writing (`why`): read it with a read-only open, or, when
    // not even its WAL index can be made and no WAL is left over, as an immutable file. True
    // when its values were read.
    bool openReadOnly(const std::string& why) {
        const std::string& path = store_.path_;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return false;
        const bool walLeftOver = fs::exists(path + "-wal", ec) && fs::file_size(path + "-wal", ec) > 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt == 1 && walLeftOver) break;  // the WAL's commits would be missed
            const std::string uri = fileUri(path, attempt == 0 ? "mode=ro" : "immutable=1");
            sqlite3* db = nullptr;
            int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs());
            if (rc != SQLITE_OK) {
                sqlite3_close_v2(db);
                continue;
            }
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, store_.options_.busyTimeoutMs);
            std::map<std::string, PreferencesStore::Value> rows;
            std::string reason;
            int failure = SQLITE_OK;
            const Verdict verdict = inspect(db, rows, reason, failure);
            sqlite3_close_v2(db);
            if (verdict == Verdict::Good || verdict == Verdict::Empty) {
                useReadOnly(std::move(rows), why);
                return true;
            }
        }
        return false;
    }

    // Values read from a file that cannot take writes: used for this run, changes kept in memory.
    void useReadOnly(std::map<std::string, PreferencesStore::Value> rows, const std::string& why) {
        store_.report("cannot write the preferences file (" + why +
                      "); its values are used and this run's changes are kept in memory only");
        store_.cache_ = std::move(rows);
        store_.persistent_ = false;
    }

    static std::optional<sqlite3_int64> pragmaInt(sqlite3* db, const char* sql) {
        Statement s(db, sql);
        if (s.prepareResult() != SQLITE_OK || sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
        return sqlite3_column_int64(s.get(), 0);
    }

    // Sets up an empty database: WAL journal and the table, header ids in the same transaction
    // so that a kill half-way leaves a file that still reads as empty.
    bool createSchema(sqlite3* db, std::string& error) {
        if (!configureJournal(db) || !execute(db, "BEGIN IMMEDIATE")) {
            error = sqlite3_errmsg(db);
            return false;
        }
        std::string header = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (!execute(db, kCreateTable) || !execute(db, header.c_str()) || !execute(db, "COMMIT")) {
            error = sqlite3_errmsg(db);  // before ROLLBACK replaces the message
            execute(db, "ROLLBACK");
            return false;
        }
        return true;
    }

    // WAL with a full sync on every commit: each write survives a kill or a power cut.
    bool configureJournal(sqlite3* db) {
        Statement s(db, "PRAGMA journal_mode = WAL");
        if (s.prepareResult() != SQLITE_OK) return false;
        int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return false;
        std::string mode = textColumn(s.get(), 0);
        if (mode != "wal") {
            store_.report("the preferences file could not use a WAL journal (mode is " + printable(mode) +
                          "); writes stay atomic");
        }
        return execute(db, "PRAGMA synchronous = FULL");
    }

    // Takes `db` as the store's connection and prepares the statements writes need.
    void adopt(sqlite3* db) {
        // An existing file already is in WAL mode; this also sets the per-connection sync level.
        if (!configureJournal(db) && sqlite3_db_readonly(db, "main") != 1) {
            store_.report(std::string("cannot configure the preferences file (") + sqlite3_errmsg(db) + ")");
        }
        store_.db_ = db;
        store_.persistent_ = true;
        bool ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                                     &store_.upsert_, nullptr) == SQLITE_OK &&
                  sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &store_.deleteAll_, nullptr) == SQLITE_OK;
        if (!ok) {
            store_.report(std::string("cannot prepare the preferences store (") + sqlite3_errmsg(db) +
                          "); changes will not be saved");
            store_.closeDatabase();
            store_.persistent_ = false;
        }
    }

    // A store that is never saved answers from its cache alone: with no database behind it a
    // write is done at once (an in-memory SQLite database would only repeat the cache).
    void useMemory() {
        store_.cache_.clear();
        store_.persistent_ = false;
    }

    // Renames the file and its companions to "<path>.corrupt-<N>" (N unused by any of them).
    static bool moveAside(const std::string& path, std::string& movedTo, std::string& error) {
        static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
        std::error_code ec;
        for (int n = 1; n <= 100000; ++n) {
            std::string target = path + ".corrupt-" + std::to_string(n);
            bool taken = fs::exists(fs::symlink_status(target, ec));
            for (const char* suffix : kCompanions) {
                taken = taken || fs::exists(fs::symlink_status(target + suffix, ec));
            }
            if (taken) continue;
            fs::rename(path, target, ec);
            if (ec) {
                error = ec.message();
                return false;
            }
            movedTo = target;
            // A stale WAL or journal left at the path would be replayed into the new file.
            for (const char* suffix : kCompanions) {
                std::string companion = path + suffix;
                if (!fs::exists(fs::symlink_status(companion, ec))) continue;
                fs::rename(companion, target + suffix, ec);
                if (ec) {
                    error = "moved the file to " + printable(target) + " but not " + printable(companion) + ": " +
                            ec.message();
                    return false;
                }
            }
            return true;
        }
        error = "no free name for the copy";
        return false;
    }

    PreferencesStore& store_;
};

std::unique_ptr<PreferencesStore> PreferencesStore::open(const std::string& path, PreferencesEvents events,
                                                         PreferencesOptions options) {
    std::unique_ptr<PreferencesStore> store(new PreferencesStore(path, std::move(events), std::move(options)));
    PreferencesOpener(*store).run();
    return store;
}

PreferencesStore::PreferencesStore(std::string path, PreferencesEvents events, PreferencesOptions options)
    : path_(std::move(path)), events_(std::move(events)), options_(std::move(options)) {}

PreferencesStore::~PreferencesStore() {
    if (!flush()) {
        report("closing with " + std::to_string(pendingCount()) + " change(s) that never reached the file, after " +
               std::to_string(failedCommits_) + " failed attempt(s); they are lost");
    }
    closeDatabase();
}

void PreferencesStore::closeDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    upsert_ = deleteAll_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

int PreferencesStore::getInt(const std::string& key, int defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.kind != PrefKind::Int) return defaultValue;
    return static_cast<int>(it->second.number);
}

float PreferencesStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.kind != PrefKind::Float) return defaultValue;
    return static_cast<float>(it->second.number);
}

bool PreferencesStore::hasKey(const std::string& key) const { return cache_.count(key) != 0; }

void PreferencesStore::setInt(const std::string& key, int value) {
    write(key, PrefKind::Int, static_cast<double>(value));
}

void PreferencesStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        // SQLite would store NaN as NULL; refuse rather than lose the key's value.
        report("cannot save key " + printable(key) + ": the value is NaN");
        return;
    }
    write(key, PrefKind::Float, static_cast<double>(value));
}

void PreferencesStore::write(const std::string& key, PrefKind kind, double number) {
    const Value value{kind, number};
    cache_[key] = value;
    if (!upsert_) {
        // No file behind the store (read-only or memory only): the write is done.
        if (events_.written) events_.written(key, kind, number);
        return;
    }
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == key; });
    if (it != pending_.end()) pending_.erase(it);
    pending_.emplace_back(key, value);
    if (batchDepth_ == 0) flush();
}

void PreferencesStore::clearAll() {
    cache_.clear();
    if (!deleteAll_) {
        if (events_.cleared) events_.cleared();
        return;
    }
    pending_.clear();
    pendingClear_ = true;
    if (batchDepth_ == 0) flush();
}

bool PreferencesStore::flush() {
    if (pending_.empty() && !pendingClear_) return true;
    std::string why;
    if (!commitPending(why)) {
        noteFailure(why);
        return false;
    }
    if (failedCommits_ > 0) {
        report("saved again; " + std::to_string(failedCommits_) + " attempt(s) had failed since the last save");
        failedCommits_ = 0;
    }
    // Observers hear of each change once it is on disk, in the order it was made.
    const bool cleared = pendingClear_;
    std::vector<std::pair<std::string, Value>> done;
    done.swap(pending_);
    pendingClear_ = false;
    if (cleared && events_.cleared) events_.cleared();
    if (events_.written)
        for (const auto& [key, value] : done) events_.written(key, value.kind, value.number);
    return true;
}

// One transaction: the pending clear, then every pending key. On failure nothing of it is on
// disk and everything stays pending.
bool PreferencesStore::commitPending(std::string& why) {
    auto step = [&](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    if (!execute(db_, "BEGIN IMMEDIATE")) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    bool ok = !pendingClear_ || step(deleteAll_);
    for (size_t i = 0; ok && i < pending_.size(); ++i) {
        const auto& [key, value] = pending_[i];
        sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert_, 2, value.kind == PrefKind::Int ? kKindInt : kKindFloat);
        if (value.kind == PrefKind::Int) {
            sqlite3_bind_int64(upsert_, 3, static_cast<sqlite3_int64>(value.number));
        } else {
            sqlite3_bind_double(upsert_, 3, value.number);
        }
        ok = step(upsert_);
    }
    if (ok && !execute(db_, "COMMIT")) {
        why = sqlite3_errmsg(db_);
        ok = false;
    }
    if (!ok && !sqlite3_get_autocommit(db_)) execute(db_, "ROLLBACK");
    return ok;
}

// One line when a spell of failures starts; the count follows when the store saves again (or
// closes with changes still pending).
void PreferencesStore::noteFailure(const std::string& why) {
    if (failedCommits_++ > 0) return;
    std::string what = pendingClear_ ? "the clearing of every key" : "";
    for (size_t i = 0; i < pending_.size() && i < 3; ++i) what += (what.empty() ? "key " : ", key ") + printable(pending_[i].first);
    if (pending_.size() > 3) what += " and " + std::to_string(pending_.size() - 3) + " more";
    report("cannot save " + what + " (" + why + "); kept in memory and retried at the next write or pause");
}

std::vector<PrefEntry> PreferencesStore::listAll() const {
    std::vector<PrefEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        PrefEntry entry{key, value.kind};
        if (value.kind == PrefKind::Int) {
            entry.intValue = static_cast<int>(value.number);
        } else {
            entry.floatValue = static_cast<float>(value.number);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void PreferencesStore::report(const std::string& what) const {
    std::string message = "preferences store " + printable(path_) + ": " + what;
    if (events_.error) {
        events_.error(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

}  // namespace velmora
