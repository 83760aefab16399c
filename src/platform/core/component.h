// A component: behaviour attached to a scene object, with an enabled flag and lifecycle hooks
// that the engine calls in the order of docs/frame-order.md. Components start timed routines and
// scheduled calls, which belong to them and end with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace velmora {

class SceneObject;
class Transform;
class Engine;
struct TypeInfo;
class Collider;
struct ControllerHit;

// The hooks a component type overrides; the engine only lists a component for the per-frame
// passes it takes part in.
enum HookBit : uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    kHookEventPass = 1u << 3,
};
constexpr int kHookListCount = 4;

class Component {
public:
    virtual ~Component();

    // ---- lifecycle hooks ------------------------------------------------------------------
    // Once, when the object is first active (at scene load or creation, or later activation).
    virtual void onCreate() {}
    // Each time the component becomes enabled on an active object.
    virtual void onEnable() {}
    // Once, before the component's first physics-step or frame hook.
    virtual void onStart() {}
    // Every physics step (Time::kFixedStep scaled seconds).
    virtual void onPhysicsStep() {}
    // Every frame.
    virtual void onUpdate() {}
    // Every frame, after all frame hooks, routines, scheduled calls and tweens.
    virtual void onLateUpdate() {}
    // The immediate-mode event pass, once per input event and once per frame.
    virtual void onEventPass() {}
    // Each time the component stops being enabled on an active object.
    virtual void onDisable() {}
    // Once, when the component or its object is destroyed (only if onCreate ran).
    virtual void onDestroy() {}
    // Trigger contacts, delivered after the physics step in which they began or ended.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    // A character controller on this object hit something while moving.
    virtual void onControllerHit(const ControllerHit& hit) {}
    // The animator's inverse-kinematics pass for `layer`.
    virtual void onIK(int layer) {}

    // ---- state ----------------------------------------------------------------------------
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }
    Handle handle() const { return handle_; }
    // Marked for destruction at the end of this frame.
    bool destroyQueued() const { return destroyQueued_; }

    template <class T>
    T* getComponent() const;

    // ---- timed routines ---------------------------------------------------------------------
    // Runs `routine` now until its first wait; it then resumes after each wait and stops for
    // good when this component's object is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // ---- scheduled calls --------------------------------------------------------------------
    // Calls this component's registered operation `op` after `delay` scaled seconds.
    void schedule(const std::string& op, float delay);
    // Calls `op` after `delay`, then every `interval` scaled seconds until cancelled.
    void scheduleRepeating(const std::string& op, float delay, float interval);
    void cancelScheduled(const std::string& op);
    void cancelAllScheduled();
    bool isScheduled(const std::string& op) const;

private:
    friend class World;
    friend class RoutineScheduler;
    friend class SceneLoader;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    Handle handle_;
    bool enabled_ = true;
    bool created_ = false;    // onCreate ran
    bool live_ = false;       // onEnable ran and onDisable has not since
    bool started_ = false;    // onStart ran
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int hookSlot_[kHookListCount] = {-1, -1, -1, -1};
    std::vector<RoutineId> routines_;
};

}  // namespace velmora
