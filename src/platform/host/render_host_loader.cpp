// Loading the render module: velmora-render.so beside the binary, or in lib/velmora/ beside its
// folder (an installed layout: bin/velmora, lib/velmora/velmora-render.so, assets/). Loaded once
// and never unloaded: the backends and the sound device it makes run until the process ends.
#include <dlfcn.h>

#include <mutex>

#include "platform/host/host_paths.h"
#include "platform/host/render_host.h"

namespace velmora {

namespace {

constexpr const char* kModuleFile = "velmora-render.so";

struct Loaded {
    const RenderHost* table = nullptr;
    std::string error;
};

Loaded load() {
    const std::string folder = executableFolder();
    if (folder.empty()) return {nullptr, "the render module cannot be found: the binary's folder is unknown"};
    std::string tried;
    for (const std::string& path : {folder + kModuleFile, folder + "../lib/velmora/" + kModuleFile}) {
        // Everything bound now: a module that does not fit this binary fails here, not mid-frame.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            tried += (tried.empty() ? "" : "; ") + (why ? std::string(why) : path);
            continue;
        }
        using Entry = const RenderHost* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(module, "velmora_render_host"));
        const RenderHost* table = entry ? entry() : nullptr;
        if (!table) return {nullptr, "the render module " + path + " has no entry point"};
        if (table->interfaceVersion != kRenderHostInterface)
            return {nullptr, "the render module " + path + " is from another build (interface " +
                                 std::to_string(table->interfaceVersion) + ", this binary needs " +
                                 std::to_string(kRenderHostInterface) + ")"};
        return {table, ""};
    }
    return {nullptr, "cannot load the render module (" + tried + ")"};
}

}  // namespace

const RenderHost* renderHost(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.table) error = loaded.error;
    return loaded.table;
}

}  // namespace velmora
