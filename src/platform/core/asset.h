// Assets shared by scenes and components: textures, materials, sounds, animator controllers,
// template objects. An AssetRef is a shared reference to one loaded asset, named by its path.
#pragma once

#include <memory>
#include <string>

namespace velmora {

class Asset {
public:
    virtual ~Asset() = default;
    // Path under the asset root ("textures/box.png"), or a name for built-in and generated assets.
    std::string path;
};

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    const std::shared_ptr<T>& shared() const { return ptr_; }
    bool operator==(const AssetRef& o) const { return ptr_ == o.ptr_; }

private:
    std::shared_ptr<T> ptr_;
};

}  // namespace velmora
