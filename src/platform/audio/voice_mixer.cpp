// Mixing the voices of a snapshot into a stereo buffer. Runs on the output's thread: no
// allocation, no locks, no logging.
#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace velmora {

// Sums the voices of the acquired snapshot into a zeroed stereo buffer, then clamps the result to
// [-1, 1]. Voices are matched by key with the previous call's list, so position, gain and the
// ended flag carry over from buffer to buffer. The two running_ lists swap roles after a mix: one
// is read while the other is filled. mixVoice() steps through one clip at the voice's pitch and
// updates that carried state.
void VoiceMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    const MixSnapshot& snap = exchange_.acquire();
    const auto& prev = running_[current_];
    auto& next = running_[1 - current_];
    const int n = std::min(static_cast<int>(snap.voices.size()), kMaxVoices);
    for (int i = 0; i < n; ++i) {
        const VoiceDesc& v = snap.voices[i];
        // A key not seen in the last mix starts at its target gain, so it gets no ramp.
        Running r{v.key, v.startFrame, v.gain, false};
        for (int j = 0; j < runningCount_; ++j)
            if (prev[j].key == v.key) {
                r = prev[j];
                break;
            }
        // An ended voice is still copied to next; without its entry, the same key would start over
        // from startFrame.
        if (!r.ended) mixVoice(v, r, out, frames);
        next[i] = r;
    }
    // Voices missing from the snapshot were stopped or paused: they are dropped here.
    runningCount_ = n;
    current_ = 1 - current_;
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::mixVoice(const VoiceDesc& v, Running& r, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    const double length = static_cast<double>(clip.frames());
    if (length <= 0) {
        r.ended = true;
        return;
    }
    const float* s = clip.samples().data();
    const bool stereo = clip.channels() == 2;
    const size_t last = clip.frames() - 1;
    const int rampFrames = std::min(frames, kGainRampFrames);
    const float step = (v.gain - r.gain) / static_cast<float>(rampFrames);
    double pos = r.position;
    float gain = r.gain;
    for (int f = 0; f < frames; ++f) {
        if (pos >= length) {
            if (!v.loop) {
                r.ended = true;
                break;
            }
            // Keeps the overshoot so the loop stays in time: 10.5 in a 10-frame clip becomes 0.5.
            pos = std::fmod(pos, length);
        }
        const size_t i0 = static_cast<size_t>(pos);
        // After the last frame a loop blends towards frame 0, while a one-shot holds its last
        // sample.
        const size_t i1 = i0 < last ? i0 + 1 : (v.loop ? 0 : i0);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        float left, right;
        if (stereo) {
            left = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * frac;
            right = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * frac;
        } else {
            left = right = s[i0] + (s[i1] - s[i0]) * frac;
        }
        gain = f < rampFrames ? gain + step : v.gain;
        out[2 * f] += left * gain;
        out[2 * f + 1] += right * gain;
        pos += v.pitch;
    }
    // May lie at or past the end; the next call's check then wraps or ends the voice.
    r.position = pos;
    r.gain = v.gain;
}

}  // namespace velmora
