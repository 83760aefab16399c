// The scrolling texture.
#include "behaviours/offset_material.h"

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace velmora {

// Looks up the mesh once and scrolls it from the physics step, so the pace does not depend on the
// frame rate.
void OffsetMaterial::onStart() { mesh_ = getComponent<MeshRenderer>(); }

void OffsetMaterial::onPhysicsStep() {
    // Advances even without a mesh or material. One full texture width takes 4000 steps.
    ofset += kStep;
    MeshRenderer* m = mesh_.get();
    if (!m || m->materials.empty()) return;
    m->instanceMaterial().textureOffset = {ofset, 0};
}

}  // namespace velmora
