// Where the mixed sound goes. A backend pulls interleaved float stereo frames at 44100 Hz
// from the mixer through a callback, on a thread of its own. Two backends: "none" (the
// default; pulls nothing, so nothing is heard) and "sdl" (an SDL audio device).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace velmora {

class AudioOutput {
public:
    // Fills `out` with `frames` interleaved stereo frames (2 * frames floats in [-1, 1]).
    using MixCallback = std::function<void(float* out, int frames)>;

    virtual ~AudioOutput() = default;
    // Starts pulling frames through `mix`, possibly from another thread. False with `error`
    // set when the output cannot start; `mix` is then never called.
    virtual bool start(MixCallback mix, std::string& error) = 0;
    // Stops pulling. When it returns, `mix` is not running and will not be called again.
    virtual void stop() = 0;
    // True between a successful start() and stop().
    virtual bool running() const = 0;
    // "none" or "sdl".
    virtual const char* name() const = 0;
};

// The backend that plays nothing (headless and offscreen hosts, tests).
std::unique_ptr<AudioOutput> makeSilentAudioOutput();
// SDL's default audio device, float32 stereo at 44100 Hz; the callback runs on SDL's audio thread.
// In velmora_audio_sdl (natively part of the render module), so that the rest needs no SDL.
std::unique_ptr<AudioOutput> makeSdlAudioOutput();

}  // namespace velmora
