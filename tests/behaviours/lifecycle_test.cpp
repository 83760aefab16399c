// Timed lifecycle behaviours: each delay counts scaled time from the component's start, stands
// still at a time scale of 0, and dies with its object.
#include <gmock/gmock.h>

#include <cmath>

#include "behaviours/auto_destroy.h"
#include "behaviours/auto_sound_play.h"
#include "behaviours/auto_time_scale.h"
#include "behaviours/destroy.h"
#include "behaviours/invoke.h"
#include "behaviours/set_active_status.h"
#include "behaviours_fixture.h"
#include "platform/audio/audio_source.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Times are those of the frames' ends (t of frame n is n × kDt); a delay may end a frame late
// as the scaled clock sums its steps.
MATCHER_P(Near, want, "") { return std::fabs(arg - want) < 0.031; }

}  // namespace

TEST_F(BehavioursTest, SelfDestroyingObjectsGoAfterTheirDelayAndNotWhileFrozen) {
    struct Case { const char* name; double delay; bool frozenFirst; };
    for (const Case& c : {Case{"AutoDestroy", 3.0, false}, Case{"Destroy", 2.0, false}, Case{"AutoDestroy", 3.0, true},
                          Case{"Destroy", 2.0, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.frozenFirst ? " frozen" : ""));
        engine.time().setTimeScale(1);
        SceneObject& o = make(c.name);
        if (std::string(c.name) == "AutoDestroy") o.addComponent<AutoDestroy>();
        else o.addComponent<Destroy>();
        const std::string path = o.path();
        step();  // starts
        if (c.frozenFirst) {
            engine.time().setTimeScale(0);
            run(10);
            EXPECT_TRUE(alive(path));
            engine.time().setTimeScale(1);
        }
        run(c.delay - 2 * kDt);
        EXPECT_TRUE(alive(path));
        run(3 * kDt);
        EXPECT_FALSE(alive(path));
    }
}

TEST_F(BehavioursTest, AutoSoundPlayPlaysTheSecondClipFiveSecondsAfterTheFirst) {
    SceneObject& player = make("Player");
    auto* a = make("A", &player).addComponent<AudioSource>();
    auto* b = make("B", &player).addComponent<AudioSource>();
    auto* sounds = player.addComponent<AutoSoundPlay>();
    // The two sources are private fields that the scene sets.
    field<Ref<AudioSource>>(*sounds, "Clip1") = a;
    field<Ref<AudioSource>>(*sounds, "clip2") = b;
    run(6);
    EXPECT_THAT(playTimes("/Player/A"), ::testing::ElementsAre(Near(kDt)));
    EXPECT_THAT(playTimes("/Player/B"), ::testing::ElementsAre(Near(5 + 2 * kDt)));

    // Destroyed within the five seconds: the second clip never plays.
    events.clear();
    SceneObject& early = make("Early");
    auto* c = make("C", &early).addComponent<AudioSource>();
    auto* d = make("D", &early).addComponent<AudioSource>();
    auto* s2 = early.addComponent<AutoSoundPlay>();
    field<Ref<AudioSource>>(*s2, "Clip1") = c;
    field<Ref<AudioSource>>(*s2, "clip2") = d;
    run(4);
    engine.destroy(early);
    run(3);
    EXPECT_EQ(playTimes("/Early/C").size(), 1u);
    EXPECT_TRUE(playTimes("/Early/D").empty());
}

TEST_F(BehavioursTest, InvokeRepeatsItsSoundAtFiveThenEveryFifteenAndStopsWhileFrozen) {
    SceneObject& o = make("Bell");
    o.addComponent<AudioSource>();
    o.addComponent<Invoke>();
    run(36);
    EXPECT_THAT(playTimes("/Bell"), ::testing::ElementsAre(Near(5 + kDt), Near(20 + kDt), Near(35 + kDt)));
    engine.time().setTimeScale(0);
    run(30);
    EXPECT_EQ(playTimes("/Bell").size(), 3u);
    engine.time().setTimeScale(1);
    run(14);  // 35 s of scaled time so far plus 14: the next one is at 50
    EXPECT_EQ(playTimes("/Bell").size(), 3u);
    run(1);
    EXPECT_EQ(playTimes("/Bell").size(), 4u);
}

TEST_F(BehavioursTest, SetActiveStatusActsOnALaterFrameByItsFlags) {
    struct Case { bool on, off; float delay; bool activeAfter; };
    const Case cases[] = {
        {false, true, 0, false},   // delay 0: a later frame, not inside the start hook
        {true, true, 0, true},     // SetActiveTrue wins
        {false, false, 0, true},   // neither: nothing
        {true, false, 0, true},    // already on
        {false, true, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "true " << c.on << " false " << c.off << " delay " << c.delay);
        SceneObject& o = make("Switch");
        auto* s = o.addComponent<SetActiveStatus>();
        s->SetActiveTrue = c.on;
        s->SetActiveFalse = c.off;
        s->Delay = c.delay;
        step();  // the start hook runs in this frame and must not act yet
        EXPECT_TRUE(o.activeSelf());
        run(c.delay - kDt);
        if (c.delay > 0) {
            EXPECT_TRUE(o.activeSelf());
        }
        run(2 * kDt);
        EXPECT_EQ(o.activeSelf(), c.activeAfter);
        engine.destroy(o);
        step();
    }
}

TEST_F(BehavioursTest, AutoTimeScaleZeroFreezesItsOwnFamily) {
    make("Freezer").addComponent<AutoTimeScale>()->TimeScale = 0;
    make("Bomb").addComponent<AutoDestroy>();
    SceneObject& lamp = make("Lamp");
    auto* later = lamp.addComponent<SetActiveStatus>();
    later->SetActiveFalse = true;
    later->Delay = 1;
    run(10);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(alive("/Bomb"));
    EXPECT_TRUE(lamp.activeSelf());
}
