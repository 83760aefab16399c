// Handle slots.
#include "platform/core/handle.h"

namespace velmora {

HandleTable::Handle HandleTable::allocate(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    // A reused slot keeps the generation that release() advanced: after generation 1 is released,
    // the next handle carries 2 and the old one resolves to null.
    slots_[index].ptr = ptr;
    return {this, index, slots_[index].generation};
}

void HandleTable::release(const Handle& h) {
    if (h.table != this || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    // A second release of one handle stops here, so its index is not freed twice.
    if (s.generation != h.generation) return;
    s.ptr = nullptr;
    ++s.generation;
    free_.push_back(h.index);
}

}  // namespace velmora
