// The write sequence shared by prefs_burst_writer and the kill-safety test. Round after round,
// write number `slot` of a round stores a value derived from (round, slot) alone, so that a
// reader can tell which write of the sequence left each key as it is.
#pragma once

#include "platform/prefs/preferences_store.h"

#include <string>

namespace velmora::burst {

constexpr int kPairs = 8;               // keys "i<j>" (int) and "f<j>" (float), j < kPairs
constexpr int kSlots = 1 + 2 * kPairs;  // slot 0 is the key "round" itself
constexpr int kMaxRound = 8000;         // keeps every float value exact

inline std::string keyForSlot(int slot) {
    if (slot == 0) return "round";
    int j = (slot - 1) / 2;
    return ((slot - 1) % 2 == 0 ? "i" : "f") + std::to_string(j);
}

inline PrefKind kindForSlot(int slot) {
    return slot == 0 || (slot - 1) % 2 == 0 ? PrefKind::Int : PrefKind::Float;
}

// Ints: round * 1000 + j; floats: the same plus one half; "round": the round.
inline double valueFor(int round, int slot) {
    if (slot == 0) return round;
    int j = (slot - 1) / 2;
    return round * 1000.0 + j + (kindForSlot(slot) == PrefKind::Float ? 0.5 : 0.0);
}

}  // namespace velmora::burst
