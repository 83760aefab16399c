// The desktop backend: an SDL window with an OpenGL ES context, the real clock paced to the
// target frame rate, SDL's input events as the engine's, focus and background as pausing.
#include <SDL.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/host/drawing_backends.h"
#include "platform/host/host_options.h"
#include "platform/host/sdl_input_events.h"

namespace velmora {

namespace {

// A frame after a long stall (a debugger, the window dragged, coming back from the background)
// counts as this long at most, so nothing jumps.
constexpr double kMaxRealFrame = 0.1;

class DesktopBackend final : public HostBackend {
public:
    explicit DesktopBackend(const HostOptions& o) : width_(o.width), height_(o.height) {}
    ~DesktopBackend() override {
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    const char* name() const override { return "desktop"; }

    bool start(Engine& engine, std::string& error) override {
        // One input path: the mouse stands in for a finger, and SDL's copies of touches as mouse
        // events (and of mouse events as touches) are dropped.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL events: ") + SDL_GetError();
            return false;
        }
        sdlStarted_ = true;
        // Portrait, scaled down to fit the screen when it is smaller.
        const SurfaceSettings s{.width = width_, .height = height_, .fitToDisplay = true};
        if (!surface_.create(s, error)) return false;
        if (!startRenderer(renderer_, surface_, engine, error)) return false;
        engine.setScreenSize(surface_.width(), surface_.height());
        engine.app().urlOpener = [&engine](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0) engine.log().warning("could not open " + url + ": " + SDL_GetError());
        };
        last_ = SDL_GetPerformanceCounter();
        return true;
    }

    bool pollEvents(Engine& engine) override {
        SDL_Event e;
        int winW = 1, winH = 1;
        SDL_GetWindowSize(surface_.window(), &winW, &winH);
        while (SDL_PollEvent(&e)) {
            if (inputEvents_.handle(e, engine.input(), winW, winH, surface_.width(), surface_.height())) continue;
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_APP_WILLENTERBACKGROUND: engine.app().setPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: engine.app().setPaused(false); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.app().setPaused(true);
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.app().setPaused(false);
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        engine.setScreenSize(surface_.width(), surface_.height());
                    break;
                default: break;
            }
        }
        return true;
    }

    FrameClock nextFrame() override {
        const uint64_t now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        realNow_ += std::min(dt, kMaxRealFrame);
        return {std::min(dt, kMaxRealFrame), realNow_};
    }

    void present(Engine& engine) override {
        renderer_.draw(engine);
        surface_.present();
        // Pace to the target frame rate (vsync may already have waited).
        const int fps = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
        const double frame = 1.0 / fps;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / SDL_GetPerformanceFrequency();
        if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
    }

    bool canScreenshot() const override { return true; }
    bool screenshot(Engine&, const std::string& path, std::string& error) override { return renderer_.screenshot(path, error); }

private:
    int width_, height_;
    bool sdlStarted_ = false;
    WindowSurface surface_;
    GlRenderer renderer_;
    uint64_t last_ = 0;
    double realNow_ = 0;
    SdlInputEvents inputEvents_;
};

}  // namespace

std::unique_ptr<HostBackend> makeDesktopBackend(const HostOptions& o) { return std::make_unique<DesktopBackend>(o); }

}  // namespace velmora
