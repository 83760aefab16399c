// The built-in sound bank. Every sound is a few additive or FM voices with envelopes, plus
// filtered noise for the cardboard and tape sounds, written into a float track at 44100 Hz.
// Music loops render into a circular track, so notes that ring past the end wrap to the start
// and the loop has no seam. Oscillators read one-cycle tables with fixed-point phases: the
// whole bank renders in about 20 ms of an optimised build, a music loop in about 5.
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmora {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr float kTwoPi = 6.28318530718f;

// ---- building blocks --------------------------------------------------------------------------

// One cycle of a waveform in a table, read with linear interpolation. Phases are 32-bit fixed
// point (2^32 is one turn), so they wrap by themselves and need no floor.
class CycleTable {
public:
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;
    // `wave` maps a phase in turns [0, 1] to the waveform's value.
    template <class Wave>
    explicit CycleTable(Wave&& wave) {
        for (int i = 0; i <= kSize; ++i) v_[i] = static_cast<float>(wave(static_cast<double>(i) / kSize));
    }
    float at(uint32_t phase) const {
        const uint32_t i = phase >> (32 - kBits);
        const float frac = static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
        return v_[i] + (v_[i + 1] - v_[i]) * frac;
    }
    float operator()(float turns) const { return at(toPhase(turns)); }
    // Turns (any sign or size) to a fixed-point phase.
    static uint32_t toPhase(float turns) {
        return static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(turns - static_cast<float>(static_cast<int>(turns))) * 4294967296.0));
    }

private:
    std::array<float, kSize + 1> v_;
};

const CycleTable& sine() {
    static const CycleTable table([](double x) { return std::sin(2.0 * std::numbers::pi * x); });
    return table;
}

// The pad's tone: FM with the modulator at the carrier's frequency and a fixed index of 0.6.
// It repeats every cycle, so one table lookup a sample stands for two oscillators.
const CycleTable& padWave() {
    static const CycleTable table([](double x) {
        const double w = 2.0 * std::numbers::pi * x;
        return std::sin(w + 0.6 * std::sin(w));
    });
    return table;
}

// White noise in [-1, 1] from a fixed seed, so the bank is the same on every run.
struct Noise {
    uint32_t s;
    float operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
long toSamples(double seconds) { return std::lround(seconds * kRate); }
// Per-sample factor of an exponential decay with time constant `tau` seconds (1 when tau <= 0).
float decayFactor(float tau) { return tau > 0 ? std::exp(-1.0f / (tau * static_cast<float>(kRate))) : 1.0f; }
// Coefficient of a one-pole low-pass filter at `hz`.
float onePole(float hz) { return 1.0f - std::exp(-kTwoPi * hz / static_cast<float>(kRate)); }

// A mono track. A circular track (loops) wraps writes past its end to its start.
struct Track {
    std::vector<float> x;
    bool circular;

    Track(double seconds, bool loops) : x(static_cast<size_t>(toSamples(seconds))), circular(loops) {}

