// Loads and caches assets by path under the asset root. Files are read through the one file
// reader (platform/core/file_read.h), which a phone build points at its package. Each asset type has a loader,
// added by the module that owns the type (textures by render, clips by audio, ...).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/core/asset.h"
#include "platform/core/value_type.h"

namespace velmora {

class Log;

// A template object: a stored scene object tree (JSON) that can be instantiated.
class Prefab : public Asset {
public:
    Json root;         // the object description
    std::string file;  // for error messages
};

class AssetStore {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path, AssetStore& store, std::string& error)>;

    AssetStore(std::string root, Log& log);

    const std::string& root() const { return root_; }
    // The whole file at `relativePath` under the root; nullopt with `error` set when unreadable.
    std::optional<std::string> readText(const std::string& relativePath, std::string& error) const;
    // Deepest nesting of arrays and objects a JSON file may have (docs/scene-format.md).
    static constexpr int kMaxJsonDepth = 512;
    // Parses a JSON file under the root; throws SceneError (file, pointer "", reason) when it cannot.
    Json readJson(const std::string& relativePath) const;
    // The same for a file's text already read (`relativePath` names it in errors).
    static Json parseJson(const std::string& relativePath, const std::string& text);

    template <class T>
    void addLoader(std::function<std::shared_ptr<T>(const std::string& path, AssetStore& store, std::string& error)> fn) {
        loaders_[std::type_index(typeid(T))] = [fn](const std::string& p, AssetStore& s, std::string& e) -> std::shared_ptr<Asset> {
            return fn(p, s, e);
        };
    }
    // The asset of type `type` at `path`, loaded once; null with `error` set when it cannot be had.
    std::shared_ptr<Asset> load(std::type_index type, const std::string& path, std::string& error);
    template <class T>
    std::shared_ptr<T> load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<T>(load(std::type_index(typeid(T)), path, error));
    }
    // Registers an asset made in code (built-in meshes, generated sounds) under a name.
    void put(std::type_index type, const std::string& name, std::shared_ptr<Asset> asset);
    template <class T>
    void put(const std::string& name, std::shared_ptr<T> asset) {
        asset->path = name;
        put(std::type_index(typeid(T)), name, std::move(asset));
    }

private:
    std::string root_;
    Log& log_;
    std::map<std::type_index, Loader> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

// Rejects paths that leave the asset root ("..", absolute paths, backslashes).
bool isSafeAssetPath(const std::string& path);
// The whole file at `relativePath` under `root` (what AssetStore::readText reads), for assets that
// read their file again later without holding on to the store.
std::optional<std::string> readAssetFile(const std::string& root, const std::string& relativePath, std::string& error);

}  // namespace velmora
