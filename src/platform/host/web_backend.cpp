// The web backend and the browser-driven run. The page's side (the canvas's CSS size, the
// storage mounted before start, the back trap, the loading bar) is in web/velmora_page.js; this
// file calls it through Module.velmora* functions and is called back through the exports below.
#include "platform/host/web_backend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/host/host.h"
#include "platform/host/host_options.h"
#include "platform/host/sdl_input_events.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_surface.h"
#include "platform/render/ui_module_source.h"

namespace velmora {

namespace {

// As the desktop host: a frame after a stall (the tab in the background) counts this long at most.
constexpr double kMaxRealFrame = 0.1;

// The fonts the web build ships in its data package (subsets of the system's, scripts/build-web).
RendererSettings webRendererSettings() {
    RendererSettings s;
    s.fontPath = "/fonts/DejaVuSans.ttf";
    s.boldFontPath = "/fonts/DejaVuSans-Bold.ttf";
    return s;
}

EM_JS(void, pageOpenUrl, (const char* url), { Module.velmoraOpenUrl(UTF8ToString(url)); });
EM_JS(void, pageSavePrefs, (), { Module.velmoraSavePrefs(); });
EM_JS(void, pageFirstFrame, (), { Module.velmoraFirstFrame(); });
EM_JS(void, pageRunEnded, (int status), { Module.velmoraRunEnded(status); });
EM_JS(int, pageAssetsReady, (), { return Module.velmoraAssetsReady() ? 1 : 0; });

class WebBackend;
WebBackend* current = nullptr;  // the page has one run; its callbacks reach it here

class WebBackend final : public HostBackend {
public:
    WebBackend() { current = this; }
    ~WebBackend() override {
        if (current == this) current = nullptr;
        if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    const char* name() const override { return "web"; }
    bool drivenByPlatformFrames() const override { return true; }

    bool start(Engine& engine, std::string& error) override {
        engine_ = &engine;
        // One input path, as on the desktop: touches are the finger, a mouse stands in for one.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL events: ") + SDL_GetError();
            return false;
        }
        sdlStarted_ = true;
        // The page's CSS sizes the canvas; SDL multiplies by the device pixel ratio (high DPI).
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH);
        SurfaceSettings s;
        s.width = cssW >= 1 ? static_cast<int>(cssW) : 360;
        s.height = cssH >= 1 ? static_cast<int>(cssH) : 640;
        s.samples = 0;  // a phone's fill rate matters more than edges here
        if (!surface_.create(s, error)) return false;
        if (!renderer_.init(surface_, error)) return false;
        renderer_.setUiSource(appendUiModuleCommands);
        engine.log().info("renderer: " + surface_.describe());
        engine.setScreenSize(surface_.width(), surface_.height());
        engine.app().urlOpener = [](const std::string& url) { pageOpenUrl(url.c_str()); };
        engine.onPrefsChanged([] { pageSavePrefs(); });
        last_ = emscripten_get_now();
        return true;
    }

    bool pollEvents(Engine& engine) override {
        Input& in = engine.input();
        // The back key pressed in the last frame is released in this one, as a key would be.
        if (backHeld_) {
            in.keyUp("Escape");
            backHeld_ = false;
        }
        if (backPending_) {
            in.keyDown("Escape");
            backPending_ = false;
            backHeld_ = true;
        }
        SDL_Event e;
        int winW = 1, winH = 1;
        SDL_GetWindowSize(surface_.window(), &winW, &winH);
        while (SDL_PollEvent(&e)) {
            if (inputEvents_.handle(e, in, winW, winH, surface_.width(), surface_.height())) continue;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
                engine.setScreenSize(surface_.width(), surface_.height());
            // Visibility comes from the page directly (pageVisibility below): the browser stops
            // the frames while hidden, so SDL's copy of it would arrive only once shown again.
        }
        return !quitAsked_;
    }

    FrameClock nextFrame() override {
        const double now = emscripten_get_now();
        const double dt = std::min((now - last_) / 1000.0, kMaxRealFrame);
        last_ = now;
        realNow_ += dt;
        return {dt, realNow_};
    }

    void present(Engine& engine) override {
        renderer_.draw(engine);
        surface_.present();
        if (!firstFramePresented_) {
            firstFramePresented_ = true;
            pageFirstFrame();
        }
    }

    bool canScreenshot() const override { return false; }
    bool screenshot(Engine&, const std::string&, std::string& error) override {
        error = "the web build draws into its page: take screenshots of the page";
        return false;
    }

    // After the first frame, the frames wait (the picture stays) until the page has the rest of
    // the assets; the clock does not count the wait.
    bool holdingForAssets() {
        if (!firstFramePresented_ || assetsReady_) return false;
        assetsReady_ = pageAssetsReady() != 0;
        if (assetsReady_) last_ = emscripten_get_now();
        return !assetsReady_;
    }

    void backPressed() { backPending_ = true; }
    void pageVisibility(bool hidden) {
        if (engine_) engine_->app().setPaused(hidden);
    }
    void pageClosing() { quitAsked_ = true; }
    Engine* engine() const { return engine_; }

private:
    Engine* engine_ = nullptr;
    bool sdlStarted_ = false;
    WindowSurface surface_;
    GlRenderer renderer_{webRendererSettings()};
    SdlInputEvents inputEvents_;
    double last_ = 0;
    double realNow_ = 0;
    bool firstFramePresented_ = false;
    bool assetsReady_ = false;
    bool backPending_ = false, backHeld_ = false, quitAsked_ = false;
};

void stepInFrame(void* arg) {
    auto* run = static_cast<HostRun*>(arg);
    if (current && current->holdingForAssets()) return;
    if (run->step()) return;
    const int status = run->finish();
    emscripten_cancel_main_loop();
    delete run;
    pageRunEnded(status);
}

}  // namespace

std::unique_ptr<HostBackend> makeWebBackend(const HostOptions&) { return std::make_unique<WebBackend>(); }

Engine* webEngine() { return current ? current->engine() : nullptr; }

void runInPlatformFrames(std::unique_ptr<HostRun> run) {
    // 0 fps: the browser's animation frames. main returns; the runtime stays for the frames.
    emscripten_set_main_loop_arg(stepInFrame, run.release(), 0, 0);
}

}  // namespace velmora

// Called by the page (web/velmora_page.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void velmora_web_back() {
    if (velmora::current) velmora::current->backPressed();
}
EMSCRIPTEN_KEEPALIVE void velmora_web_visibility(int hidden) {
    if (velmora::current) velmora::current->pageVisibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void velmora_web_closing() {
    if (velmora::current) velmora::current->pageClosing();
}
}
