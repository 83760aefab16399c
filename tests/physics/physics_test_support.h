// Shared set-up for the physics tests: an engine with physics installed, helpers that make
// objects with colliders, and a component that records the contact hooks it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace velmora::test {

// Records "enter:<other object>" / "exit:<other object>" with the physics step it came in.
struct ContactLog : Component {
    std::vector<std::string>* out = nullptr;
    std::function<void(Collider&, bool)> react;  // runs inside the hook
    void onTriggerEnter(Collider& other) override { record("enter", other, true); }
    void onTriggerExit(Collider& other) override { record("exit", other, false); }
    void record(const char* what, Collider& other, bool enter) {
        if (out) out->push_back(object().name() + " " + what + ":" + other.object().name());
        if (react) react(other, enter);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine_(makeRegistry()) { installPhysics(engine_); }
    // Hooks that capture a test's locals must not outlive it.
    void TearDown() override {
        for (ContactLog* c : allLogs()) {
            c->react = nullptr;
            c->out = nullptr;
        }
    }
    std::vector<ContactLog*> allLogs() {
        std::vector<ContactLog*> out;
        engine_.world().forEachObject([&](SceneObject& o) {
            for (ContactLog* c : o.getComponents<ContactLog>()) out.push_back(c);
            return true;
        });
        return out;
    }

    static TypeRegistry& makeRegistry() {
        static TypeRegistry reg;
        registerPhysicsTypes(reg);
        return reg;
    }

    Engine& engine() { return engine_; }
    PhysicsSystem& phys() { return physics(engine_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_.frame(Time::kFixedStep);
    }

    SceneObject& make(const std::string& name, const Vec3& pos, SceneObject* parent = nullptr) {
        SceneObject& o = engine_.world().createObject(name, parent);
        o.transform().setLocalPosition(pos);
        return o;
    }
    BoxCollider& box(SceneObject& o, const Vec3& size, bool trigger = false) {
        auto* c = o.addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        c->refresh();
        return *c;
    }
    SphereCollider& sphere(SceneObject& o, float radius, bool trigger = false) {
        auto* c = o.addComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        c->refresh();
        return *c;
    }
    Rigidbody& body(SceneObject& o, bool kinematic = false) {
        auto* rb = o.addComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->refresh();
        return *rb;
    }

    // Declared before the engine: hooks still run while the engine is torn down.
    std::vector<std::string> log_;
    Engine engine_;
};

}  // namespace velmora::test
