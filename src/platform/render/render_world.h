// The render module's system (engine.system<RenderWorld>()): the active mesh renderers,
// sprites, lights, particle systems and scene environments (components list themselves while
// enabled on an active object, so nothing inactive is visited), the particle simulation, and
// the ad overlay that the ads SDK fills. It needs no GL and exists in every host.
#pragma once

#include <vector>

#include "platform/render/ad_overlay.h"
#include "platform/render/debug_draw.h"

namespace velmora {

class Engine;
class MeshRenderer;
class SpriteRenderer;
class Light;
class ParticleSystem;
class SceneEnvironment;

class RenderWorld {
public:
    explicit RenderWorld(Engine& engine) : engine_(engine) {}

    void add(MeshRenderer& c);
    void remove(MeshRenderer& c);
    void add(SpriteRenderer& c);
    void remove(SpriteRenderer& c);
    void add(Light& c);
    void remove(Light& c);
    void add(ParticleSystem& c);
    void remove(ParticleSystem& c);
    void add(SceneEnvironment& c);
    void remove(SceneEnvironment& c);

    // Valid until the next enable or disable of a listed component.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    // The directional light the renderer uses (the strongest one), or null.
    Light* mainLight() const;
    // The point lights the renderer uses: at most kMaxPointLights of the enabled ones.
    static constexpr int kMaxPointLights = 8;
    std::vector<Light*> pointLights() const;
    // The first active scene environment, or null.
    SceneEnvironment* environment() const { return environments_.empty() ? nullptr : environments_.front(); }

    // ---- developer markers ----------------------------------------------------------------
    // The host's debug-draw switch: off unless the host was started with --debug-draw.
    bool debugDrawOn() const { return debugDrawOn_; }
    void setDebugDrawOn(bool on) { debugDrawOn_ = on; }
    void addDebugDrawable(const DebugDrawable& d);
    void removeDebugDrawable(const DebugDrawable& d);
    // This frame's marker lines: empty while the switch is off.
    DebugDraw collectDebugLines() const;

    // Steps every active particle system by `dt` scaled seconds.
    void simulateParticles(float dt);

    AdOverlay& adOverlay() { return adOverlay_; }
    const AdOverlay& adOverlay() const { return adOverlay_; }

    Engine& engine() const { return engine_; }

private:
    template <class T>
    static void addTo(std::vector<T*>& list, T& c);
    template <class T>
    static void removeFrom(std::vector<T*>& list, T& c);

    Engine& engine_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<SceneEnvironment*> environments_;
    std::vector<const DebugDrawable*> debugDrawables_;
    bool debugDrawOn_ = false;
    AdOverlay adOverlay_;
};

}  // namespace velmora
