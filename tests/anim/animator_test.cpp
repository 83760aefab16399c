// The animator: playing states by name, parameter and clip-end transitions, state hooks, track
// values, clip events, the IK pass, disabled and paused animators, and unknown names. Frames are
// stepped by hand; the example controllers come from assets/animators/ through the real loader.
#include "anim_test_support.h"

#include "platform/core/scene_loader.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

// Two layers; hooks only on layer 1 so that the reported layer index is checked.
const char* kHooked = R"({
  "layers": [
    {"name": "Base", "states": [{"name": "Still"}]},
    {"name": "Upper", "defaultState": "Idle", "states": [
      {"name": "Idle", "hooks": [{"type": "RecordingHook", "fields": {"tag": "a"}}]},
      {"name": "Wave", "clip": {"length": 0.5},
       "transitions": [{"to": "Idle", "exitTime": true}],
       "hooks": [{"type": "RecordingHook", "fields": {"tag": "b"}}]}
    ]}
  ]
})";

TEST_F(AnimTest, PlayByNameEntersTheStateAndTheSameStateKeepsRunning) {
    // Built through the scene loader, as a scene file would: the controller is a field.
    SceneLoader loader(*engine);
    auto roots = loader.buildScene("test", Json::parse(R"({"objects": [{"name": "Fading", "components": [
        {"type": "Tint"},
        {"type": "Animator", "fields": {"controller": "animators/FadeInOut.json"}}]}]})"));
    engine->world().bringSceneToLife(std::move(roots), engine->world().activeScene());
    SceneObject* o = engine->world().findByPath("/Fading");
    auto* anim = o->getComponent<Animator>();
    auto* tint = o->getComponent<Tint>();

    EXPECT_EQ(anim->currentStateName(), "Hidden");
    anim->play("FadeIn");
    EXPECT_TRUE(anim->isInState("FadeIn"));
    engine->frame(0.125);
    // The FadeIn clip lasts 0.5 s, so a frame of 0.125 s is a quarter of it, and alpha rises from
    // 0 to 1 in step with that time.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.25f);

    anim->play("FadeIn");  // already playing: no restart
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    engine->frame(0.125);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.5f);

    anim->play("Hidden");
    engine->frame(0.125);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);
}

TEST_F(AnimTest, BoolParameterStartsTheFadeAndClipEndsChainItBack) {
    Animator* anim = animated<Tint>("Fading", asset("animators/FadeInOut.json"));
    auto* tint = anim->getComponent<Tint>();
    frames(3, 0.2);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(tint->color.a, 0.0f);

    anim->setBool("IsFade", true);
    // Per frame of 0.2 s: state and alpha. The fade-in ends 0.1 s into the fourth frame, and
    // that 0.1 s is already spent in the fade-out; entering it resets IsFade (SetBoolOnEnter).
    struct Step {
        const char* state;
        float alpha;
        bool isFade;
    };
    // Frame 1 only takes the transition, so FadeIn starts at time 0. Frames 2 and 3 reach 0.2 /
    // 0.5 = 0.4 and then 0.8. Frame 4 leaves 0.1 s for FadeOut, giving 1 - 0.1 / 0.5 = 0.8, and
    // frame 5 gives 0.4. Frame 6 ends the fade-out in Hidden, and frame 7 stays there because
    // IsFade was reset.
    const Step steps[] = {
        {"FadeIn", 0.0f, true}, {"FadeIn", 0.4f, true},  {"FadeIn", 0.8f, true},  {"FadeOut", 0.8f, false},
        {"FadeOut", 0.4f, false}, {"Hidden", 0.0f, false}, {"Hidden", 0.0f, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        engine->frame(0.2);
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(anim->currentStateName(), steps[i].state);
        EXPECT_NEAR(tint->color.a, steps[i].alpha, 1e-4);
        EXPECT_EQ(anim->getBool("IsFade"), steps[i].isFade);
    }
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(AnimTest, AnyStateTransitionLeavesEveryStateButDoesNotReenterItsTarget) {
    auto c = controller("animators/Hurt.json", R"({"parameters": [{"name": "Hurt"}], "layers": [{"states": [
        {"name": "Walk", "clip": {"length": 1, "loop": true}},
        {"name": "Run", "clip": {"length": 1, "loop": true}},
        {"name": "Hit", "clip": {"length": 1, "loop": true}, "hooks": [{"type": "RecordingHook"}]}],
      "anyState": [{"to": "Hit", "conditions": [{"parameter": "Hurt", "equals": true}]}]}]})");
    Animator* anim = animated("Knight", c);
    anim->play("Run");
    anim->setBool("Hurt", true);
    // Hurt stays true throughout. The first frame enters Hit at time 0 and the next two bring it
    // to 0.5; entering it again in each frame would hold it at 0 and add journal lines.
    frames(3, 0.25);
    EXPECT_EQ(anim->currentStateName(), "Hit");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f) << "Hit was entered once and then kept playing";
    EXPECT_EQ(RecordingHook::journal.size(), 1u);
}

