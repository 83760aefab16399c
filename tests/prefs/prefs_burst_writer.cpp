// Helper for the kill-safety test: opens the store at argv[1] and writes the burst pattern
// forever, continuing after the round already stored. The key "round" is one write, each pair
// (i<j>, f<j>) one batch; after each it prints "<round> <last slot written>" on stdout. Any
// error reported by the store ends it with exit code 3.
#include "burst_pattern.h"

#include <unistd.h>

#include <cstdio>
#include <string>

using namespace velmora;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_burst_writer <store path>\n");
        return 2;
    }
    auto store = PreferencesStore::open(argv[1], {.error = [](const std::string& message) {
        std::fprintf(stderr, "prefs_burst_writer: %s\n", message.c_str());
        _exit(3);
    }});
    for (int round = store->getInt("round") + 1; round <= burst::kMaxRound; ++round) {
        for (int slot = 0; slot < burst::kSlots; ++slot) {
            auto writeSlot = [&](int which) {
                std::string key = burst::keyForSlot(which);
                double value = burst::valueFor(round, which);
                if (burst::kindForSlot(which) == PrefKind::Int) {
                    store->setInt(key, static_cast<int>(value));
                } else {
                    store->setFloat(key, static_cast<float>(value));
                }
            };
            if (slot == 0) {
                writeSlot(0);
            } else {
                // A pair's two keys belong together: written in one batch, they land together.
                PreferencesStore::Batch pair(*store);
                writeSlot(slot);
                writeSlot(++slot);
            }
            // Unbuffered, so the test knows which writes returned before the kill.
            std::string line = std::to_string(round) + " " + std::to_string(slot) + "\n";
            if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
        }
    }
    return 5;  // ran out of exact float values: the test kills long before this
}
