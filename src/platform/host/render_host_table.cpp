// The render hosts' table: the GL backends and the SDL sound device natively, the page's
// backend in the web build. The render module's entry point when built as one.
#include "platform/audio/audio_output.h"
#include "platform/host/render_host.h"

#ifdef __EMSCRIPTEN__
#include "platform/host/web_backend.h"
#else
#include "platform/host/drawing_backends.h"
#endif

namespace velmora {

namespace {

#ifdef __EMSCRIPTEN__
std::unique_ptr<HostBackend> offscreen(const HostOptions&, std::string& error) {
    error = "the web build draws only into its page";
    return nullptr;
}
std::unique_ptr<HostBackend> desktop(const HostOptions& o, std::string&) { return makeWebBackend(o); }
#else
std::unique_ptr<HostBackend> offscreen(const HostOptions& o, std::string&) { return makeOffscreenBackend(o); }
std::unique_ptr<HostBackend> desktop(const HostOptions& o, std::string&) { return makeDesktopBackend(o); }
#endif

const RenderHost kTable{
    .interfaceVersion = kRenderHostInterface,
    .makeOffscreen = offscreen,
    .makeDesktop = desktop,
    .makeAudioOutput = makeSdlAudioOutput,
};

}  // namespace

}  // namespace velmora

const velmora::RenderHost* velmora_render_host() { return &velmora::kTable; }
