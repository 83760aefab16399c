// The "sdl" output backend: SDL's default playback device, float32 stereo at 44100 Hz, with
// SDL converting to whatever the hardware wants. SDL calls the mixer on its own audio thread;
// the mixer reads only the voice snapshot handed over to it (see voice_mixer.h).
#include <SDL.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"

namespace velmora {

namespace {

class SdlAudioOutput final : public AudioOutput {
public:
    ~SdlAudioOutput() override { stop(); }

    bool start(MixCallback mix, std::string& error) override {
        stop();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio could not start: ") + SDL_GetError();
            return false;
        }
        mix_ = std::move(mix);
        SDL_AudioSpec want{};
        want.freq = AudioClip::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;  // about 23 ms a buffer
        want.callback = &SdlAudioOutput::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts our format to the device's if they differ.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = std::string("no audio device could be opened: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mix_ = nullptr;
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void stop() override {
        if (device_ == 0) return;
        // Closing waits for a running callback to return; after it SDL calls nothing more.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        mix_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool running() const override { return device_ != 0; }
    const char* name() const override { return "sdl"; }

private:
    static void SDLCALL callback(void* self, Uint8* stream, int bytes) {
        auto* out = static_cast<SdlAudioOutput*>(self);
        out->mix_(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }

    SDL_AudioDeviceID device_ = 0;
    MixCallback mix_;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSdlAudioOutput() { return std::make_unique<SdlAudioOutput>(); }

}  // namespace velmora