TEST_F(AnimTest, StateHooksFireOnEntryAndExitWithTheStateAndLayer) {
    Animator* anim = animated("Dragon", controller("animators/Hooked.json", kHooked));
    engine->frame(0.1);
    EXPECT_THAT(RecordingHook::journal, ElementsAre("enter Idle 1 a"));

    anim->play("Wave");
    // The repeated call finds Wave already current, so it causes neither an exit nor a second
    // entry. Both calls act at once, without a frame, and Idle's exit hook runs before Wave's
    // entry hook.
    anim->play("Wave");
    EXPECT_THAT(RecordingHook::journal, ElementsAre("enter Idle 1 a", "exit Idle 1 a", "enter Wave 1 b"));
    // play() was given no layer: the state was found on layer 1, and layer 0 kept its own.
    EXPECT_EQ(anim->currentStateName(1), "Wave");
    EXPECT_EQ(anim->currentStateName(0), "Still");

    frames(3, 0.2);  // Wave's 0.5 s clip ends, exit time leads back to Idle
    EXPECT_THAT(RecordingHook::journal,
                ElementsAre("enter Idle 1 a", "exit Idle 1 a", "enter Wave 1 b", "exit Wave 1 b", "enter Idle 1 a"));

    // A disabled animator fires no hooks; enabled again, it starts over in its default states.
    RecordingHook::journal.clear();
    anim->setEnabled(false);
    // A play on a disabled animator leaves nothing behind: once enabled, it enters Idle and not
    // Wave.
    anim->play("Wave");
    frames(2, 0.2);
    EXPECT_TRUE(RecordingHook::journal.empty());
    anim->setEnabled(true);
    engine->frame(0.1);
    EXPECT_THAT(RecordingHook::journal, ElementsAre("enter Idle 1 a"));
}

TEST_F(AnimTest, TracksSetChildPropertiesAndColourAtClipTimes) {
    auto c = controller("animators/Tracks.json", R"({"layers": [{"states": [{"name": "Move", "clip": {
        "length": 1, "tracks": [
          {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, -4]}]},
          {"path": "", "property": "color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 1, "value": [0, 0, 1, 1]}]},
          {"path": "Arm", "property": "localScale", "interpolation": "step",
           "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]},
          {"path": "Arm/Light", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.75, "value": true}]}
        ]}}]}]})");
    // Track paths are relative to the animator's object: the empty path is Robot itself and
    // Arm/Light its grandchild. The object names here must match those paths.
    SceneObject& root = engine->world().createObject("Robot");
    SceneObject& arm = engine->world().createObject("Arm", &root);
    SceneObject& light = engine->world().createObject("Light", &arm);
    auto* tint = root.addComponent<Tint>();
    root.addComponent<Animator>()->controller = c;

    struct Expect {
        float positionX, blue, scale;
        bool lightOn;
    };
    // After each frame of 0.25 s; the last frame is past the clip's end, which holds.
    const Expect at[] = {{0.5f, 0.25f, 1, false}, {1.0f, 0.5f, 2, false}, {1.5f, 0.75f, 2, true},
                         {2.0f, 1.0f, 2, true},  {2.0f, 1.0f, 2, true}};
    // In the second frame, at 0.5 s, the stepped scale is already 2: a key counts from its own
    // time on. The light likewise comes on in the third frame, at 0.75 s.
    for (size_t i = 0; i < std::size(at); ++i) {
        engine->frame(0.25);
        SCOPED_TRACE("t = " + std::to_string(0.25 * (i + 1)));
        EXPECT_FLOAT_EQ(arm.transform().localPosition().x, at[i].positionX);
        // z runs to -4 while x runs to 2, so it is -2 times x throughout; red falls as blue rises.
        // The table therefore needs only one value of each pair.
        EXPECT_FLOAT_EQ(arm.transform().localPosition().z, -2 * at[i].positionX);
        EXPECT_FLOAT_EQ(tint->color.b, at[i].blue);
        EXPECT_FLOAT_EQ(tint->color.r, 1 - at[i].blue);
        EXPECT_FLOAT_EQ(arm.transform().localScale().y, at[i].scale);
        EXPECT_EQ(light.activeSelf(), at[i].lightOn);
    }
}

