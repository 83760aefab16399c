// Handles with a generation: a Ref to a scene object or component reads as null once its target
// has been destroyed, so nothing holds a dangling pointer across frames.
#pragma once

#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace velmora {

class SceneObject;
class Component;

// Slots for live scene objects and components. A released slot's generation moves on, so old
// handles to it stop resolving.
class HandleTable {
public:
    struct Handle {
        const HandleTable* table = nullptr;
        uint32_t index = 0;
        uint32_t generation = 0;
        void* resolve() const {
            if (!table || index >= table->slots_.size()) return nullptr;
            const Slot& s = table->slots_[index];
            return s.generation == generation ? s.ptr : nullptr;
        }
        bool operator==(const Handle& o) const {
            return table == o.table && index == o.index && generation == o.generation;
        }
    };

    Handle allocate(void* ptr);
    void release(const Handle& h);

private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

using Handle = HandleTable::Handle;

// A reference to a scene object (T = SceneObject) or a component (T derived from Component).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = target->handle();
    }

    T* get() const {
        void* p = handle_.resolve();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return static_cast<SceneObject*>(p);
        } else {
            // Component slots store the Component base pointer.
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace velmora
