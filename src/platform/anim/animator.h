// The animator component: plays the states of an animator controller on its scene object, one
// state per layer. States change by play(name) or by transitions on bool parameters and clip
// ends; each frame the current states' clips advance, fire their events and set their tracks.
// It also holds the inverse-kinematics goals that components set and read in their onIK hook.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AnimationSystem;
class ColorTarget;

// Which clock drives the animator: the scaled frame time, or the unscaled one (menus that must
// animate while the game is paused at time scale 0).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

enum class IKGoal { LeftHand, RightHand, LeftFoot, RightFoot };

// One limb goal. Weights are 0..1. The animator stores goals and hands them to the onIK hooks;
// there is no skeleton, so nothing is solved: a component reads the goals back and acts on them.
struct IKGoalState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
};

class Animator : public Component {
public:
    static void describe(TypeBuilder<Animator>& t);
    ~Animator() override;

    // ---- fields (scene files) ---------------------------------------------------------------
    AssetRef<AnimatorController> controller;
    float speed = 1;  // factor on the frame time; below 0 counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // When false (the default) the animator starts over each time it is enabled again: bool
    // parameters back to their defaults, every layer in its default state. When true it resumes.
    bool keepStateOnDisable = false;

    // ---- states -------------------------------------------------------------------------------
    // Enters `state` on the first layer that has it, unless it is already playing there (then it
    // keeps running). An unknown name logs one warning and changes nothing.
    void play(const std::string& state);
    // The same on one layer.
    void play(const std::string& state, int layer);
    // Name of the state playing on `layer` ("" without a controller or for a bad layer).
    const std::string& currentStateName(int layer = 0);
    bool isInState(std::string_view state, int layer = 0);
    // Clip passes played in the current state of `layer`: 0 at entry, 1 when a clip has played
    // once (it keeps growing while a loop plays on); 1 for a state with a clip of length 0.
    float normalizedTime(int layer = 0);
    int layerCount();

    // ---- parameters ------------------------------------------------------------------------------
    // Sets a bool parameter; transitions that depend on it are taken at the next advance.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name);

    // ---- inverse kinematics -------------------------------------------------------------------
    void setIKPosition(IKGoal goal, const Vec3& worldPosition) { ik_[index(goal)].position = worldPosition; }
    void setIKRotation(IKGoal goal, const Quat& worldRotation) { ik_[index(goal)].rotation = worldRotation; }
    // Weights are clamped to 0..1.
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKRotationWeight(IKGoal goal, float weight);
    const IKGoalState& ikGoal(IKGoal goal) const { return ik_[index(goal)]; }

    // ---- run by the animation system ------------------------------------------------------------
    // Advances every layer by `seconds` of the animator's clock and sets the tracks.
    void advance(float seconds);
    // Calls onIK(layer) on the enabled components of this object for each IK layer.
    void runIK();
    bool running() const { return running_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;

    struct TrackTarget {
        Ref<SceneObject> object;
        Ref<Component> colorOwner;  // guards `color`: both belong to one component
        ColorTarget* color = nullptr;
    };
    struct LayerRun {
        int state = -1;
        double time = 0;          // state-clock seconds since entry (speeds applied); grows past the length
        double eventCursor = -1;  // events up to here have fired; -1 so that a key at 0 fires
        unsigned serial = 0;      // bumps on every entry, so callers notice a change made by a hook
        bool enterPending = false;  // entered while not running: enter hooks wait for the next advance
        std::vector<TrackTarget> targets;  // per track of the current state
    };

    static size_t index(IKGoal g) { return static_cast<size_t>(g) & 3u; }
    // Binds the controller when it changed (or a restart is due): the state machine starts over.
    void sync();
    void restart();
    const AnimatorState& stateOf(size_t layer) const;
    AnimatorStateInfo info(size_t layer) const;
    void enterState(size_t layer, int state);
    void resolveTargets(size_t layer);
    void stepLayer(size_t layer, float seconds);
    // The first transition that holds, and the state-clock seconds past its exit point.
    const AnimatorTransition* pickTransition(size_t layer, double before, double& leftover) const;
    // Fires the events of the current clip between the cursor and the layer's time.
    void fireEvents(size_t layer);
    void callEvent(const ClipEvent& e, const AnimatorState& s);
    void applyTracks(size_t layer);
    bool layerOk(int layer, const char* what);
    void warnOnce(const std::string& key, const std::string& message);

    std::shared_ptr<AnimatorController> bound_;
    std::vector<LayerRun> layers_;
    std::vector<uint8_t> params_;
    std::array<IKGoalState, 4> ik_{};
    std::vector<std::string> warned_;
    std::string stateName_;  // layer 0's state, for inspection
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;  // index in the system's list while running
    bool running_ = false;
    bool restartPending_ = true;
    bool busy_ = false;  // hooks may be running: a controller change waits for the next advance
};

}  // namespace velmora
