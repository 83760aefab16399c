// The "none" output backend: accepts the mixer and never pulls from it.
#include "platform/audio/audio_output.h"

namespace velmora {

namespace {

class SilentAudioOutput final : public AudioOutput {
public:
    bool start(MixCallback, std::string&) override {
        running_ = true;
        return true;
    }
    void stop() override { running_ = false; }
    bool running() const override { return running_; }
    const char* name() const override { return "none"; }

private:
    bool running_ = false;
};

}  // namespace

std::unique_ptr<AudioOutput> makeSilentAudioOutput() { return std::make_unique<SilentAudioOutput>(); }

}  // namespace velmora