TEST_F(AnimTest, ClipEventsCallOperationsOnTheObjectsComponents) {
    // The events are not listed in order of time, yet they fire in it: OnBeat at 0, OnHit at 0.5,
    // Missing at 0.75.
    auto c = controller("animators/Beat.json", R"({"layers": [{"states": [{"name": "Beat", "clip": {
        "length": 1, "loop": true, "events": [
          {"time": 0.5, "op": "OnHit", "arg": 7}, {"time": 0, "op": "OnBeat"}, {"time": 0.75, "op": "Missing"}
        ]}}]}]})");
    Animator* anim = animated<EventSink>("Drum", c);
    auto* sink = anim->getComponent<EventSink>();
    frames(4, 0.3);  // up to 1.2 s: the key at 0 fires on entry and again when the loop comes round
    EXPECT_THAT(sink->calls, ElementsAre("Beat", "Hit 7", "Beat"));
    // The clip is now at 2.4 s, so Missing has come due at 0.75 and again at 1.75, with one
    // warning for the two.
    frames(4, 0.3);
    EXPECT_EQ(warnings("\"Missing\""), 1u) << "a clip event with no receiver is reported once per animator";

    // A disabled receiver gets nothing.
    sink->calls.clear();
    sink->setEnabled(false);
    // From 2.4 s to 3.6 s the clip passes OnHit at 2.5 and OnBeat at 3, so both would be recorded
    // if the sink were still called.
    frames(4, 0.3);
    EXPECT_TRUE(sink->calls.empty());
}

// Reads the goals in its IK hook, as a limb controller does, and sets one there.
struct IKReader : Component {
    std::vector<int> layers;
    IKGoalState rightHand;
    void onIK(int layer) override {
        auto* anim = getComponent<Animator>();
        layers.push_back(layer);
        rightHand = anim->ikGoal(IKGoal::RightHand);
        anim->setIKPositionWeight(IKGoal::LeftFoot, 3.0f);
    }
};

TEST_F(AnimTest, IKPassCallsOnIKForIKLayersWithTheGoals) {
    auto c = controller("animators/Rig.json", R"({"layers": [
        {"name": "Body", "states": [{"name": "Stand"}]},
        {"name": "Hands", "ikPass": true, "states": [{"name": "Hold"}]}]})");
    Animator* anim = animated<IKReader>("Rig", c);
    auto* reader = anim->getComponent<IKReader>();
    anim->setIKPosition(IKGoal::RightHand, {1, 2, 3});
    anim->setIKPositionWeight(IKGoal::RightHand, 0.5f);
    engine->frame(0.1);
    // Only Hands asks for the IK pass, so one frame gives one call, with index 1; Body, at index
    // 0, gives none.
    EXPECT_THAT(reader->layers, ElementsAre(1));
    EXPECT_EQ(reader->rightHand.position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(reader->rightHand.positionWeight, 0.5f);
    EXPECT_FLOAT_EQ(anim->ikGoal(IKGoal::LeftFoot).positionWeight, 1.0f) << "weights are clamped to 0..1";

    // Not running: no IK pass.
    anim->object().setActive(false);
    engine->frame(0.1);
    EXPECT_THAT(reader->layers, ElementsAre(1));
}

