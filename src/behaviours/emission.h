// A glow sampled once a second: from 1 s after it starts and every second after (a scheduled
// call of OnEmission, in scaled time), sets "_EmissionColor" of its mesh's first material to a
// shade between green and black picked by the ping-pong of the game clock.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class MeshRenderer;

class Emission : public Component {
public:
    static constexpr float kInterval = 1.0f;  // scaled seconds

    static void describe(TypeBuilder<Emission>& t) { t.op("OnEmission", &Emission::OnEmission); }
    void onStart() override;
    void OnEmission();

private:
    Ref<MeshRenderer> mesh_;
};

}  // namespace velmora
