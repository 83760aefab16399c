// The stored counter.
#include "sandbox/sandbox_counter.h"

#include "platform/core/engine.h"

namespace velmora {

// Shows a count kept in the preferences under `key`, reading it back whenever the component is
// enabled.
void SandboxCounter::describe(TypeBuilder<SandboxCounter>& t) {
    t.field("key", &SandboxCounter::key)
        .field("count", &SandboxCounter::count)
        .field("label", &SandboxCounter::label)
        .op("AddOne", &SandboxCounter::addOne);
}

void SandboxCounter::onEnable() {
    count = engine().prefs().getInt(key, 0);
    show();
}

void SandboxCounter::addOne() {
    // Starts from the stored value, not the field: with 4 stored, the result is 5 even if `count`
    // still holds 2.
    count = engine().prefs().getInt(key, 0) + 1;
    engine().prefs().setInt(key, count);
    show();
}

void SandboxCounter::show() {
    if (Text* t = label.get()) t->text = "Count: " + std::to_string(count);
}

}  // namespace velmora
