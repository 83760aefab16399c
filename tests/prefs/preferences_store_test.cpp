// Behaviour of the preferences store: defaults, the one-kind-per-key rules, clearing,
// persistence across reopen, odd keys, exact floats, listing order, observers, and what
// happens when a write cannot reach the disk (pending, retried, batches whole), the file can
// only be read, or the path cannot be used.
#include "platform/prefs/preferences_store.h"
#include "faulty_vfs.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

namespace velmora::prefs_test {
namespace {

using Store = std::unique_ptr<PreferencesStore>;

// Tests on this fixture share one pattern: write through one store, let its scope or a reset close
// it, then open the same file again. Values read after that come from the file, not from the first
// store's memory.
class PreferencesStoreTest : public PrefsFolderTest {
protected:
    // Passes the caller's recorder on, so errors and writes add up across reopens unless the test
    // clears them. A closing check that errors is empty therefore covers the earlier opens too.
    // Declare the recorder before the store, because a store can still report while it closes.
    Store reopen(Recorder& recorder) { return PreferencesStore::open(file("prefs.db"), recorder.events()); }
};

TEST_F(PreferencesStoreTest, MissingKeysReadTheirDefaults) {
    Recorder recorder;
    for (const std::string& path : {std::string(":memory:"), file("prefs.db")}) {
        SCOPED_TRACE(path);
        Store store = PreferencesStore::open(path, recorder.events());
        EXPECT_EQ(store->getInt("level"), 0);
        EXPECT_EQ(store->getFloat("volume"), 0.0f);
        EXPECT_EQ(store->getInt("level", 7), 7);
        EXPECT_EQ(store->getFloat("volume", 0.75f), 0.75f);
        EXPECT_FALSE(store->hasKey("level"));
        EXPECT_TRUE(store->listAll().empty());
        // Asking for ":memory:" is a valid choice, not a fallback: the store is not persistent,
        // yet no error is reported. The tests of unusable paths expect the same false together
        // with one error.
        EXPECT_EQ(store->persistent(), path != ":memory:");
        EXPECT_EQ(store->path(), path);
    }
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(PreferencesStoreTest, ReadingTheOtherKindGivesTheDefaultAndWritingItReplacesTheKind) {
    Recorder recorder;
    {
        Store store = reopen(recorder);
        store->setInt("level", 5);
        // The default of -1 tells a refused read from a stored value: a converted 5 would come
        // back as 5.0, and a lost key would fail the hasKey check below.
        EXPECT_EQ(store->getFloat("level", -1.0f), -1.0f);  // no conversion to 5.0
        EXPECT_EQ(store->getFloat("level"), 0.0f);
        EXPECT_TRUE(store->hasKey("level"));

        store->setFloat("volume", 0.5f);
        EXPECT_EQ(store->getInt("volume", -1), -1);

        store->setFloat("level", 2.25f);  // the new kind wins
        store->setInt("volume", 3);
        EXPECT_EQ(store->getInt("level", -1), -1);
        EXPECT_EQ(store->getFloat("level"), 2.25f);
        EXPECT_EQ(store->getFloat("volume", -1.0f), -1.0f);
        EXPECT_EQ(store->getInt("volume"), 3);
    }
    Store store = reopen(recorder);
    // The field of the kind an entry does not have is expected to be zero. "level" was first the
    // int 5 and then the float 2.25, so its int field must read 0, with nothing left of the 5.
    std::vector<PrefEntry> expected = {{"level", PrefKind::Float, 0, 2.25f}, {"volume", PrefKind::Int, 3, 0.0f}};
    EXPECT_EQ(store->listAll(), expected);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(PreferencesStoreTest, ValuesAndOverwritesSurviveReopen) {
    Recorder recorder;
    {
        Store store = reopen(recorder);
        // The values cross zero: i = 0 gives -1000, i = 27 gives -1, i = 28 gives 36 and i = 199
        // gives 6363.
        for (int i = 0; i < 200; ++i) store->setInt("int" + std::to_string(i), i * 37 - 1000);
        for (int i = 0; i < 200; ++i) store->setFloat("float" + std::to_string(i), i / 7.0f);
        // Both keys already hold values from the loops ("int5" was 5 * 37 - 1000 = -815), so these
        // two writes must replace them. The count of 400 after the reopen would be 402 if
        // overwrites added rows.
        store->setInt("int5", 55);
        store->setFloat("float5", -5.5f);
    }
    Store store = reopen(recorder);
    EXPECT_EQ(store->listAll().size(), 400u);
    EXPECT_EQ(store->getInt("int0"), -1000);
    EXPECT_EQ(store->getInt("int199"), 199 * 37 - 1000);
    EXPECT_EQ(store->getInt("int5"), 55);
    EXPECT_EQ(store->getFloat("float199"), 199 / 7.0f);
    EXPECT_EQ(store->getFloat("float5"), -5.5f);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(PreferencesStoreTest, ClearAllRemovesEveryKeyOnDiskAndTheStoreStaysUsable) {
    Recorder recorder;
    {
        Store store = reopen(recorder);
        store->setInt("a", 1);
        store->setFloat("b", 2.0f);
        // The clear has to work on both kinds, hence one int and one float before it.
        store->clearAll();
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("b"));
        EXPECT_TRUE(store->listAll().empty());
    }
    {
        // A second session shows that the clear reached the file and not just the first store's
        // memory. Its write of "after" then proves that a cleared file still takes new keys, which
        // the third session reads back.
        Store store = reopen(recorder);
        EXPECT_TRUE(store->listAll().empty());
        store->setInt("after", 9);
    }
    Store store = reopen(recorder);
    EXPECT_EQ(store->getInt("after"), 9);
    EXPECT_EQ(store->listAll().size(), 1u);
    EXPECT_TRUE(recorder.errors.empty());
}

// Keys come from the command line too: SQL text, quotes, NUL and non-UTF-8 bytes must all be
// plain data, distinct from each other, and case-sensitive.
TEST_F(PreferencesStoreTest, OddKeysAreStoredVerbatim) {
    // Keys with a NUL inside are built with an explicit length, since a plain literal would stop
    // at the NUL. "nul\0" with length 4 would then equal "nul", and the size check after the
    // reopen would count one key too few.
    const std::vector<std::string> keys = {
        "",
        " ",
        "Key",
        "key",
        "KEY",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "?1",
        ":name",
        "%_*",
        "back\\slash",
        "new\nline\ttab",
        std::string("nul\0inside", 10),
        std::string("nul\0", 4),
        "nul",
        "\xff\xfe not utf-8 \x80",
        "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
        std::string(5000, 'k'),
    };
    Recorder recorder;
    {
        Store store = reopen(recorder);
        // Each key gets its own number, from 100 up, so two keys that were folded into one would
        // show a wrong value. None of the numbers can be mistaken for the default of 0.
        for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
    }
    Store store = reopen(recorder);
    std::vector<PrefEntry> listed = store->listAll();
    ASSERT_EQ(listed.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(keys[i]));
        EXPECT_TRUE(store->hasKey(keys[i]));
        EXPECT_EQ(store->getInt(keys[i]), static_cast<int>(i) + 100);
    }
    EXPECT_FALSE(store->hasKey("prefs"));
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(PreferencesStoreTest, ValuesReadBackBitExactAfterReopen) {
    const std::vector<float> floats = {
        0.0f,
        -0.0f,
        0.1f,
        1.0f / 3.0f,
        -2.5e-38f,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::epsilon(),
        std::nextafter(1.0f, 2.0f),
        16777216.0f,
        1.0f,  // integral: must still come back as a float, not an int
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
    };
    // Covers both ends of the int range and values of large magnitude on either side of zero. The
    // fallback of 42 used when reading is not in this list, so a missing key or a changed kind
    // cannot pass for a match.
    const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 1 << 24, -(1 << 30)};
    Recorder recorder;
    {
        Store store = reopen(recorder);
        for (size_t i = 0; i < floats.size(); ++i) store->setFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) store->setInt("i" + std::to_string(i), ints[i]);
    }
    Store store = reopen(recorder);
    for (size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE(floats[i]);
        std::string key = "f" + std::to_string(i);
        // Compares bits because 0.0f == -0.0f is true, so a lost sign on zero would pass an
        // ordinary comparison. The fallback 42.0f is not among the floats, so a key that came back
        // missing or as an int fails here.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat(key, 42.0f)), std::bit_cast<uint32_t>(floats[i]));
    }
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->getInt("i" + std::to_string(i), 42), ints[i]);
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(PreferencesStoreTest, NaNIsRefusedWithAnErrorAndTheKeyKeepsItsValue) {
    Recorder recorder;
    {
        Store store = reopen(recorder);
        store->setFloat("volume", 0.5f);
        store->setFloat("volume", std::numeric_limits<float>::quiet_NaN());
        // A NaN with the sign bit set must be refused as well, and a refused write must not create
        // the key. The write above covers the other half, a key that already has a value.
        store->setFloat("fresh", -std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store->getFloat("volume"), 0.5f);
        EXPECT_FALSE(store->hasKey("fresh"));
    }
    ASSERT_EQ(recorder.errors.size(), 2u);
    EXPECT_NE(recorder.errors[0].find("\"volume\""), std::string::npos) << recorder.errors[0];
    EXPECT_NE(recorder.errors[0].find("NaN"), std::string::npos) << recorder.errors[0];
    EXPECT_EQ(recorder.writes.size(), 1u);  // only the 0.5
    Store store = reopen(recorder);
    EXPECT_EQ(store->getFloat("volume"), 0.5f);
}

TEST_F(PreferencesStoreTest, ListAllIsSortedByKeyBytesWithKindsAndValues) {
    Recorder recorder;
    Store store = reopen(recorder);
    store->setInt("b", 2);
    store->setFloat("\xc3\xa9", 4.5f);
    store->setInt("a", 1);
    store->setInt("B", 3);
    store->setFloat("ab", 0.25f);
    store->setInt(std::string("a\0", 2), 7);
    store->setInt("", -1);
    // The order is that of unsigned bytes, with a shorter key before a longer one it begins. "B"
    // (0x42) precedes "a" (0x61), "a\0" precedes "ab" because 0 is less than 0x62, and the key
    // starting with 0xc3 comes last. Comparing signed chars would put that one near the front.
    std::vector<PrefEntry> expected = {
        {"", PrefKind::Int, -1, 0.0f},
        {"B", PrefKind::Int, 3, 0.0f},
        {"a", PrefKind::Int, 1, 0.0f},
        {std::string("a\0", 2), PrefKind::Int, 7, 0.0f},
        {"ab", PrefKind::Float, 0, 0.25f},
        {"b", PrefKind::Int, 2, 0.0f},
        {"\xc3\xa9", PrefKind::Float, 0, 4.5f},
    };
    EXPECT_EQ(store->listAll(), expected);
    store.reset();
    // The first store is closed before this, so the order and the values are checked once from the
    // live store and once from the file.
    EXPECT_EQ(reopen(recorder)->listAll(), expected);
}

TEST_F(PreferencesStoreTest, ObserversSeeEveryWriteAndClearOnceAfterTheStoreChanged) {
    Recorder recorder;
    // The callback needs the store, but it has to be handed over before the store exists. The
    // pointer is filled in right after open returns, which works as long as open itself reports no
    // writes.
    PreferencesStore* raw = nullptr;
    std::vector<int> seenInWritten;
    PreferencesEvents events = recorder.events();
    // Keeps a copy of the recorder's own callback before it is replaced, so the new one can pass
    // the event on and then add its own check.
    auto record = events.written;
    events.written = [&](const std::string& key, PrefKind kind, double value) {
        record(key, kind, value);
        // Reading from inside the callback shows that the store already holds the new value when
        // the event arrives. For the float write getInt finds the other kind and returns -1, which
        // is why the expected list is 10, 10, -1, -3.
        seenInWritten.push_back(raw->getInt(key, -1));
    };
    Store store = PreferencesStore::open(file("prefs.db"), events);
    raw = store.get();

    store->setInt("coins", 10);
    store->setInt("coins", 10);  // unchanged values are still writes
    store->setFloat("coins", 0.5f);
    store->setInt("coins", -3);
    store->clearAll();
    store->clearAll();  // clearing an empty store still counts

    using W = std::tuple<std::string, PrefKind, double>;
    std::vector<W> expected = {
        {"coins", PrefKind::Int, 10.0}, {"coins", PrefKind::Int, 10.0},
        {"coins", PrefKind::Float, 0.5}, {"coins", PrefKind::Int, -3.0}};
    EXPECT_EQ(recorder.writes, expected);
    EXPECT_EQ(seenInWritten, (std::vector<int>{10, 10, -1, -3}));
    EXPECT_EQ(recorder.clears, 2);
    EXPECT_TRUE(recorder.errors.empty());
}

// Caps the size of any file this process writes (RLIMIT_FSIZE), like a full disk, for one scope.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        // The signal has to be ignored before the limit is lowered. Otherwise a write past the cap
        // could end the test process instead of returning an error to SQLite.
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit capped = previous_;
        // Lowers the soft limit and keeps the hard one, because an unprivileged process may raise
        // its soft limit again only up to the hard limit. Without that the destructor could not
        // undo the cap.
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() {
        // Undoes the constructor in reverse: the limit goes back first, so the old signal handling
        // never returns while the cap is still in force. The limit applies to the whole process,
        // so the scope should stay small.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    sighandler_t previousHandler_{};
};

TEST_F(PreferencesStoreTest, WritesThatCannotReachTheDiskStayPendingUntilTheyLand) {
    Recorder recorder;
    {
        Store store = reopen(recorder);
        store->setInt("level", 4);
        store->setFloat("volume", 0.5f);
        int failedAt = -1;
        {
            // The WAL grows by a page per commit, so it soon hits the cap.
            FileSizeCap cap(fs::file_size(file("prefs.db")) + 64 * 1024);
            // Stops at the first reported error. The bound of 10000 keeps the test from running on
            // if the cap never bites, and failedAt then stays at -1 for the assertion below.
            for (int i = 0; i < 10000 && recorder.errors.empty(); ++i) {
                store->setInt("score", i);
                if (!recorder.errors.empty()) failedAt = i;
            }
            ASSERT_GE(failedAt, 0) << "the file size cap never made a write fail";
            store->setFloat("score", 1.5f);  // a kind change while failing
            store->setInt("new key", 1);
            // The game reads what it wrote; nothing of it has reached the file.
            EXPECT_EQ(store->getFloat("score"), 1.5f);
            EXPECT_EQ(store->getInt("new key"), 1);
            // Pending writes are counted by key, not by call. "score" failed first as an int and
            // then again as a float but counts once, and "new key" makes two.
            EXPECT_EQ(store->pendingCount(), 2u);
            EXPECT_EQ(recorder.errors.size(), 1u) << "one line for the whole spell";
            // The written event is for writes that landed, so a pending key must not show up among
            // the recorded writes yet.
            EXPECT_NE(std::get<0>(recorder.writes.back()), "new key");
        }
        // Room again: the next write takes everything pending with it, in one transaction.
        store->setInt("level", 5);
        EXPECT_EQ(store->pendingCount(), 0u);
        // The recovery notice travels through the same error callback as the failure, so errors[0]
        // is the failure and errors[1] says that saving works again.
        ASSERT_EQ(recorder.errors.size(), 2u);
        EXPECT_NE(recorder.errors[1].find("saved again"), std::string::npos) << recorder.errors[1];
        for (const std::string& message : recorder.errors) {
            EXPECT_NE(message.find(file("prefs.db")), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        // Once the transaction lands, the older pending writes are reported before the one that
        // triggered it, so "level" comes last.
        EXPECT_EQ(std::get<0>(recorder.writes.back()), "level");
    }
    recorder.errors.clear();
    Store store = reopen(recorder);
    EXPECT_TRUE(recorder.errors.empty());
    // The file last held "score" as an int. Reading 1.5 here shows that the change of kind, made
    // while writes were failing, landed along with the value.
    EXPECT_EQ(store->getFloat("score"), 1.5f);
    EXPECT_EQ(store->getInt("new key"), 1);
    EXPECT_EQ(store->getInt("level"), 5);
    EXPECT_EQ(store->getFloat("volume"), 0.5f);
}

// Faults injected below SQLite: failed writes stay pending (reads see them), batches land
// whole, a pause (flush) or the next write retries, and the file converges to what was written.
TEST_F(PreferencesStoreTest, FailedWritesConvergeAndBatchesLandTogether) {
    FaultyVfs& vfs = FaultyVfs::get();
    // Clears fault flags that another test using the same VFS may have left set.
    vfs.reset();
    Recorder recorder;
    const PreferencesOptions options{.vfs = FaultyVfs::kName};
    // Opens a second store without the options, so it does not go through the faulty VFS. It sees
    // what has been committed to the file and none of the first store's pending writes, which
    // makes it a check independent of that store's memory.
    auto onDisk = [&] { return PreferencesStore::open(file("prefs.db"))->listAll(); };
    {
        Store store = PreferencesStore::open(file("prefs.db"), recorder.events(), options);
        store->setInt("Level_Number", 8);
        const auto before = onDisk();

        vfs.failWrites = true;
        {
            // Writes made while the batch object lives are committed together when its scope ends.
            // Here that commit fails, so both keys stay pending after one failed attempt.
            PreferencesStore::Batch outcome(*store);
            store->setInt("levels_1_9", 1);
            store->setInt("Level_Number", 9);
        }
        for (int i = 0; i < 5; ++i) store->setInt("coins", i);
        EXPECT_EQ(store->getInt("Level_Number"), 9);
        EXPECT_EQ(store->getInt("coins"), 4);
        // Seven writes have failed to land, but they touch three keys: "levels_1_9",
        // "Level_Number" and "coins". Later values of "coins" replace the earlier pending ones.
        EXPECT_EQ(store->pendingCount(), 3u);
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_NE(recorder.errors[0].find("retried at the next write or pause"), std::string::npos) << recorder.errors[0];
        EXPECT_EQ(onDisk(), before);  // nothing torn, nothing half-written

        vfs.failWrites = false;
        EXPECT_TRUE(store->flush());  // what a pause does
        ASSERT_EQ(recorder.errors.size(), 2u);
        // The batch made one failed attempt and the five "coins" writes one each, 1 + 5 = 6.
        // Counting calls inside the batch separately would give 7.
        EXPECT_NE(recorder.errors[1].find("saved again; 6 attempt(s) had failed"), std::string::npos) << recorder.errors[1];
        using W = std::tuple<std::string, PrefKind, double>;
        // The last three events are those from the flush. "coins" appears once, with 4, because
        // the values 0 to 3 were replaced while pending and never reached the file.
        const std::vector<W> landed(recorder.writes.end() - 3, recorder.writes.end());
        EXPECT_EQ(landed, (std::vector<W>{{"levels_1_9", PrefKind::Int, 1.0}, {"Level_Number", PrefKind::Int, 9.0},
                                          {"coins", PrefKind::Int, 4.0}}));
        EXPECT_EQ(onDisk(), store->listAll());

        // Still failing when the store closes: said, not silently dropped.
        vfs.failWrites = true;
        // The fault stays on until the scope has closed the store, so this value has no later
        // chance to land.
        store->setInt("coins", 99);
    }
    vfs.failWrites = false;
    // In order: the first failure, the recovery at the flush, the new failure for "coins", and the
    // message on closing with a write still pending.
    ASSERT_EQ(recorder.errors.size(), 4u);
    EXPECT_NE(recorder.errors[3].find("never reached the file"), std::string::npos) << recorder.errors[3];
    EXPECT_EQ(PreferencesStore::open(file("prefs.db"))->getInt("coins"), 4);
}

// Another process holding the write lock past the busy timeout: the write waits, stays
// pending, and lands with the next write once the lock is gone.
TEST_F(PreferencesStoreTest, WritesBlockedByAnotherProcessLandLater) {
    // The temporary store is closed at the end of this statement, so the file exists and is free
    // before the two connections below open it.
    PreferencesStore::open(file("prefs.db"))->setInt("level", 1);
    Recorder recorder;
    // The store opens before the lock is taken, so the open itself is not what gets blocked. The
    // 50 ms timeout keeps the waits of the two blocked writes short.
    Store store = PreferencesStore::open(file("prefs.db"), recorder.events(), {.busyTimeoutMs = 50});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file("prefs.db").c_str(), &holder), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing any data. SQLite treats this
    // connection as a separate user of the file, so it can stand in for another process.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("level", 2);
    store->setInt("unlocked", 1);
    EXPECT_EQ(store->pendingCount(), 2u);
    EXPECT_EQ(recorder.errors.size(), 1u);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    store->setInt("coins", 3);
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_EQ(PreferencesStore::open(file("prefs.db"))->listAll(), store->listAll());
}

// The folder cannot take new files (a read-only data folder), or there is no room for the WAL
// index: the saved values are still read, said once, and the run's changes live in memory.
TEST_F(PreferencesStoreTest, AFileThatCanOnlyBeReadIsReadAndTheRunsChangesStayInMemory) {
    FaultyVfs& vfs = FaultyVfs::get();
    {
        Store store = PreferencesStore::open(file("prefs.db"));
        store->setInt("Level_Number", 12);
        store->setFloat("volume", 0.25f);
    }
    // Taken after the store has closed, as the reference for both passes below. Neither kind of
    // fault may change a byte of the file.
    const std::string bytes = readBytes(file("prefs.db"));
    for (bool noWalIndex : {false, true}) {
        SCOPED_TRACE(noWalIndex ? "no room for the WAL index" : "read-only folder");
        vfs.reset();
        // Exactly one fault is on in each pass: the first refuses new files, the second refuses
        // the WAL index.
        vfs.refuseNewFiles = !noWalIndex;
        vfs.refuseWalIndex = noWalIndex;
        Recorder recorder;
        {
            Store store = PreferencesStore::open(file("prefs.db"), recorder.events(), {.vfs = FaultyVfs::kName});
            ASSERT_EQ(recorder.errors.size(), 1u);
            EXPECT_NE(recorder.errors[0].find("kept in memory only"), std::string::npos) << recorder.errors[0];
            EXPECT_FALSE(store->persistent());
            EXPECT_EQ(store->getInt("Level_Number"), 12);
            EXPECT_EQ(store->getFloat("volume"), 0.25f);
            store->setInt("Level_Number", 13);
            // The clear must empty the store's memory and leave the file alone. The reopen after
            // the loop body's inner scope still has to find 12, neither 13 nor nothing.
            store->clearAll();
            store->setInt("coins", 5);
            EXPECT_EQ(store->getInt("coins"), 5);
            EXPECT_FALSE(store->hasKey("Level_Number"));
            EXPECT_EQ(recorder.errors.size(), 1u);  // said once
            // Changes kept in memory are still reported to the observer: one event for 13 and one
            // for "coins". The clear is not counted among the writes.
            EXPECT_EQ(recorder.writes.size(), 2u);
        }
        vfs.reset();
        EXPECT_EQ(readBytes(file("prefs.db")), bytes);
        EXPECT_EQ(PreferencesStore::open(file("prefs.db"))->getInt("Level_Number"), 12);
    }
}

TEST_F(PreferencesStoreTest, ReadOnlyFileIsReadAndTheRunsChangesStayInMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only files";
    PreferencesStore::open(file("prefs.db"))->setInt("level", 5);
    // Replaces all permission bits, leaving the owner with read access alone. The store that wrote
    // the 5 is already closed by then.
    fs::permissions(file("prefs.db"), fs::perms::owner_read);
    Recorder recorder;
    {
        Store store = reopen(recorder);
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_NE(recorder.errors[0].find("read-only"), std::string::npos) << recorder.errors[0];
        EXPECT_FALSE(store->persistent());
        store->setInt("level", 6);
        store->setInt("other", 1);
        EXPECT_EQ(store->getInt("level"), 6);
        EXPECT_EQ(store->getInt("other"), 1);
        EXPECT_EQ(recorder.errors.size(), 1u);
    }
    fs::permissions(file("prefs.db"), fs::perms::owner_read | fs::perms::owner_write);
    // The 6 lived in memory and is gone with its store. The file still holds the 5 from before it
    // became read-only.
    EXPECT_EQ(reopen(recorder)->getInt("level"), 5);
    // Being read-only is not damage, so the file must not be moved aside.
    EXPECT_FALSE(fs::exists(file("prefs.db.corrupt-1")));
}

TEST_F(PreferencesStoreTest, MissingFoldersAreCreated) {
    Recorder recorder;
    std::string path = file("a/b/c/prefs.db");
    // This store creates the three nested folders and closes at the end of the statement, so the
    // next open has to find the value in the file.
    PreferencesStore::open(path, recorder.events())->setInt("x", 3);
    Store store = PreferencesStore::open(path, recorder.events());
    EXPECT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("x"), 3);
    EXPECT_TRUE(recorder.errors.empty());
}

// A path that cannot be a database file: report once, run from memory, touch nothing there.
TEST_F(PreferencesStoreTest, UnusablePathsFallBackToMemory) {
    writeBytes(file("blocker"), "a regular file where a folder should be");
    fs::create_directory(file("folder"));
    // Gives "folder" some content, so that removing or replacing it would be noticed at the end of
    // the test.
    fs::create_directory(file("folder/inside"));
    struct Case {
        const char* name;
        std::string path;
    };
    for (const Case& c : {Case{"parent is a file", file("blocker/prefs.db")},
                          Case{"path is a folder", file("folder")}}) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        Store store = PreferencesStore::open(c.path, recorder.events());
        ASSERT_EQ(recorder.errors.size(), 1u);
        EXPECT_NE(recorder.errors[0].find(c.path), std::string::npos) << recorder.errors[0];
        EXPECT_NE(recorder.errors[0].find("memory"), std::string::npos) << recorder.errors[0];
        EXPECT_FALSE(store->persistent());
        // The store keeps reporting the path it was asked for, even though it runs from memory.
        EXPECT_EQ(store->path(), c.path);
        store->setInt("level", 2);
        store->setFloat("volume", 0.5f);
        EXPECT_EQ(store->getInt("level"), 2);
        EXPECT_EQ(store->getFloat("volume"), 0.5f);
        EXPECT_EQ(recorder.errors.size(), 1u);
        EXPECT_EQ(recorder.writes.size(), 2u);
    }
    EXPECT_EQ(readBytes(file("blocker")), "a regular file where a folder should be");
    EXPECT_TRUE(fs::is_directory(file("folder/inside")));
    // Counts the top level only, so "folder/inside" is not included. The two entries are "blocker"
    // and "folder"; a leftover database, journal or moved-aside copy beside them would raise the
    // number.
    size_t entries = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    EXPECT_EQ(entries, 2u);
}

}  // namespace
}  // namespace velmora::prefs_test
