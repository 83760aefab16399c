// Internal to the tween module: the record of one tween as the system stores it, contiguous in
// one vector and stepped in place. Game code uses TweenSystem and TweenHandle instead.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace velmora {

class SceneObject;

namespace detail {

enum class TweenKind : uint8_t { MoveLocal, RotateLocal, TurnLocal, ScaleLocal, Jump };

struct TweenData {
    Ref<SceneObject> target;
    std::function<void()> onComplete;
    Owner completionOwner = Owner::permanent();
    // Start and end of the tweened value, read or derived when the tween starts. Vec3 kinds
    // (move, scale, jump) use from/to; rotations use qFrom/qTo; a turn keeps its axis in `to`.
    Vec3 from{0.0f}, to{0.0f};
    Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
    float duration = 0;     // seconds per loop
    float delayLeft = 0;    // seconds still to wait before starting
    float time = 0;         // seconds into the current loop
    float amount = 0;       // turn: degrees; jump: height
    float carry = 0;        // seconds handed on by the completion that started this tween
    float rotAngle = 0;     // rotation: angle between qFrom and qTo (radians), for the slerp
    float rotInvSin = 0;    // rotation: 1 / sin(rotAngle), 0 when the rotations nearly coincide
    float rotCos = 1;       // rotation: cos(rotAngle)
    int loops = 1;          // -1: for ever
    int loopIndex = 0;
    int jumps = 1;
    uint32_t slot = 0;
    uint64_t bornFrame = 0; // frame count when it was started
    TweenKind kind = TweenKind::MoveLocal;
    Ease ease = kDefaultEase;
    LoopMode loopMode = LoopMode::Restart;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    bool carryUnscaled = false;
};

}  // namespace detail
}  // namespace velmora
