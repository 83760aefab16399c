// The sampled glow.
#include "behaviours/emission.h"

#include "behaviours/interpolation.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace velmora {

// Looks up the mesh once, then lets a repeating call of OnEmission recolour it.
void Emission::onStart() {
    mesh_ = getComponent<MeshRenderer>();
    scheduleRepeating("OnEmission", kInterval, kInterval);
}

void Emission::OnEmission() {
    MeshRenderer* m = mesh_.get();
    if (!m || m->materials.empty()) return;
    // The ping-pong repeats every 2 s, so calls one second apart alternate between p and 1 - p:
    // 0.75 at clock 3.25, then 0.25 at 4.25.
    const float p = interp::pingPong(static_cast<float>(engine().time().time()), 1.0f);
    m->instanceMaterial().setColor("_EmissionColor", interp::lerp(interp::kGreen, interp::kBlack, p));
}

}  // namespace velmora
