// The mixing core, shared between the main thread and the output's thread. The main thread
// describes what should sound (a snapshot: one entry per voice, with its clip, final gain,
// pitch and loop flag) and publishes it; the mixing side picks up the newest snapshot at the
// start of each mix() call. Hand-over is a lock-free triple buffer: neither side waits, the
// mixing side never allocates or frees, and clips stay alive because the snapshot it reads
// holds shared pointers to them, released later on the main thread when the slot is reused.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace velmora {

// One producer, one consumer; each side always owns one of three slots and the third is the
// hand-over slot, swapped atomically with a "fresh" bit.
template <class T>
class SnapshotExchange {
public:
    // Producer: the slot to fill.
    T& back() { return slots_[back_]; }
    // Producer: hands the filled slot over and takes the hand-over slot as the next back slot.
    void publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }
    // Consumer: the newest published slot.
    const T& acquire() {
        if (middle_.load(std::memory_order_relaxed) & kFresh)
            front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        return slots_[front_];
    }

private:
    static constexpr unsigned kIndex = 3, kFresh = 4;
    std::array<T, 3> slots_{};
    std::atomic<unsigned> middle_{1};
    unsigned back_ = 0;   // producer's
    unsigned front_ = 2;  // consumer's
};

// What one voice should do, as the main thread sees it.
struct VoiceDesc {
    uint64_t key = 0;                         // a new key starts the voice afresh at `startFrame`
    std::shared_ptr<const AudioClip> clip;    // never null in a published snapshot
    float gain = 1.0f;                        // linear: volume, group gain and listener volume
    float pitch = 1.0f;                       // clip frames per output frame
    bool loop = false;
    double startFrame = 0;
};

struct MixSnapshot {
    std::vector<VoiceDesc> voices;
};

class VoiceMixer {
public:
    static constexpr int kMaxVoices = 64;        // voices past this in a snapshot are not heard
    static constexpr int kGainRampFrames = 256;  // a gain change glides over this many frames (5.8 ms)

    // Main thread: the snapshot to fill (left as last filled in this slot: clear it first).
    MixSnapshot& back() { return exchange_.back(); }
    // Main thread: makes the filled snapshot the one the next mix() uses.
    void publish() { exchange_.publish(); }

    // Mixing side (exactly one caller at a time): overwrites `out` with `frames` interleaved
    // stereo frames of the newest snapshot, clamped to [-1, 1]. Keeps each voice's position
    // from call to call by its key.
    void mix(float* out, int frames);

private:
    struct Running {
        uint64_t key = 0;
        double position = 0;  // clip frames
        float gain = 0;
        bool ended = false;
    };

    static void mixVoice(const VoiceDesc& v, Running& r, float* out, int frames);

    SnapshotExchange<MixSnapshot> exchange_;
    std::array<Running, kMaxVoices> running_[2]{};
    int current_ = 0;
    int runningCount_ = 0;
};

}  // namespace velmora
