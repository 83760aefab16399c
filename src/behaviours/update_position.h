// Every frame, puts its object back at its parent's origin (local position zero).
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class UpdatePosition : public Component {
public:
    static void describe(TypeBuilder<UpdatePosition>&) {}
    void onUpdate() override;
};

}  // namespace velmora
