// Mesh renderers: materials, instance copies, bounds.
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

// Keeps a renderer's private material apart from the shared ones and lists the component with
// RenderWorld while it is enabled. Writing an animated colour goes through instanceMaterial(),
// which puts a copy in slot 0 and remembers it in instance_; reading the colour makes no copy.
void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh).field("materials", &MeshRenderer::materials).field("castShadow", &MeshRenderer::castShadow);
}

// Compares pointers because slot 0 can be reassigned from outside; the old copy then no longer
// counts, and the next instanceMaterial() clones the new material.
bool MeshRenderer::hasInstanceMaterial() const { return instance_ && !materials.empty() && materials[0].get() == instance_.get(); }

Material& MeshRenderer::instanceMaterial() {
    if (hasInstanceMaterial()) return *instance_;
    if (materials.empty()) {
        instance_ = std::make_shared<Material>();
        instance_->path = "(instance)";
        materials.emplace_back(instance_);
    } else {
        instance_ = materials[0] ? materials[0]->clone() : std::make_shared<Material>();
        // Must come before the assignment below, which fills the slot this test looks at.
        if (!materials[0]) instance_->path = "(instance)";
        materials[0] = AssetRef<Material>(instance_);
    }
    return *instance_;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    return mesh->bounds().transformed(object().transform().localToWorld());
}

Color MeshRenderer::animatedColor() const {
    const Material* m = material();
    return m ? m->color : Color{};
}

void MeshRenderer::setAnimatedColor(const Color& c) { instanceMaterial().color = c; }

void MeshRenderer::onEnable() {
    if (auto* w = engine().system<RenderWorld>()) w->add(*this);
}

void MeshRenderer::onDisable() {
    if (auto* w = engine().system<RenderWorld>()) w->remove(*this);
}

}  // namespace velmora
