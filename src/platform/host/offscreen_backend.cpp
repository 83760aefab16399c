// The offscreen backend: an OpenGL ES context with no display (the render module's offscreen
// surface), a fixed step per frame, and a frame drawn only when a screenshot is asked for.
#include "platform/core/engine.h"
#include "platform/host/drawing_backends.h"
#include "platform/host/host_options.h"

namespace velmora {

namespace {

class OffscreenBackend final : public HostBackend {
public:
    explicit OffscreenBackend(const HostOptions& o) : dt_(o.dt), width_(o.width), height_(o.height) {}

    const char* name() const override { return "offscreen"; }
    bool start(Engine& engine, std::string& error) override {
        SurfaceSettings s;
        s.width = width_;
        s.height = height_;
        if (!surface_.create(s, error)) return false;
        return startRenderer(renderer_, surface_, engine, error);
    }
    bool pollEvents(Engine&) override { return true; }
    FrameClock nextFrame() override {
        realNow_ += dt_;
        return {dt_, realNow_};
    }
    // Frames are drawn when a screenshot is asked for: scripts run thousands of frames, and
    // every frame's state is kept by the engine whether it is drawn or not.
    void present(Engine&) override {}
    bool canScreenshot() const override { return true; }
    bool screenshot(Engine& engine, const std::string& path, std::string& error) override {
        renderer_.draw(engine);
        return renderer_.screenshot(path, error);
    }

private:
    double dt_;
    int width_, height_;
    double realNow_ = 0;
    OffscreenSurface surface_;
    GlRenderer renderer_;
};

}  // namespace

std::unique_ptr<HostBackend> makeOffscreenBackend(const HostOptions& o) { return std::make_unique<OffscreenBackend>(o); }

}  // namespace velmora
