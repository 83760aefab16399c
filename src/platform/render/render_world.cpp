// The render system's lists and the particle step.
#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sprite_renderer.h"

namespace velmora {

// Keeps unordered lists of raw pointers to enabled components and answers the renderer's questions
// about them. Each component stores its own index in renderSlot_, with -1 for unlisted, which
// makes a repeated add harmless and lets removal find its entry without a search. Nothing here
// owns the components, so they must remove themselves before they die.
template <class T>
void RenderWorld::addTo(std::vector<T*>& list, T& c) {
    if (c.renderSlot_ >= 0) return;
    c.renderSlot_ = static_cast<int>(list.size());
    list.push_back(&c);
}

// Swap with the last, so that removal costs the same however long the list is.
template <class T>
void RenderWorld::removeFrom(std::vector<T*>& list, T& c) {
    const int i = c.renderSlot_;
    // An unlisted component, or one whose slot belongs to another, is left alone.
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != &c) return;
    // Removing A from A, B, C moves C to slot 0 and gives C that index. Order is therefore not
    // kept, and front() of the environments can change.
    list[i] = list.back();
    list[i]->renderSlot_ = i;
    list.pop_back();
    // Has to be last: when c is itself the final entry, the lines above write i back into its
    // slot.
    c.renderSlot_ = -1;
}

void RenderWorld::add(MeshRenderer& c) { addTo(meshes_, c); }
void RenderWorld::remove(MeshRenderer& c) { removeFrom(meshes_, c); }
void RenderWorld::add(SpriteRenderer& c) { addTo(sprites_, c); }
void RenderWorld::remove(SpriteRenderer& c) { removeFrom(sprites_, c); }
void RenderWorld::add(Light& c) { addTo(lights_, c); }
void RenderWorld::remove(Light& c) { removeFrom(lights_, c); }
void RenderWorld::add(ParticleSystem& c) { addTo(particles_, c); }
void RenderWorld::remove(ParticleSystem& c) { removeFrom(particles_, c); }
void RenderWorld::add(SceneEnvironment& c) { addTo(environments_, c); }
void RenderWorld::remove(SceneEnvironment& c) { removeFrom(environments_, c); }

Light* RenderWorld::mainLight() const {
    Light* best = nullptr;
    for (Light* l : lights_)
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

std::vector<Light*> RenderWorld::pointLights() const {
    std::vector<Light*> out;
    for (Light* l : lights_)
        if (l->type == LightType::Point && static_cast<int>(out.size()) < kMaxPointLights) out.push_back(l);
    return out;
}

void RenderWorld::addDebugDrawable(const DebugDrawable& d) {
    // Only the address is kept, so the drawable must stay alive until it is removed.
    if (std::find(debugDrawables_.begin(), debugDrawables_.end(), &d) == debugDrawables_.end()) debugDrawables_.push_back(&d);
}

void RenderWorld::removeDebugDrawable(const DebugDrawable& d) {
    debugDrawables_.erase(std::remove(debugDrawables_.begin(), debugDrawables_.end(), &d), debugDrawables_.end());
}

DebugDraw RenderWorld::collectDebugLines() const {
    DebugDraw draw;
    if (!debugDrawOn_) return draw;
    for (const DebugDrawable* d : debugDrawables_) d->drawDebug(draw);
    return draw;
}

void RenderWorld::simulateParticles(float dt) {
    // Simulation calls no game code, so the list cannot change under the loop.
    for (ParticleSystem* p : particles_) p->simulate(dt);
}

}  // namespace velmora