    // Adds gen(k) for k in [0, n) at samples start + k.
    template <class Gen>
    void render(long start, long n, Gen&& gen) {
        const long size = static_cast<long>(x.size());
        if (size == 0) return;
        long i = start;
        if (circular) i = ((i % size) + size) % size;
        for (long k = 0; k < n; ++k) {
            const float v = gen(k);
            if (circular) {
                x[i] += v;
                if (++i == size) i = 0;
            } else {
                if (i >= size) return;
                if (i >= 0) x[i] += v;
                ++i;
            }
        }
    }
};

// Attack (linear, seconds), exponential decay (time constant; 0 holds the level), the note's
// held length, then a linear release (seconds).
struct Envelope {
    float attack = 0.005f;
    float tau = 0.0f;
    float release = 0.05f;
};

// An FM voice: carrier at the note's frequency, one modulator at `ratio` times it whose index
// (radians) decays with `indexTau`. `second` adds a plain second harmonic.
struct FmVoice {
    float ratio = 1.0f;
    float index = 0.0f;
    float indexTau = 0.0f;
    Envelope env;
    float second = 0.0f;
};

void fmNote(Track& t, double at, double hold, float hz, float amp, const FmVoice& v) {
    const CycleTable& S = sine();
    const long attackN = std::max(1L, toSamples(v.env.attack));
    const long holdN = toSamples(hold);
    const long releaseN = std::max(1L, toSamples(v.env.release));
    const uint32_t dc = CycleTable::toPhase(hz / static_cast<float>(kRate));
    const uint32_t dm = CycleTable::toPhase(hz * v.ratio / static_cast<float>(kRate));
    const float dk = decayFactor(v.env.tau), ik = decayFactor(v.indexTau);
    const float attackStep = 1.0f / static_cast<float>(attackN), releaseStep = 1.0f / static_cast<float>(releaseN);
    uint32_t pc = 0, pm = 0;
    // The modulation in phase units: index (radians) / 2 pi * 2^32.
    float level = 1, index = v.index / kTwoPi * 4294967296.0f;
    t.render(toSamples(at), holdN + releaseN, [&](long k) {
        const float a = k < attackN ? static_cast<float>(k) * attackStep : 1.0f;
        const float r = k < holdN ? 1.0f : 1.0f - static_cast<float>(k - holdN) * releaseStep;
        float s = S.at(pc + static_cast<uint32_t>(static_cast<int64_t>(index * S.at(pm))));
        if (v.second > 0) s += v.second * S.at(2 * pc);
        const float out = amp * a * r * level * s;
        pc += dc;
        pm += dm;
        level *= dk;
        index *= ik;
        return out;
    });
}

// A note of one fixed waveform under an envelope.
void tableNote(Track& t, double at, double hold, float hz, float amp, const CycleTable& wave, const Envelope& env) {
    const long attackN = std::max(1L, toSamples(env.attack));
    const long holdN = toSamples(hold);
    const long releaseN = std::max(1L, toSamples(env.release));
    const float attackStep = 1.0f / static_cast<float>(attackN), releaseStep = 1.0f / static_cast<float>(releaseN);
    const uint32_t step = CycleTable::toPhase(hz / static_cast<float>(kRate));
    const float dk = decayFactor(env.tau);
    uint32_t phase = 0;
    float level = 1;
    t.render(toSamples(at), holdN + releaseN, [&](long k) {
        const float a = k < attackN ? static_cast<float>(k) * attackStep : 1.0f;
        const float r = k < holdN ? 1.0f : 1.0f - static_cast<float>(k - holdN) * releaseStep;
        const float out = amp * a * r * level * wave.at(phase);
        phase += step;
        level *= dk;
        return out;
    });
}

// An additive voice: harmonics 1..6 with the given amplitudes, optional vibrato (Hz,
// semitones) and a glide of `glide` semitones over the held part.
struct AdditiveVoice {
    std::array<float, 6> harmonics{1, 0, 0, 0, 0, 0};
    Envelope env;
    float vibratoHz = 0, vibratoDepth = 0, glide = 0;
};

void additiveNote(Track& t, double at, double hold, float hz, float amp, const AdditiveVoice& v) {
    const CycleTable& S = sine();
    const long attackN = std::max(1L, toSamples(v.env.attack));
    const long holdN = std::max(1L, toSamples(hold));
    const long releaseN = std::max(1L, toSamples(v.env.release));
    const float dk = decayFactor(v.env.tau);
    const float base = hz / static_cast<float>(kRate);
    const bool bends = v.glide != 0 || v.vibratoDepth != 0;
    uint32_t phase = 0;
    float vib = 0, level = 1;
    t.render(toSamples(at), holdN + releaseN, [&](long k) {
        const float a = k < attackN ? static_cast<float>(k) / attackN : 1.0f;
        const float r = k < holdN ? 1.0f : 1.0f - static_cast<float>(k - holdN) / releaseN;
        float s = 0;
        for (uint32_t h = 0; h < 6; ++h)
            if (v.harmonics[h] != 0) s += v.harmonics[h] * S.at(phase * (h + 1));
        float step = base;
        if (bends) step *= std::exp2((v.glide * std::min(1.0f, static_cast<float>(k) / holdN) + v.vibratoDepth * S(vib)) / 12.0f);
        phase += CycleTable::toPhase(step);
        vib += v.vibratoHz / static_cast<float>(kRate);
        if (vib >= 1) vib -= 1;
        level *= dk;
        return amp * a * r * level * s;
    });
}

// A sine whose pitch falls from f0 to f1 (time constant sweepTau) under an exponential
// decay: kicks, thumps, knocks.
void thump(Track& t, double at, float f0, float f1, float sweepTau, float tau, float amp, double length) {
    const CycleTable& S = sine();
    const float sk = decayFactor(sweepTau), dk = decayFactor(tau);
    const long attackN = toSamples(0.002);
    float phase = 0, sweep = 1, level = 1;
    t.render(toSamples(at), toSamples(length), [&](long k) {
        const float a = k < attackN ? static_cast<float>(k) / attackN : 1.0f;
        const float out = amp * a * level * S(phase);
        phase += (f1 + (f0 - f1) * sweep) / static_cast<float>(kRate);
        if (phase >= 1) phase -= 1;
        sweep *= sk;
        level *= dk;
        return out;
    });
}

// A burst of noise through a one-pole low-pass and/or high-pass (Hz; 0 leaves it out).
struct NoiseBurst {
    float lowpass = 0, highpass = 0;
    float attack = 0.002f, tau = 0.05f;
    double length = 0.3;
};

void noiseHit(Track& t, double at, float amp, const NoiseBurst& b, uint32_t seed) {
    Noise noise{seed};
    const float la = b.lowpass > 0 ? onePole(b.lowpass) : 1.0f;
    const float ha = b.highpass > 0 ? onePole(b.highpass) : 0.0f;
    const float dk = decayFactor(b.tau);
    const long attackN = std::max(1L, toSamples(b.attack));
    float low = 0, slow = 0, level = 1;
    t.render(toSamples(at), toSamples(b.length), [&](long k) {
        low += la * (noise() - low);
        slow += ha * (low - slow);
        const float a = k < attackN ? static_cast<float>(k) / attackN : 1.0f;
        const float out = amp * a * level * (low - slow);
        level *= dk;
        return out;
    });
}

// A band of noise (state-variable band-pass) whose centre moves from c0 to c1 Hz over the
// sound, shaped by env(k) and amplitude-modulated at `rattleHz` (0: none).
template <class Env>
void noiseBand(Track& t, double at, double length, float c0, float c1, float damping, float rattleHz, float amp,
               uint32_t seed, Env&& env) {
    const CycleTable& S = sine();
    Noise noise{seed};
    const long n = toSamples(length);
    // A one-pole low-pass after the band-pass takes off the hiss the band's skirt lets through.
    const float smooth = onePole(2.0f * std::max(c0, c1));
    float low = 0, band = 0, rattle = 0, out = 0;
    t.render(toSamples(at), n, [&](long k) {
        const float c = c0 + (c1 - c0) * static_cast<float>(k) / static_cast<float>(n);
        const float f = 2.0f * S(c / static_cast<float>(2 * kRate));  // 2 sin(pi c / rate)
        low += f * band;
        const float high = noise() - low - damping * band;
        band += f * high;
        const float am = rattleHz > 0 ? 0.65f + 0.35f * S(rattle) : 1.0f;
        rattle += rattleHz / static_cast<float>(kRate);
        if (rattle >= 1) rattle -= 1;
        out += smooth * (band - out);
        return amp * am * env(k) * out;
    });
}

// A short chirp from f0 to f1 Hz with a fast vibrato: the squeak of tape leaving its roll.
void squeak(Track& t, double at, double length, float f0, float f1, float amp) {
    const CycleTable& S = sine();
    const long n = toSamples(length);
    const long edge = toSamples(0.004);
    float phase = 0, vib = 0;
    t.render(toSamples(at), n, [&](long k) {
        const float u = static_cast<float>(k) / static_cast<float>(n);
        const float env = std::min({1.0f, static_cast<float>(k) / edge, static_cast<float>(n - k) / edge}) * (1.0f - 0.5f * u);
        const float hz = (f0 + (f1 - f0) * u) * (1.0f + 0.02f * S(vib));
        phase += hz / static_cast<float>(kRate);
        if (phase >= 1) phase -= 1;
        vib += 38.0f / static_cast<float>(kRate);
        if (vib >= 1) vib -= 1;
        return amp * env * (S(phase) + 0.25f * S(2.0f * phase));
    });
}

// Scales to a peak of `peak`; a one-shot also fades out over its last 5 ms so it ends at 0.
std::vector<float> finish(Track&& t, float peak, bool oneShot) {
    std::vector<float> x = std::move(t.x);
    if (oneShot) {
        const size_t fade = std::min(x.size(), static_cast<size_t>(toSamples(0.005)));
        for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    float m = 0;
    for (float v : x) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : x) v *= peak / m;
    return x;
}

constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.6f;

// ---- effects ------------------------------------------------------------------------------

std::vector<float> click() {
    Track t(0.06, false);
    fmNote(t, 0, 0, 2200, 0.6f, {.ratio = 1.5f, .index = 1.0f, .indexTau = 0.004f, .env = {0.0005f, 0.006f, 0.05f}});
    noiseHit(t, 0, 0.3f, {.highpass = 3000, .attack = 0.0003f, .tau = 0.002f, .length = 0.02}, 11);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> flap() {
    Track t(0.4, false);
    thump(t, 0, 120, 55, 0.04f, 0.08f, 0.9f, 0.4);
    noiseHit(t, 0, 0.6f, {.lowpass = 700, .attack = 0.004f, .tau = 0.05f, .length = 0.35}, 21);
    noiseHit(t, 0, 0.12f, {.highpass = 2500, .attack = 0.001f, .tau = 0.012f, .length = 0.1}, 22);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> boxTurn() {
    Track t(0.55, false);
    const long swishN = toSamples(0.42);
    noiseBand(t, 0, 0.42, 350, 1100, 0.7f, 0, 0.7f, 31, [&](long k) {
        const float s = sine()(0.5f * static_cast<float>(k) / static_cast<float>(swishN));
        return s * s;
    });
    thump(t, 0.4, 100, 60, 0.03f, 0.05f, 0.5f, 0.15);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> tapeStart() {
    Track t(0.45, false);
    squeak(t, 0, 0.09, 1700, 2600, 0.35f);
    const long rampN = toSamples(0.26);
    noiseBand(t, 0.04, 0.41, 1800, 1800, 0.9f, 35, 0.5f, 41,
              [&](long k) { return std::min(1.0f, static_cast<float>(k) / static_cast<float>(rampN)); });
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> tapeLoop() {
    // Rendered one crossfade longer than the loop; the tail is blended over the head so the
    // filtered noise runs on without a seam. The rattle has whole cycles in one second.
    const double loop = 1.0, fade = 0.05;
    Track t(loop + fade, false);
    noiseBand(t, 0, loop + fade, 1800, 1800, 0.9f, 35, 0.5f, 51, [](long) { return 1.0f; });
    squeak(t, 0.55, 0.06, 2300, 2500, 0.12f);
    const size_t n = static_cast<size_t>(toSamples(loop)), f = static_cast<size_t>(toSamples(fade));
    std::vector<float>& x = t.x;
    for (size_t i = 0; i < f; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(f);
        // Equal-power weights: the two noise segments are uncorrelated.
        x[i] = x[i] * std::sqrt(w) + x[n + i] * std::sqrt(1.0f - w);
    }
    x.resize(n);
    return finish(std::move(t), kEffectPeak, false);
}

std::vector<float> tapeEnd() {
    Track t(0.4, false);
    squeak(t, 0, 0.07, 2600, 1600, 0.3f);
    noiseHit(t, 0, 0.6f, {.highpass = 1500, .attack = 0.001f, .tau = 0.045f, .length = 0.25}, 61);
    thump(t, 0.09, 160, 90, 0.02f, 0.04f, 0.45f, 0.25);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> drop() {
    Track t(0.4, false);
    thump(t, 0, 170, 80, 0.02f, 0.07f, 0.8f, 0.4);
    fmNote(t, 0, 0, 640, 0.3f, {.ratio = 2.2f, .index = 0.8f, .indexTau = 0.03f, .env = {0.001f, 0.05f, 0.2f}});
    noiseHit(t, 0, 0.35f, {.lowpass = 1800, .attack = 0.001f, .tau = 0.025f, .length = 0.15}, 71);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> win() {
    Track t(1.3, false);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        fmNote(t, 0.09 * i, last ? 0.5 : 0.12, midiToHz(notes[i]), 0.3f,
               {.ratio = 2.0f, .index = 1.2f, .indexTau = 0.15f, .env = {0.004f, last ? 0.6f : 0.35f, 0.25f}});
    }
    const FmVoice sparkle{.ratio = 3.5f, .index = 1.0f, .indexTau = 0.2f, .env = {0.003f, 0.3f, 0.2f}};
    fmNote(t, 0.36, 0.2, midiToHz(88), 0.12f, sparkle);
    fmNote(t, 0.42, 0.2, midiToHz(91), 0.1f, sparkle);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> fail() {
    Track t(1.4, false);
    const float notes[] = {67, 63, 60, 55};
    AdditiveVoice v{.harmonics = {1, 0, 0.3f, 0, 0.15f, 0}, .env = {0.01f, 0.3f, 0.15f}};
    for (int i = 0; i < 3; ++i) additiveNote(t, 0.17 * i, 0.14, midiToHz(notes[i]), 0.3f, v);
    v.env = {0.01f, 0.5f, 0.3f};
    v.vibratoHz = 5.0f;
    v.vibratoDepth = 0.15f;
    v.glide = -1.0f;
    additiveNote(t, 0.51, 0.5, midiToHz(notes[3]), 0.3f, v);
    return finish(std::move(t), kEffectPeak, true);
}

std::vector<float> alarm() {
    Track t(1.0, true);
    const AdditiveVoice beep{.harmonics = {1, 0, 0.25f, 0, 0, 0}, .env = {0.004f, 0, 0.02f}};
    additiveNote(t, 0.0, 0.12, 880, 0.4f, beep);
    additiveNote(t, 0.25, 0.12, 880, 0.4f, beep);
    return finish(std::move(t), kEffectPeak, false);
}

// ---- music ----------------------------------------------------------------------------------

// Every loop is eight beats at 120 beats per minute: 4 s, a whole number of samples.
constexpr double kBeat = 0.5;
constexpr double kLoopSeconds = 8 * kBeat;

const Envelope kPadEnvelope{0.12f, 0, 0.35f};
const FmVoice kBass{.ratio = 1.0f, .index = 2.0f, .indexTau = 0.12f, .env = {0.006f, 0.6f, 0.06f}};
const FmVoice kMarimba{.ratio = 4.0f, .index = 1.8f, .indexTau = 0.02f, .env = {0.002f, 0.18f, 0.1f}};
const FmVoice kPluck{.ratio = 1.0f, .index = 2.5f, .indexTau = 0.08f, .env = {0.003f, 0.2f, 0.08f}};
const FmVoice kBell{.ratio = 3.5f, .index = 1.4f, .indexTau = 0.3f, .env = {0.003f, 0.5f, 0.3f}};
const FmVoice kKeys{.ratio = 1.0f, .index = 1.4f, .indexTau = 0.25f, .env = {0.004f, 0.6f, 0.15f}, .second = 0.2f};

void padChord(Track& t, double at, double hold, const std::vector<float>& notes, float amp) {
    for (float n : notes) tableNote(t, at, hold, midiToHz(n), amp, padWave(), kPadEnvelope);
}

void kick(Track& t, double at, float amp) { thump(t, at, 110, 50, 0.03f, 0.1f, amp, 0.3); }
void hat(Track& t, double at, float amp, uint32_t seed) {
    noiseHit(t, at, amp, {.highpass = 6000, .attack = 0.001f, .tau = 0.015f, .length = 0.08}, seed);
}

std::vector<float> musicMenu() {
    Track t(kLoopSeconds, true);
    const std::vector<std::vector<float>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const float roots[] = {48, 45, 41, 43};
    for (int c = 0; c < 4; ++c) {
        const double at = c * 2 * kBeat;
        padChord(t, at, 2 * kBeat - 0.1, chords[c], 0.06f);
        fmNote(t, at, 0.8 * kBeat, midiToHz(roots[c]), 0.3f, kBass);
        fmNote(t, at + 1.5 * kBeat, 0.4 * kBeat, midiToHz(roots[c]), 0.22f, kBass);
        // Marimba arpeggio in eighths: up on the first and third chord, back down on the others.
        const std::vector<float>& ch = chords[c];
        const float up[] = {ch[0] + 12, ch[1] + 12, ch[2] + 12, ch[0] + 24};
        const float down[] = {ch[2] + 12, ch[1] + 12, ch[0] + 12, ch[1] + 12};
        for (int e = 0; e < 4; ++e)
            fmNote(t, at + e * kBeat / 2, 0.1, midiToHz(c % 2 == 0 ? up[e] : down[e]), 0.15f, kMarimba);
        kick(t, at, 0.35f);
        hat(t, at + 0.5 * kBeat, 0.06f, 100 + c);
        hat(t, at + 1.5 * kBeat, 0.06f, 200 + c);
    }
    return finish(std::move(t), kMusicPeak, false);
}

std::vector<float> musicLevel() {
    Track t(kLoopSeconds, true);
    const std::vector<std::vector<float>> chords = {{55, 59, 62}, {54, 57, 62}, {52, 55, 59}, {52, 55, 60}};
    const float roots[] = {43, 50, 40, 48};
    const float melody[16] = {74, 71, 74, 76, 74, -1, 69, 71, 71, 67, 71, 74, 72, 71, 69, -1};
    for (int c = 0; c < 4; ++c) {
        const double at = c * 2 * kBeat;
        padChord(t, at, 2 * kBeat - 0.1, chords[c], 0.04f);
        const float bassLine[4] = {roots[c], roots[c], roots[c] + 12, roots[c]};
        const float bassAmp[4] = {0.3f, 0.18f, 0.24f, 0.18f};
        for (int e = 0; e < 4; ++e) fmNote(t, at + e * kBeat / 2, 0.35 * kBeat, midiToHz(bassLine[e]), bassAmp[e], kBass);
        for (int e = 0; e < 4; ++e)
            if (melody[c * 4 + e] > 0) fmNote(t, at + e * kBeat / 2, 0.3 * kBeat, midiToHz(melody[c * 4 + e]), 0.14f, kPluck);
    }
    for (int b = 0; b < 8; ++b) {
        kick(t, b * kBeat, 0.4f);
        if (b % 2 == 1)
            noiseHit(t, b * kBeat, 0.18f, {.lowpass = 3000, .highpass = 800, .attack = 0.002f, .tau = 0.06f, .length = 0.25}, 300 + b);
        hat(t, b * kBeat + kBeat / 2, 0.05f, 400 + b);
    }
    return finish(std::move(t), kMusicPeak, false);
}

std::vector<float> musicLevelSelect() {
    Track t(kLoopSeconds, true);
    const std::vector<std::vector<float>> chords = {{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 59}};
    const int pattern[4] = {0, 2, 1, 3};
    const FmVoice softBass{.ratio = 1.0f, .index = 0.5f, .env = {0.02f, 0.8f, 0.2f}};
    for (int c = 0; c < 4; ++c) {
        const double at = c * 2 * kBeat;
        padChord(t, at, 2 * kBeat - 0.1, chords[c], 0.035f);
        fmNote(t, at, 1.8 * kBeat, midiToHz(chords[c][0] - 12), 0.25f, softBass);
        for (int e = 0; e < 4; ++e) fmNote(t, at + e * kBeat / 2, 0.1, midiToHz(chords[c][pattern[e]] + 12), 0.1f, kBell);
        hat(t, at, 0.03f, 500 + c);
        hat(t, at + kBeat, 0.03f, 600 + c);
    }
    return finish(std::move(t), kMusicPeak, false);
}

std::vector<float> musicStore() {
    Track t(kLoopSeconds, true);
    const std::vector<std::vector<float>> chords = {{60, 63, 67, 70}, {57, 60, 63, 65}, {58, 62, 65, 69}, {55, 58, 62, 65}};
    const float walk[8] = {48, 51, 53, 45, 46, 50, 43, 47};
    const FmVoice vibes{.ratio = 4.0f, .index = 0.8f, .indexTau = 0.2f, .env = {0.002f, 0.5f, 0.2f}};
    for (int c = 0; c < 4; ++c) {
        const double at = c * 2 * kBeat;
        for (float n : chords[c]) {
            fmNote(t, at + 0.5 * kBeat, 0.35 * kBeat, midiToHz(n), 0.06f, kKeys);
            fmNote(t, at + 1.5 * kBeat, 0.3 * kBeat, midiToHz(n), 0.045f, kKeys);
        }
    }
    for (int b = 0; b < 8; ++b) {
        fmNote(t, b * kBeat, 0.9 * kBeat, midiToHz(walk[b]), 0.3f, kBass);
        noiseHit(t, b * kBeat, b % 2 ? 0.07f : 0.045f,
                 {.lowpass = 6000, .highpass = 2000, .attack = 0.01f, .tau = 0.08f, .length = 0.3}, 700 + b);
    }
    const std::pair<double, float> tune[] = {{0, 75}, {1.5, 74}, {2, 72}, {4, 74}, {5, 77}, {6, 74}, {7, 70}};
    for (auto [beat, note] : tune) fmNote(t, beat * kBeat, 0.3 * kBeat, midiToHz(note), 0.1f, vibes);
    return finish(std::move(t), kMusicPeak, false);
}

struct BankEntry {
    const char* name;
    std::vector<float> (*make)();
};

const BankEntry kBank[] = {
    {"builtin:click", click},
    {"builtin:flap", flap},
    {"builtin:box_turn", boxTurn},
    {"builtin:tape_start", tapeStart},
    {"builtin:tape_loop", tapeLoop},
    {"builtin:tape_end", tapeEnd},
    {"builtin:drop", drop},
    {"builtin:win", win},
    {"builtin:fail", fail},
    {"builtin:alarm", alarm},
    {"builtin:music_menu", musicMenu},
    {"builtin:music_level", musicLevel},
    {"builtin:music_level_select", musicLevelSelect},
    {"builtin:music_store", musicStore},
};

}  // namespace

const std::vector<std::string>& soundBankNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const BankEntry& e : kBank) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

std::shared_ptr<AudioClip> synthesizeBankSound(std::string_view name) {
    for (const BankEntry& e : kBank)
        if (name == e.name) {
            auto clip = AudioClip::deferred(1, e.make);
            clip->path = e.name;
            return clip;
        }
    return nullptr;
}

}  // namespace velmora
