// Kill safety: prefs_burst_writer writes a known sequence to one store file and is SIGKILLed
// at random moments, over and over (eight files at once, 25 kills each). After each kill the
// file must pass SQLite's integrity check, open cleanly, hold exactly the state left by some
// prefix of the sequence that ends between batches (no torn value, no half of a batch), keep
// every write the writer finished, and never go back behind the state after the previous kill.
#include "burst_pattern.h"
#include "platform/prefs/preferences_store.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

namespace velmora::prefs_test {
namespace {

// One run of the writer: its pid and the read end of its stdout.
struct Writer {
    pid_t pid = -1;
    int out = -1;
    std::string pending;  // an incomplete last line
    int lastRound = 0;    // the last write it finished, as (round, slot); round 0: none yet
    int lastSlot = 0;
    int finished = 0;     // writes reported in this run

    // Reads what the writer printed; waits up to `timeoutMs` for something (-1: no limit).
    // False at end of output or when nothing came in time.
    bool readSome(int timeoutMs) {
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        ssize_t n = read(out, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, end));
            line >> lastRound >> lastSlot;
            ++finished;
            pending.erase(0, end + 1);
        }
        return true;
    }
};

Writer startWriter(const std::string& path) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    Writer w;
    w.pid = fork();
    if (w.pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(VELMORA_PREFS_BURST_WRITER, VELMORA_PREFS_BURST_WRITER, path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    w.out = fds[0];
    return w;
}

// Round of the write that left `entry` as it is, or -1 if no write of the sequence could have.
int roundOf(const PrefEntry& entry, int slot) {
    if (entry.kind != burst::kindForSlot(slot)) return -1;
    double value = entry.kind == PrefKind::Int ? entry.intValue : entry.floatValue;
    int round = slot == 0 ? static_cast<int>(value) : static_cast<int>(value / 1000.0);
    return round >= 1 && burst::valueFor(round, slot) == value ? round : -1;
}

// SQLite's full integrity check of the file, read-only; "ok" when sound.
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// Each shard kills the writer of its own file; shards run as separate tests, in parallel.
constexpr int kShards = 8;
constexpr int kKillsPerShard = 25;

class PreferencesKillTest : public PrefsFolderTest, public testing::WithParamInterface<int> {};

TEST_P(PreferencesKillTest, SigkillAtAnyMomentLeavesAPrefixOfTheWrites) {
    const std::string path = file("prefs.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int previousRound = 0, previousSlot = -1;  // position of the state after the previous kill
    int totalFinished = 0;

    for (int run = 0; run < kKillsPerShard; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Kill after a random number of finished writes (0: possibly before the store is
        // even open), then a little later still, so kills land inside writes too.
        const int waitForWrites = std::uniform_int_distribution<int>(0, 60)(rng);
        const int extraMicros = std::uniform_int_distribution<int>(0, 3000)(rng);

        Writer w = startWriter(path);
        ASSERT_GT(w.pid, 0);
        while (w.finished < waitForWrites && w.readSome(10000)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
        kill(w.pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(w.pid, &status, 0), w.pid);
        while (w.readSome(-1)) {
        }
        close(w.out);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own (status " << status << "): see its stderr above";
        ASSERT_GE(w.finished, waitForWrites) << "the writer stalled";
        totalFinished += w.finished;

        if (fs::exists(path)) {
            ASSERT_EQ(integrityOf(path), "ok");
        }
        Recorder recorder;
        auto store = PreferencesStore::open(path, recorder.events());
        ASSERT_TRUE(recorder.errors.empty()) << recorder.errors[0];
        ASSERT_TRUE(store->persistent());

        // Rounds by slot, in write order: a prefix of the sequence leaves them non-increasing,
        // with the current round up to some slot and older rounds (or nothing) after it.
        const std::vector<PrefEntry> entries = store->listAll();
        std::vector<int> rounds(burst::kSlots, 0);
        size_t known = 0;
        for (int slot = 0; slot < burst::kSlots; ++slot) {
            std::string key = burst::keyForSlot(slot);
            auto it = std::find_if(entries.begin(), entries.end(), [&](const PrefEntry& e) { return e.key == key; });
            if (it == entries.end()) continue;
            ++known;
            rounds[slot] = roundOf(*it, slot);
            ASSERT_GE(rounds[slot], 1) << "key " << key << " holds a value no write produced";
        }
        ASSERT_EQ(entries.size(), known) << "keys outside the pattern";
        for (int slot = 1; slot < burst::kSlots; ++slot) {
            ASSERT_LE(rounds[slot], rounds[slot - 1]) << "slot " << slot << " is newer than the writes before it";
        }
        int round = rounds[0];
        int slot = 0;
        while (slot + 1 < burst::kSlots && rounds[slot + 1] == round) ++slot;
        if (round == 0) slot = -1;
        // Pairs are batches: a state never holds one key of a pair from a newer round than the other.
        if (round > 0) {
            ASSERT_EQ(slot % 2, 0) << "a batch landed half: slot " << slot << " of round " << round;
        }

        // Every write the writer reported as finished is on disk, and nothing went backwards.
        if (w.lastRound > 0) {
            EXPECT_TRUE(std::pair(round, slot) >= std::pair(w.lastRound, w.lastSlot))
                << "state (" << round << ", " << slot << ") lost the finished write (" << w.lastRound << ", "
                << w.lastSlot << ")";
        }
        EXPECT_TRUE(std::pair(round, slot) >= std::pair(previousRound, previousSlot));
        previousRound = round;
        previousSlot = slot;
    }
    EXPECT_GT(totalFinished, 0);
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, PreferencesKillTest, testing::Range(0, kShards));

}  // namespace
}  // namespace velmora::prefs_test
