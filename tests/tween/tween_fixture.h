// A headless engine with the tween module installed, stepped by hand, and helpers to compare
// rotations (q and -q are the same rotation).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/tween/tween_module.h"
#include "platform/tween/tween_system.h"

namespace velmora::test {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        registerTweenTypes(registry_);
        engine_ = std::make_unique<Engine>(registry_);
        installTween(*engine_);
    }

    Engine& engine() { return *engine_; }
    TweenSystem& tw() { return tweens(*engine_); }
    SceneObject& make(const char* name, SceneObject* parent = nullptr) { return engine_->world().createObject(name, parent); }
    void run(int frames, double dt) {
        for (int i = 0; i < frames; ++i) engine_->frame(dt);
    }

private:
    TypeRegistry registry_;
    std::unique_ptr<Engine> engine_;
};

// Angle in degrees between two rotations.
inline float angleBetween(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation stays precise near 0, where acos of a dot product does not.
    const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)));
}

}  // namespace velmora::test
