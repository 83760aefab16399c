// The tween system: tweens of scene objects' transforms (local position, local rotation by the
// shortest way or by a relative turn, local scale, jumps to a world point), stepped once per
// frame at FramePhase::Tweens. A tween holds a handle to its target and is dropped, without its
// completion, once the target is destroyed; a tween of an inactive object keeps running.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_data.h"  // storage only; not part of the interface
#include "platform/tween/tween_handle.h"

namespace velmora {

class Engine;
class SceneObject;

// What a tween moves: a scene object given by reference, pointer or Ref (null: nothing).
class TweenTarget {
public:
    TweenTarget(SceneObject& object) : object_(&object) {}
    TweenTarget(SceneObject* object) : object_(object) {}
    TweenTarget(const Ref<SceneObject>& ref) : object_(ref.get()) {}
    SceneObject* get() const { return object_; }

private:
    SceneObject* object_;
};

class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Each starts a tween of `seconds` (per loop) and returns its handle; a missing target or a
    // bad number is reported to the log (a missing target gives a dead handle, a negative or
    // non-finite duration ends at once). The start value is read when the tween starts.

    // Local position to `target`.
    TweenHandle moveLocal(TweenTarget obj, const Vec3& target, float seconds);
    // Local rotation to the Euler angles `degrees` (Z-X-Y, as Transform), the shortest way.
    TweenHandle rotateLocal(TweenTarget obj, const Vec3& degrees, float seconds);
    // A relative turn of `degrees` about the object's own `localAxis`, added to its rotation;
    // not folded, so 360 turns a full circle.
    TweenHandle turnLocal(TweenTarget obj, const Vec3& localAxis, float degrees, float seconds);
    // Local scale to `target`.
    TweenHandle scaleLocal(TweenTarget obj, const Vec3& target, float seconds);
    // `jumps` hops of `height` (world units, along world up) to the world point `target`,
    // landing exactly on it.
    TweenHandle jump(TweenTarget obj, const Vec3& target, float height, int jumps, float seconds);

    // Kills every tween of `obj` (those its completions start are spared); with `complete`
    // each jumps to its end value and runs its completion first. Returns how many.
    int killTweensOf(TweenTarget obj, bool complete = false);
    bool isTweening(TweenTarget obj) const;
    // Live tweens (waiting or running).
    size_t count() const { return liveCount_; }

    // The tween pass: advances every tween by this frame's scaled (or unscaled) time.
    void update();

private:
    friend class TweenHandle;
    using Tween = detail::TweenData;
    struct Slot {
        uint32_t index = 0;       // position in tweens_
        uint32_t generation = 1;  // moves on when the slot is freed
    };

    Tween* start(SceneObject* o, const char* what, float seconds, detail::TweenKind kind);
    TweenHandle handleOf(const Tween& t) { return TweenHandle(this, t.slot, slots_[t.slot].generation); }
    Tween* find(const TweenHandle& h);
    void step(size_t index, float dt);
    void finish(size_t index, float leftover);
    void release(Tween& t);
    void killAt(size_t index, bool complete);
    void compact();
    float frameDelta(bool unscaled) const;

    Engine& engine_;
    std::vector<Tween> tweens_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveCount_ = 0;
    bool hasDead_ = false;
    bool inPass_ = false;
    // While a completion runs in the pass: the seconds of the frame its tween left unused,
    // handed to the tweens it starts.
    float carry_ = 0;
    bool carryUnscaled_ = false;
};

// The engine's tween system (installed on first use if installTween was not called).
TweenSystem& tweens(Engine& engine);

}  // namespace velmora
