// The animator controller asset: bool parameters and layers of states; each state plays a short
// keyframe clip (tracks of child properties, clip events), carries hooks and transitions. Loaded
// from JSON under assets/animators/ (docs/animator.md) and shared, unchanged, by every animator
// that uses it; the playing state of each animator lives in the Animator.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/state_hook.h"
#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

// What a track drives on its target object.
enum class TrackProperty { LocalPosition, LocalEulerAngles, LocalScale, Color, Alpha, Active };
enum class KeyInterpolation { Linear, Step };

// One key: a time in clip seconds and a value packed in a Vec4 (xyz for vectors, rgba for
// colours, x for alpha, x = 0 or 1 for active).
struct TrackKey {
    float time = 0;
    Vec4 value{0};
};

struct AnimationTrack {
    std::string path;  // child of the animator's object by relative path; "" is the object itself
    TrackProperty property = TrackProperty::LocalPosition;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<TrackKey> keys;  // at least one, times non-decreasing

    // The value `time` seconds into the clip; the first key's value before it, the last's after.
    Vec4 sample(float time) const;
};

// A key that calls a registered operation, by name, on the components of the animator's object.
struct ClipEvent {
    float time = 0;  // clip seconds
    std::string op;
    OpArg arg;
};

struct AnimationClip {
    float length = 0;  // seconds; 0 for a state that only holds its keys
    bool loop = false;
    float speed = 1;   // factor on the animator's time, >= 0
    std::vector<AnimationTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time
};

struct TransitionCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    bool equals = true;
};

struct AnimatorTransition {
    int to = 0;  // state index in the same layer
    std::vector<TransitionCondition> conditions;  // all must hold
    bool exitTime = false;  // also wait for the clip to finish (the end of a pass, for loops)
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::shared_ptr<StateHook>> hooks;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    bool ikPass = false;  // the animator calls onIK(layer) on its object's components
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;  // tried before the current state's own

    // Index of the state named `name`, or -1.
    int findState(std::string_view name) const;
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;  // at least one
    bool hasIKPass = false;             // some layer has ikPass

    // Index of the parameter named `name`, or -1.
    int findParameter(std::string_view name) const;
};

}  // namespace velmora
