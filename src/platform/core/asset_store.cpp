// Asset loading: safe relative paths under the root, typed loaders and the cache.
#include "platform/core/asset_store.h"

#include "platform/core/json_text.h"

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace velmora {

namespace {

// The offset of the first bracket that opens level `limit` + 1, or npos. Parsing is not
// recursive, but copying and destroying a document are: a file must not be deep enough to
// exhaust the stack there.
size_t deeperThan(const std::string& text, int limit) {
    // Counts open brackets outside strings. With a limit of 2, "[[[" returns 2, the offset of the
    // third bracket.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and expose the
            // brackets after it to the count.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

bool isSafeAssetPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        // Compares the whole segment, so "a/../b" is refused while "a/..b" and "a..b/c" pass.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

AssetStore::AssetStore(std::string root, Log& log) : root_(std::move(root)), log_(log) {
    // Prefabs need nothing but JSON, so their loader is added here and is present in every store.
    addLoader<Prefab>([](const std::string& path, AssetStore& store, std::string& error) -> std::shared_ptr<Prefab> {
        try {
            auto p = std::make_shared<Prefab>();
            p->root = store.readJson(path);
            p->file = path;
            if (!p->root.is_object()) {
                error = path + ": /: expected an object";
                return nullptr;
            }
            // The catch below turns the SceneError that readJson throws into the null-and-message
            // result that load() expects from a loader, so a bad file does not throw out of
            // load().
            return p;
        } catch (const SceneError& e) {
            error = e.what();
            return nullptr;
        }
    });
}

std::optional<std::string> AssetStore::readText(const std::string& rel, std::string& error) const {
    return readAssetFile(root_, rel, error);
}

std::optional<std::string> readAssetFile(const std::string& root, const std::string& rel, std::string& error) {
    // The check comes before the root is joined on, because it judges the relative path alone; a
    // full path could rightly start with a slash.
    if (!isSafeAssetPath(rel)) {
        error = "\"" + rel + "\" is not a path inside the asset folder";
        return std::nullopt;
    }
    const std::string full = root + "/" + rel;
    std::string out, reason;
    if (!readWholeFile(full, out, reason)) {
        error = "cannot open " + full + ": " + reason;
        return std::nullopt;
    }
    return out;
}

Json AssetStore::readJson(const std::string& rel) const {
    std::string error;
    auto text = readText(rel, error);
    // The pointer is empty because the failure concerns the file as a whole, not a place inside
    // the document.
    if (!text) throw SceneError(rel, "", error);
    return parseJson(rel, *text);
}

Json AssetStore::parseJson(const std::string& rel, const std::string& text) {
    // Scans the raw text before any document is built, since a Json value that is too deep would
    // already be a danger when destroyed.
    if (const size_t at = deeperThan(text, AssetStore::kMaxJsonDepth); at != std::string::npos)
        throw SceneError(rel, "", "arrays and objects nested more than " + std::to_string(kMaxJsonDepth) +
                                      " deep at byte " + std::to_string(at));
    try {
        return parseJsonText(text);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers too large for a double (out_of_range).
        throw SceneError(rel, "", std::string("not valid JSON: ") + e.what());
    }
}

std::shared_ptr<Asset> AssetStore::load(std::type_index type, const std::string& path, std::string& error) {
    auto key = std::make_pair(type, path);
    // The key holds the type as well as the path, which is what lets the typed load() cast without
    // a check. Looking here before the loaders also finds assets registered with put() whose type
    // has no loader.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        error = "no loader for assets of this kind (\"" + path + "\")";
        return nullptr;
    }
    auto asset = loader->second(path, *this, error);
    // A failure is not cached, so the next request for the same path runs the loader again.
    if (!asset) return nullptr;
    asset->path = path;
    cache_[key] = asset;
    return asset;
}

void AssetStore::put(std::type_index type, const std::string& name, std::shared_ptr<Asset> asset) {
    // Replaces an earlier entry of the same type and name; holders of the old asset keep it
    // through their own shared pointers. The path is not set here: the typed put() does that
    // first.
    cache_[std::make_pair(type, name)] = std::move(asset);
}

}  // namespace velmora
