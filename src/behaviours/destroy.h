// Destroys its own scene object 2 scaled seconds after it starts, through a scheduled call of its
// operation Dest() (which scenes may also bind to a control).
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Destroy : public Component {
public:
    static constexpr float kDelay = 2.0f;  // scaled seconds

    static void describe(TypeBuilder<Destroy>& t) { t.op("Dest", &Destroy::Dest); }
    void onStart() override;
    // Destroys this component's scene object (at the end of the frame).
    void Dest();
};

}  // namespace velmora
