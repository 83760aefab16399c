// The host backends that draw with the OpenGL ES renderer: offscreen (no display; a fixed step
// per frame, frames drawn when a screenshot is asked for; offscreen_backend.cpp) and desktop (an
// SDL window, the real clock paced to the target frame rate, the mouse as one finger, touches,
// keys, focus changes as the application pausing and resuming; desktop_backend.cpp). They live in
// the render module (render_host.h), which only these hosts load.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/host/host_backend.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_surface.h"
#include "platform/render/ui_module_source.h"

namespace velmora {

struct HostOptions;

std::unique_ptr<HostBackend> makeOffscreenBackend(const HostOptions& options);
std::unique_ptr<HostBackend> makeDesktopBackend(const HostOptions& options);

// Starts `renderer` on `surface` with the UI module's elements as its UI, and logs what draws.
inline bool startRenderer(GlRenderer& renderer, GlSurface& surface, Engine& engine, std::string& error) {
    if (!renderer.init(surface, error)) return false;
    renderer.setUiSource(appendUiModuleCommands);
    engine.log().info("renderer: " + surface.describe());
    return true;
}

}  // namespace velmora
