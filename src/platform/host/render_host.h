// The render hosts: what the offscreen and desktop hosts need beyond the headless one (their
// backends, and the sound device for the desktop window), behind one table. Natively the table
// lives in the render module, velmora-render.so beside the binary, loaded on first use only, so
// a headless run never loads the window system, GL or sound libraries; builds without shared
// modules (the web page, a phone) link it into the binary.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host_backend.h"

namespace velmora {

class AudioOutput;
struct HostOptions;

// Raised when the table's layout changes, so that a module from another build is refused.
inline constexpr int kRenderHostInterface = 1;

struct RenderHost {
    int interfaceVersion = kRenderHostInterface;
    // Null with `error` set when this build has no such host.
    std::unique_ptr<HostBackend> (*makeOffscreen)(const HostOptions& options, std::string& error) = nullptr;
    std::unique_ptr<HostBackend> (*makeDesktop)(const HostOptions& options, std::string& error) = nullptr;
    // The sound device the desktop window plays through.
    std::unique_ptr<AudioOutput> (*makeAudioOutput)() = nullptr;
};

// This build's render hosts: the render module loaded once (later calls return the same), or the
// table linked in. Null with `error` saying why (the module missing, unloadable or from another
// build), on one line.
const RenderHost* renderHost(std::string& error);

}  // namespace velmora

// The render module's one entry point, looked up by name when it is loaded.
extern "C" const velmora::RenderHost* velmora_render_host();
