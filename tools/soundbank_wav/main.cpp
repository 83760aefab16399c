// soundbank_wav: writes every sound of the built-in bank to a 16-bit mono WAV file, so that a
// person can listen to it, and prints how long each took to synthesise.
//
//     soundbank_wav [OUTPUT_DIR]      (default: ./soundbank)
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"

using namespace velmora;

namespace {

// Synthesises each sound of the bank, times it and stores it as a WAV file named after the sound.
// main walks the bank's names and hands each clip to writeWav, which builds the header and samples
// from put16 and put32. Those two write the low byte first whatever the host's byte order, as WAV
// requires.
void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v));
    put16(f, static_cast<uint16_t>(v >> 16));
}

// A canonical RIFF/WAVE file of 16-bit PCM. Returns false when the file cannot be written.
bool writeWav(const std::filesystem::path& path, const AudioClip& clip) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    const uint32_t channels = static_cast<uint32_t>(clip.channels());
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples().size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, static_cast<uint16_t>(channels));
    put32(f, AudioClip::kSampleRate);
    put32(f, AudioClip::kSampleRate * channels * 2);
    put16(f, static_cast<uint16_t>(channels * 2));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (float s : clip.samples()) {
        // Clamping comes first because a louder sample would not fit in 16 bits. 0.5 becomes 16384
        // and -1 becomes -32767; a NaN ends up as 1.
        const float c = std::fmax(-1.0f, std::fmin(1.0f, s));
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    // Closing flushes buffered data, so a full disk may only show here.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fprintf(stderr, "usage: soundbank_wav [OUTPUT_DIR]\n");
        return 2;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : "soundbank";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundbank_wav: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    double totalMs = 0;
    for (const std::string& name : soundBankNames()) {
        const auto t0 = std::chrono::steady_clock::now();
        auto clip = synthesizeBankSound(name);
        // Stops the clock before the file is written, so disk time is not counted.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        totalMs += ms;
        // Drops the prefix up to the first colon. Without a colon, npos + 1 wraps to 0 and the
        // whole name is kept.
        const std::string file = name.substr(name.find(':') + 1) + ".wav";
        // The first failure ends the run; files already written stay.
        if (!clip || !writeWav(dir / file, *clip)) {
            std::fprintf(stderr, "soundbank_wav: cannot write %s\n", (dir / file).string().c_str());
            return 1;
        }
        std::printf("%-28s %6.3f s  %7.3f ms  -> %s\n", name.c_str(), clip->length(), ms, (dir / file).string().c_str());
    }
    std::printf("synthesis of the whole bank: %.3f ms\n", totalMs);
    return 0;
}
