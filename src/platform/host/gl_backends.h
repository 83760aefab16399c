// The drawing host backends: offscreen (no display: SDL's offscreen video driver with an
// OpenGL ES context, a fixed step per frame, frames drawn when a screenshot is asked for) and
// desktop (an SDL window, real clock paced to the target frame rate, mouse as one finger,
// touches, keys, focus changes reported as the application pausing and resuming).
#pragma once

#include <memory>

#include "platform/host/host_backend.h"

namespace velmora {

struct HostOptions;

std::unique_ptr<HostBackend> makeOffscreenBackend(const HostOptions& options);
std::unique_ptr<HostBackend> makeDesktopBackend(const HostOptions& options);

}  // namespace velmora