TEST_F(AnimTest, StoppedAnimatorNeitherAdvancesNorWrites) {
    struct Case {
        const char* how;
        bool keepState;
        float afterResume;  // normalized time one 0.25 s frame after running again
    };
    // Without kept state the clip starts again at 0, so one frame of 0.25 s gives 0.25; with it
    // the clip goes on from 0.5 to 0.75.
    const Case cases[] = {{"component disabled", false, 0.25f}, {"object deactivated", false, 0.25f},
                          {"component disabled, state kept", true, 0.75f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        Animator* anim = animated("Button", asset("animators/Pulse.json"));
        anim->keepStateOnDisable = k.keepState;
        frames(2, 0.25);
        EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
        EXPECT_NEAR(anim->transform().localScale().x, 1.1f, 1e-5);
        // The text of `how` chooses the way of stopping, and other words go through setEnabled, so
        // rewording the second row would change what it tests.
        const bool viaObject = std::string(k.how) == "object deactivated";
        if (viaObject) anim->object().setActive(false);
        else anim->setEnabled(false);
        // A scale far from the 1.1 that Pulse last wrote: if it is still there after three frames,
        // the animator has written nothing.
        anim->transform().setLocalScale({3, 3, 3});
        frames(3, 0.25);
        // The old time can still be read while stopped, even where it is not kept: the restart
        // shows only once the animator runs again.
        EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
        EXPECT_EQ(anim->transform().localScale(), Vec3(3, 3, 3));
        EXPECT_EQ(animation(*engine).runningCount(), 0u);
        if (viaObject) anim->object().setActive(true);
        else anim->setEnabled(true);
        engine->frame(0.25);
        EXPECT_FLOAT_EQ(anim->normalizedTime(), k.afterResume);
        // An animator left from this round would still be running in the next one and break its
        // runningCount check. The frame that follows has zero length, so it adds no clip time.
        engine->world().destroy(anim->object());
        engine->frame(0);
    }
}

TEST_F(AnimTest, UnscaledModeAnimatesAtTimeScaleZero) {
    Animator* paused = animated("Game", asset("animators/Pulse.json"));
    // Both objects play the same controller, so the update mode is what tells them apart: scaled
    // time stands still, while unscaled time covers 2 * 0.125 s of a 1 s clip.
    Animator* menu = animated("Menu", asset("animators/Pulse.json"));
    menu->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine->time().setTimeScale(0);
    frames(2, 0.125);
    EXPECT_FLOAT_EQ(paused->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(menu->normalizedTime(), 0.25f);
    EXPECT_NEAR(menu->transform().localScale().x, 1.05f, 1e-5);
}

TEST_F(AnimTest, UnknownNamesWarnOnceAndChangeNothing) {
    Animator* anim = animated<Tint>("Fading", asset("animators/FadeInOut.json"));
    anim->play("FadeIn");
    engine->frame(0.125);
    const size_t before = warnings();

    anim->play("FadeInn");
    EXPECT_EQ(warnings(), before + 1);
    // Here the state name is good but the layer is not, and that alone earns a warning.
    anim->play("FadeIn", 3);
    EXPECT_EQ(warnings(), before + 2);
    anim->setBool("IsFaded", true);
    EXPECT_EQ(warnings(), before + 3);
    // The failed set did not create the parameter: reading it back gives false and a warning of
    // its own.
    EXPECT_FALSE(anim->getBool("IsFaded"));
    EXPECT_EQ(warnings(), before + 4);
    EXPECT_EQ(warnings("\"FadeInn\""), 1u);
    // This counts over the whole log, so it also requires that no warning before the bad names
    // mentioned this controller.
    EXPECT_EQ(warnings("animators/FadeInOut.json"), 4u) << "warnings name the controller";

    EXPECT_EQ(anim->currentStateName(), "FadeIn");
    // No frame has run since the first, so 0.125 / 0.5 = 0.25 shows that the failed plays neither
    // restarted nor moved the clip.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
    EXPECT_FALSE(anim->getBool("IsFade"));
}

}  // namespace
}  // namespace velmora::test
