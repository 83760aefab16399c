// Where the GL renderer draws: an OpenGL ES 3.0 context and a framebuffer. OffscreenSurface needs
// no display (SDL's offscreen video driver over EGL, a hidden 1x1 window and a framebuffer object
// of the requested size); WindowSurface is the desktop host's SDL window. Both read back what was
// drawn as RGBA rows and save it as a PNG of exactly their size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace velmora {

struct SurfaceSettings {
    int width = 720;   // pixels
    int height = 1280;
    int samples = 4;   // multisampling; 0 for none
    std::string title = "Velmora";  // window surfaces
    bool resizable = true;          // window surfaces
    bool vsync = true;              // window surfaces
    // Window surfaces: scale the size down, keeping its shape, to fit the display it opens on.
    bool fitToDisplay = false;
};

struct SurfaceSize {
    int width, height;
};
// `want` scaled down (never up), keeping its shape, to fit 90 % of a `displayWidth` x
// `displayHeight` display, so the window's frame and the desktop's panels fit too.
SurfaceSize fitWithinDisplay(SurfaceSize want, int displayWidth, int displayHeight);

class GlSurface {
public:
    virtual ~GlSurface() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Makes the context current and binds the framebuffer to draw into.
    virtual void beginFrame() = 0;
    // Finishes the frame's drawing (resolves multisampling); the result can then be read back.
    virtual void endFrame() = 0;
    // Shows the frame (window surfaces swap buffers; a no-op offscreen). Read back before this.
    virtual void present() {}
    // The last finished frame as RGBA8 rows, top row first, width() x height().
    virtual bool readPixels(std::vector<uint8_t>& rgba, std::string& error) = 0;
    // Writes readPixels() as a PNG file; false with `error` set when it cannot.
    bool savePng(const std::string& path, std::string& error);
    // GL_RENDERER and GL_VERSION of the context, for logs.
    std::string describe() const;
};

class OffscreenSurface : public GlSurface {
public:
    OffscreenSurface() = default;
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Creates the context and framebuffer; false with `error` set (and nothing left open) when
    // no OpenGL ES 3.0 context can be had.
    bool create(const SurfaceSettings& settings, std::string& error);
    // Changes the framebuffer's size in pixels.
    bool resize(int width, int height, std::string& error);
    bool valid() const { return context_ != nullptr; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void beginFrame() override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, std::string& error) override;

private:
    bool makeTargets(std::string& error);
    void releaseTargets();
    void destroy();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
};

class WindowSurface : public GlSurface {
public:
    WindowSurface() = default;
    ~WindowSurface() override;
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // Opens a window of the requested size with an OpenGL ES 3.0 context.
    bool create(const SurfaceSettings& settings, std::string& error);
    SDL_Window* window() const { return window_; }

    // The drawable size in pixels (follows window resizes).
    int width() const override;
    int height() const override;
    void beginFrame() override;
    void endFrame() override {}
    void present() override;
    bool readPixels(std::vector<uint8_t>& rgba, std::string& error) override;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
};

}  // namespace velmora
