// The OpenGL ES 3.0 renderer: draws the main camera's view of the scene (sky, lit meshes with
// their materials, soft contact shadows, sprites, transparent surfaces, particles), then the UI
// (rounded rectangles and signed-distance text) and the ad overlay on top. One per surface; it
// reads the scene through the engine's RenderWorld and never changes it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/render/ui_draw_command.h"

namespace velmora {

class Engine;
class GlSurface;

#ifdef NDEBUG
inline constexpr bool kCheckGlErrorsByDefault = false;
#else
inline constexpr bool kCheckGlErrorsByDefault = true;
#endif

struct RendererSettings {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Checks glGetError once a frame and logs the first fault (debug builds by default).
    bool checkGlErrors = kCheckGlErrorsByDefault;
    // Strength of the soft rim light on lit surfaces (a material's "_Rim" overrides it).
    float rimStrength = 0.35f;
    // GPU copies of meshes and textures not drawn for this many frames are released.
    int releaseAfterFrames = 600;
};

// What the last draw() did.
struct RenderStats {
    int meshes = 0;
    int shadows = 0;
    int sprites = 0;
    int particles = 0;
    int uiItems = 0;
    int debugLines = 0;  // developer markers (only with the debug-draw switch)
    int drawCalls = 0;
};

class GlRenderer {
public:
    explicit GlRenderer(RendererSettings settings = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders and loads the fonts on `surface`'s context; false with `error` set when
    // the shaders cannot be built. Missing fonts only leave text undrawn (logged at the first draw).
    bool init(GlSurface& surface, std::string& error);
    // Where the UI items of each frame come from (the UI module, through the host).
    void setUiSource(UiSource source);
    // Draws one frame of `engine` into the surface and finishes it (present() shows it).
    void draw(Engine& engine);
    // Saves the last drawn frame as a PNG of the surface's size.
    bool screenshot(const std::string& path, std::string& error);

    // GL errors seen so far (when checking is on).
    size_t glErrorCount() const;
    const RenderStats& stats() const;
    const RendererSettings& settings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
