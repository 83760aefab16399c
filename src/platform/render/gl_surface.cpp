// Offscreen and window GL surfaces on SDL2 and OpenGL ES 3.0.
#include "platform/render/gl_surface.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <algorithm>
#include <cstring>

#include "platform/render/texture.h"

namespace velmora {

namespace {

// Sets SDL's global GL attributes for an ES 3.0 context with 8-bit colour and 24-bit depth. SDL
// reads them when it creates the window and the context, so this must run before SDL_CreateWindow.
// Zero samples asks for a plain framebuffer.
void setEsAttributes(int samples) {
    // Attributes persist between windows, so the reset keeps values set for an earlier one from
    // leaking into this one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Starts SDL's video subsystem when nobody has; `driver` is used only then. Returns false with
// `error` set when it cannot start.
bool startVideo(const char* driver, bool& owns, std::string& error) {
    // Tells the caller whether it must shut video down later. It stays false when video was
    // already running, so a surface never stops a subsystem that someone else started.
    owns = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    // Why: the ES driver must be chosen before the first window, or SDL loads desktop GL.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video") + (driver ? std::string(" (driver ") + driver + ")" : "") + ": " +
                SDL_GetError();
        return false;
    }
    owns = true;
    return true;
}

// Turns the image upside down in place by swapping rows from both ends toward the middle through a
// one-row buffer. With height 5, rows 0 and 4 swap, then 1 and 3, and row 2 stays where it is.
void flipRows(std::vector<uint8_t>& rgba, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[y * stride];
        uint8_t* b = &rgba[(height - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

// Reads the bound read framebuffer (GL rows bottom first) as opaque RGBA rows top first.
void readBound(int width, int height, std::vector<uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // Makes GL write rows without padding, as the buffer size assumes. With an alignment of 8 left
    // from elsewhere, a 3-pixel row of 12 bytes would be padded to 16 and the read would run past
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    flipRows(rgba, width, height);
    // The screen is opaque; blending leaves alpha below 1 that a PNG would show as holes.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace

// Relies on the subclass's readPixels to give tightly packed RGBA rows, top first, that match
// width() and height(). An error from reading or writing reaches the caller through the same
// string.
bool GlSurface::savePng(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    if (!readPixels(rgba, error)) return false;
    return writePng(path, width(), height(), rgba.data(), error);
}

// Asks the current context, so the surface's context must be current. A null string from GL is
// shown as "?".
std::string GlSurface::describe() const {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(r ? r : "?") + ", " + (v ? v : "?");
}

// ---- offscreen ------------------------------------------------------------------------------

OffscreenSurface::~OffscreenSurface() { destroy(); }

// Builds the surface in dependency order: video, hidden window, context, then framebuffers. A
// failure after video has started goes through destroy(), which releases whatever was made so far.
bool OffscreenSurface::create(const SurfaceSettings& settings, std::string& error) {
    // A repeated create() starts from nothing, so the previous window, context and targets are
    // released first.
    destroy();
    if (settings.width <= 0 || settings.height <= 0 || settings.width > 8192 || settings.height > 8192) {
        error = "offscreen surface size " + std::to_string(settings.width) + "x" + std::to_string(settings.height) +
                " is outside 1..8192";
        return false;
    }
    if (!startVideo("offscreen", ownsVideo_, error)) return false;
    // The window only carries the context; drawing goes to our own framebuffer.
    setEsAttributes(0);
    window_ = SDL_CreateWindow("velmora-offscreen", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        // The SDL error text is copied before destroy(), because further SDL calls could replace
        // it.
        error = std::string("cannot create the offscreen GL window: ") + SDL_GetError();
        destroy();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context offscreen: ") + SDL_GetError() +
                " (SDL's offscreen driver needs EGL with a surfaceless or device platform, e.g. Mesa)";
        destroy();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    width_ = settings.width;
    height_ = settings.height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for more samples than the driver's limit is a GL error, so the request is capped: 16
    // wanted with a limit of 4 gives 4.
    samples_ = std::min(settings.samples, static_cast<int>(maxSamples));
    if (!makeTargets(error)) {
        destroy();
        return false;
    }
    return true;
}

// Creates the single-sample framebuffer that readPixels() reads and, for more than one sample, a
// multisampled one that is drawn into and resolved by endFrame(). It uses width_, height_ and
// samples_, which must be set beforehand. Only a failure of the first framebuffer is an error.
bool OffscreenSurface::makeTargets(std::string& error) {
    SDL_GL_MakeCurrent(window_, context_);
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return false;
    }
    if (samples_ > 1) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Multisampling is a nicety: go on without it.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &msaaFbo_);
            glDeleteRenderbuffers(1, &msaaColor_);
            glDeleteRenderbuffers(1, &msaaDepth_);
            // A zero msaaFbo_ is what makes beginFrame() draw straight into fbo_ and endFrame()
            // skip the resolve. With samples_ also 0, later resizes don't try multisampling again.
            msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
            samples_ = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Takes a pending error flag left by the setup, so that a later glGetError check doesn't blame
    // it on drawing.
    glGetError();
    return true;
}

void OffscreenSurface::releaseTargets() {
    // Targets are made only with a context, so without one there is nothing to delete.
    if (!context_) return;
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLuint fbos[] = {fbo_, msaaFbo_};
    const GLuint rbs[] = {color_, depth_, msaaColor_, msaaDepth_};
    // GL ignores the name 0 here, so the multisampled entries need no check when they were never
    // made.
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    fbo_ = color_ = depth_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
}

bool OffscreenSurface::resize(int width, int height, std::string& error) {
    if (!context_) {
        error = "the offscreen surface was not created";
        return false;
    }
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "offscreen surface size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1..8192";
        return false;
    }
    // An unchanged size keeps the targets and the picture in them. Any other size replaces both,
    // and the new contents are undefined until something is drawn.
    if (width == width_ && height == height_) return true;
    releaseTargets();
    width_ = width;
    height_ = height;
    return makeTargets(error);
}

// The order matters: the framebuffers need the context to be deleted, the context goes before its
// window, and video stops last. Fields are cleared, so a second call does nothing.
void OffscreenSurface::destroy() {
    releaseTargets();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void OffscreenSurface::beginFrame() {
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

// Resolves the multisampled colour into fbo_, so it must run after drawing and before
// readPixels(). Without multisampling the picture is already there.
void OffscreenSurface::endFrame() {
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // A multisample resolve needs equal source and target rectangles, which holds because both
    // framebuffers share one size. Depth isn't copied, as only colour is read back.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool OffscreenSurface::readPixels(std::vector<uint8_t>& rgba, std::string& error) {
    if (!context_) {
        error = "the offscreen surface was not created";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    readBound(width_, height_, rgba);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

// ---- window ---------------------------------------------------------------------------------

WindowSurface::~WindowSurface() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Shrinks the wanted size to at most 90% of the display in both directions, with one factor so the
// proportions stay. It never enlarges, and returns the wanted size unchanged if any input isn't
// positive. For 1920x1080 on a 1366x768 display the factors are about 0.6403 and 0.64; the smaller
// gives 1228x691.
SurfaceSize fitWithinDisplay(SurfaceSize want, int displayWidth, int displayHeight) {
    if (want.width <= 0 || want.height <= 0 || displayWidth <= 0 || displayHeight <= 0) return want;
    const double fit = std::min({1.0, displayWidth * 0.9 / want.width, displayHeight * 0.9 / want.height});
    return {std::max(1, static_cast<int>(want.width * fit)), std::max(1, static_cast<int>(want.height * fit))};
}

// Works once per object: an existing window is refused rather than replaced, unlike the offscreen
// surface.
bool WindowSurface::create(const SurfaceSettings& settings, std::string& error) {
    if (window_) {
        error = "the window surface exists already";
        return false;
    }
    // A null driver leaves the choice of video driver to SDL.
    if (!startVideo(nullptr, ownsVideo_, error)) return false;
    SurfaceSettings s = settings;
    // The display mode can only be read once the video subsystem runs.
    SDL_DisplayMode mode;
    if (s.fitToDisplay && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        const SurfaceSize fitted = fitWithinDisplay({s.width, s.height}, mode.w, mode.h);
        s.width = fitted.width;
        s.height = fitted.height;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (s.resizable ? SDL_WINDOW_RESIZABLE : 0);
    setEsAttributes(s.samples);
    window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_ && s.samples > 0) {
        // No multisampled visual: take a plain one.
        setEsAttributes(0);
        window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    }
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    return true;
}

// Gives the drawable size in pixels, which on a high-DPI display can exceed the window size:
// 800x600 at double scale is 1600x1200. It is asked from SDL each time, so it follows resizes, and
// is 0 before create().
int WindowSurface::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int WindowSurface::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Framebuffer 0 is the window's own. The viewport is set each frame because the user may have
// resized the window since the last one.
void WindowSurface::beginFrame() {
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width(), height());
}

void WindowSurface::present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool WindowSurface::readPixels(std::vector<uint8_t>& rgba, std::string& error) {
    if (!window_) {
        error = "the window surface was not created";
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    readBound(width(), height(), rgba);
    return true;
}

}  // namespace velmora
