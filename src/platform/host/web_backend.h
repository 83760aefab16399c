// The web host's backend (the emscripten build in a browser page): the page's canvas with a
// WebGL 2 context, sized to the page and its device pixel ratio; touches as the finger; the page
// hidden as the application going to the background; the browser's back as the back key; links
// in a new tab; the preferences store copied to the browser's storage after each write and when
// the page hides. The browser's animation frames drive the run (runInPlatformFrames).
#pragma once

#include <memory>

#include "platform/host/host_backend.h"

namespace velmora {

struct HostOptions;

class Engine;

#ifdef __EMSCRIPTEN__
std::unique_ptr<HostBackend> makeWebBackend(const HostOptions& options);
// The engine of the page's run once started; null before and after it.
Engine* webEngine();
#endif

}  // namespace velmora
