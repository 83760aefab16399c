// The binary's folder from /proc/self/exe and the XDG data folder, made with mkdir as needed.
// The web build keeps its platform layer's folders: the page mounts its stored files there.
#include "platform/host/host_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {

namespace {

constexpr const char* kOrganisation = "quillmarsh";
constexpr const char* kApplication = "velmora";

#ifndef __EMSCRIPTEN__
// Each folder of `path` (ending in '/') made in turn, private to the user; false with `reason`.
bool makeFolders(const std::string& path, std::string& reason) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        const std::string folder = path.substr(0, at);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = "cannot make " + folder + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// The data folder, with a trailing '/': the same one the desktop builds have always used.
std::string dataFolder(std::string& reason) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        reason = "neither XDG_DATA_HOME nor HOME is set";
        return "";
    }
    if (base.back() != '/') base += '/';
    const std::string folder = base + kOrganisation + "/" + kApplication + "/";
    if (!makeFolders(folder, reason)) return "";
    return folder;
}
#endif

}  // namespace

std::string executableFolder() {
#ifdef __EMSCRIPTEN__
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string folder = base;
    SDL_free(base);
    return folder;
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return "";
    return exe.parent_path().string() + "/";
#endif
}

std::string defaultAssetRoot() {
    const std::string base = executableFolder();
    if (!base.empty()) {
        const std::string candidate = base + "../assets";
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return "assets";
}

std::string defaultPrefsPath() {
#ifdef __EMSCRIPTEN__
    char* dir = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!dir) {
        std::fprintf(stderr, "warning: no data folder (%s); preferences are kept in memory only\n", SDL_GetError());
        return ":memory:";
    }
    std::string folder = dir;
    SDL_free(dir);
#else
    std::string reason;
    const std::string folder = dataFolder(reason);
    if (folder.empty()) {
        std::fprintf(stderr, "warning: no data folder (%s); preferences are kept in memory only\n", reason.c_str());
        return ":memory:";
    }
#endif
    return folder + "prefs.sqlite";
}

}  // namespace velmora
