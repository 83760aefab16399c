// The headless backend: no window, no GPU, no sound device; a fixed step per frame.
#include "platform/host/host_backend.h"

namespace velmora {

namespace {

class HeadlessBackend final : public HostBackend {
public:
    explicit HeadlessBackend(double dt) : dt_(dt) {}

    const char* name() const override { return "headless"; }
    bool start(Engine&, std::string&) override { return true; }
    bool pollEvents(Engine&) override { return true; }
    FrameClock nextFrame() override {
        // Summed per frame, as the engine sums the unscaled clock, so both read the same.
        realNow_ += dt_;
        return {dt_, realNow_};
    }
    void present(Engine&) override {}
    bool canScreenshot() const override { return false; }
    bool screenshot(Engine&, const std::string&, std::string& error) override {
        error = "screenshots need --offscreen or the desktop host: nothing is drawn in --headless";
        return false;
    }

private:
    double dt_;
    double realNow_ = 0;
};

}  // namespace

std::unique_ptr<HostBackend> makeHeadlessBackend(double dt) { return std::make_unique<HeadlessBackend>(dt); }

}  // namespace velmora
