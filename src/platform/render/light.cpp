// Lights.
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

// Registers a light's editable fields and keeps the light listed in the engine's RenderWorld from
// onEnable to onDisable; when the engine has no such system, both calls do nothing.
void Light::describe(TypeBuilder<Light>& t) {
     t.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

Vec3 Light::direction() const { return glm::normalize(object().transform().forward()); }

void Light::onEnable() {
    if (auto* w = engine().system<RenderWorld>()) w->add(*this);
}

void Light::onDisable() {
    if (auto* w = engine().system<RenderWorld>()) w->remove(*this);
}

}  // namespace velmora
