// Damaged files: whatever is at the path (garbage, a truncated store, another program's
// SQLite file, a store with rows it could not have written) is moved aside intact, reported
// in one line, and replaced by a fresh store that works and persists.
#include "platform/prefs/preferences_store.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <random>

namespace velmora::prefs_test {
namespace {

std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// Runs SQL on a file directly, as another program would.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A real store file with enough keys to span several pages, closed cleanly (no WAL left).
void makeStore(const std::string& path) {
    auto store = PreferencesStore::open(path, {.error = [](const std::string& m) { FAIL() << m; }});
    for (int i = 0; i < 400; ++i) store->setInt("progress.level" + std::to_string(i), i);
}

void truncateTo(const std::string& path, std::function<uintmax_t(uintmax_t)> newSize) {
    makeStore(path);
    fs::resize_file(path, newSize(fs::file_size(path)));
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

const DamageCase kDamageCases[] = {
    {"garbage", [](const std::string& p) { writeBytes(p, randomBytes(5000, 1)); }},
    {"sqlite_header_then_garbage",
     [](const std::string& p) { writeBytes(p, std::string("SQLite format 3\0", 16) + randomBytes(8000, 2)); }},
    {"text_file", [](const std::string& p) { writeBytes(p, "level=3\nvolume=0.5\n"); }},
    {"truncated_mid_page", [](const std::string& p) { truncateTo(p, [](uintmax_t s) { return s / 2 + 123; }); }},
    {"truncated_to_one_page", [](const std::string& p) { truncateTo(p, [](uintmax_t) { return 4096; }); }},
    {"truncated_in_header", [](const std::string& p) { truncateTo(p, [](uintmax_t) { return 60; }); }},
    {"foreign_schema",
     [](const std::string& p) {
         runSql(p, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('ann', 3);");
     }},
    {"foreign_schema_with_its_latest_rows_in_a_wal",
     [](const std::string& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // leave the WAL behind
         int rc = sqlite3_exec(db,
                               "PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT, points INTEGER);"
                               "INSERT INTO scores VALUES ('ann', 3);",
                               nullptr, nullptr, nullptr);
         sqlite3_close(db);
         ASSERT_EQ(rc, SQLITE_OK);
         ASSERT_GT(fs::file_size(p + "-wal"), 0u);
     }},
    {"same_table_name_other_columns",
     [](const std::string& p) {
         runSql(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES ('a', 'b');");
     }},
    {"newer_schema_version",
     [](const std::string& p) {
         makeStore(p);
         runSql(p, "PRAGMA user_version = 2;");
     }},
    {"extra_table",
     [](const std::string& p) {
         makeStore(p);
         runSql(p, "CREATE TABLE notes (text TEXT);");
     }},
    {"row_with_text_value",
     [](const std::string& p) {
         makeStore(p);
         runSql(p, "PRAGMA ignore_check_constraints = 1;"
                   "UPDATE prefs SET value = 'ten' WHERE key = 'progress.level7';");
     }},
    {"row_with_int_out_of_range",
     [](const std::string& p) {
         makeStore(p);
         runSql(p, "PRAGMA ignore_check_constraints = 1;"
                   "UPDATE prefs SET value = 1 << 40 WHERE key = 'progress.level7';");
     }},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PreferencesCorruptionTest : public PrefsFolderTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PreferencesCorruptionTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    const std::string path = file("prefs.db");
    GetParam().make(path);
    const std::string original = readBytes(path);
    const std::string originalWal = readBytes(path + "-wal");  // empty if there is none
    ASSERT_FALSE(original.empty());

    Recorder recorder;
    {
        auto store = PreferencesStore::open(path, recorder.events());
        ASSERT_EQ(recorder.errors.size(), 1u);
        const std::string& message = recorder.errors[0];
        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("damaged ("), std::string::npos) << message;
        EXPECT_NE(message.find(path + ".corrupt-1"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;

        EXPECT_TRUE(store->persistent());
        EXPECT_TRUE(store->listAll().empty());
        store->setInt("level", 3);
        store->setFloat("volume", 0.5f);
    }
    EXPECT_TRUE(readBytes(path + ".corrupt-1") == original) << "the moved-aside copy differs";
    // Looking at a WAL-mode file may create an empty -wal, which goes along with it.
    EXPECT_TRUE(readBytes(path + ".corrupt-1-wal") == originalWal) << "the moved-aside WAL differs";

    recorder.errors.clear();
    auto store = PreferencesStore::open(path, recorder.events());
    EXPECT_TRUE(recorder.errors.empty()) << recorder.errors[0];
    EXPECT_EQ(store->getInt("level"), 3);
    EXPECT_EQ(store->getFloat("volume"), 0.5f);
    EXPECT_TRUE(readBytes(path + ".corrupt-1") == original) << "the moved-aside copy differs";
    EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
}

INSTANTIATE_TEST_SUITE_P(Files, PreferencesCorruptionTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

class PreferencesMoveAsideTest : public PrefsFolderTest {};

TEST_F(PreferencesMoveAsideTest, CompanionFilesMoveWithTheFileAndNoEarlierCopyIsOverwritten) {
    const std::string path = file("prefs.db");
    // Earlier copies: one plain, one of which only the -wal remains.
    writeBytes(path + ".corrupt-1", "first copy");
    writeBytes(path + ".corrupt-2-wal", "second copy's wal");
    const std::string main = randomBytes(3000, 3), wal = randomBytes(5000, 4);
    writeBytes(path, main);
    writeBytes(path + "-wal", wal);
    writeBytes(path + "-shm", randomBytes(32768, 5));

    Recorder recorder;
    auto store = PreferencesStore::open(path, recorder.events());
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find(path + ".corrupt-3"), std::string::npos) << recorder.errors[0];
    EXPECT_EQ(readBytes(path + ".corrupt-1"), "first copy");
    EXPECT_EQ(readBytes(path + ".corrupt-2-wal"), "second copy's wal");
    EXPECT_TRUE(readBytes(path + ".corrupt-3") == main);
    EXPECT_TRUE(readBytes(path + ".corrupt-3-wal") == wal);
    // The -shm is an index SQLite rebuilds from the WAL when it looks at the file; it only has
    // to go along, so that it is never paired with the new file.
    EXPECT_TRUE(fs::exists(path + ".corrupt-3-shm"));

    store->setInt("level", 1);
    store.reset();
    recorder.errors.clear();
    EXPECT_EQ(PreferencesStore::open(path, recorder.events())->getInt("level"), 1);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(PreferencesMoveAsideTest, EachNewDamageGetsTheNextFreeName) {
    const std::string path = file("prefs.db");
    for (int n = 1; n <= 3; ++n) {
        writeBytes(path, "damage number " + std::to_string(n));
        Recorder recorder;
        PreferencesStore::open(path, recorder.events());
        ASSERT_EQ(recorder.errors.size(), 1u);
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(readBytes(path + ".corrupt-" + std::to_string(n)), "damage number " + std::to_string(n));
    }
}

// A lock says nothing about the file's bytes: a good file that cannot be read right now (say
// another process holds it) is left as it is, and the game runs from memory.
TEST_F(PreferencesMoveAsideTest, GoodFileThatIsLockedIsLeftAloneAndTheStoreRunsFromMemory) {
    const std::string path = file("prefs.db");
    PreferencesStore::open(path)->setInt("level", 12);

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Recorder recorder;
    auto store = PreferencesStore::open(path, recorder.events());
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("untouched"), std::string::npos) << recorder.errors[0];
    EXPECT_FALSE(store->persistent());
    EXPECT_FALSE(store->hasKey("level"));
    store->setInt("level", 1);  // goes to memory only
    store.reset();

    recorder.errors.clear();
    EXPECT_EQ(PreferencesStore::open(path, recorder.events())->getInt("level"), 12);
    EXPECT_TRUE(recorder.errors.empty());
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

// A damaged file that cannot be moved (its folder is read-only) must stay where it is.
TEST_F(PreferencesMoveAsideTest, DamagedFileThatCannotBeMovedIsLeftAloneAndTheStoreRunsFromMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root may rename in a read-only folder";
    fs::create_directory(file("locked"));
    const std::string path = file("locked/prefs.db");
    writeBytes(path, "not a database at all, but precious");
    fs::permissions(file("locked"), fs::perms::owner_read | fs::perms::owner_exec);

    Recorder recorder;
    auto store = PreferencesStore::open(path, recorder.events());
    fs::permissions(file("locked"), fs::perms::owner_all);
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("could not be moved aside"), std::string::npos) << recorder.errors[0];
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(readBytes(path), "not a database at all, but precious");
    store->setInt("level", 1);
    EXPECT_EQ(store->getInt("level"), 1);
}

}  // namespace
}  // namespace velmora::prefs_test
