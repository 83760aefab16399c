// A small world for navigation tests: an engine with the module installed, helpers that place
// floors, walls and agents in code, and a frame loop that can watch every step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/nav/nav_module.h"

namespace velmora::test {

class NavWorld {
public:
    explicit NavWorld(bool install = true, EngineSettings settings = {}) {
        registerNavTypes(registry);
        engine = std::make_unique<Engine>(registry, std::move(settings));
        if (install) installNav(*engine);
    }

    // A walkable box whose top face is at `top` (metres), centred on (x, z).
    SceneObject& floor(float x, float z, float sizeX, float sizeZ, float top = 0, const std::string& name = "Floor") {
        SceneObject& o = engine->world().createObject(name);
        o.transform().setLocalPosition({x, top, z});
        auto* s = o.addComponent<NavSurface>();
        s->center = {0, -0.5f, 0};
        s->size = {sizeX, 1, sizeZ};
        return o;
    }
    // A blocking box standing on y = 0.
    SceneObject& wall(float x, float z, float sizeX, float sizeZ, const std::string& name = "Wall") {
        SceneObject& o = engine->world().createObject(name);
        o.transform().setLocalPosition({x, 0, z});
        auto* b = o.addComponent<NavObstacle>();
        b->center = {0, 1, 0};
        b->size = {sizeX, 2, sizeZ};
        return o;
    }
    NavAgent& agent(const Vec3& at, const std::string& name = "Agent") {
        SceneObject& o = engine->world().createObject(name);
        o.transform().setLocalPosition(at);
        return *o.addComponent<NavAgent>();
    }

    NavigationSystem& nav() { return navigation(*engine); }

    // Runs `frames` frames of 0.02 s, calling `each` after every one.
    void run(int frames, const std::function<void()>& each = {}) {
        for (int i = 0; i < frames; ++i) {
            engine->frame(0.02);
            if (each) each();
        }
    }
    // Runs until `agent` has arrived (at most `limit` frames), calling `each` after every frame.
    void runUntilArrived(NavAgent& agent, int limit = 2000, const std::function<void()>& each = {}) {
        for (int i = 0; i < limit && !agent.arrived(); ++i) {
            engine->frame(0.02);
            if (each) each();
        }
    }

    size_t warnings() const {
        const auto& lines = engine->log().lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [](const LogLine& l) { return l.level == LogLevel::Warning; }));
    }
    std::string lastWarning() const {
        const auto& lines = engine->log().lines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->level == LogLevel::Warning) return it->message;
        return {};
    }

    TypeRegistry registry;
    std::unique_ptr<Engine> engine;
};

inline float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Inside the box [x0, x1] x [z0, z1] on the ground plane.
inline bool insideFootprint(const Vec3& p, float x0, float x1, float z0, float z1) {
    return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1;
}

}  // namespace velmora::test
