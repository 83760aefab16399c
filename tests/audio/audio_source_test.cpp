// Audio sources: play, pause, unpause and stop with their trace events, clips ending by
// themselves or looping, play-on-create from a scene description, disabling and destroying.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/core/scene_object.h"

namespace velmora::test {
namespace {

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, PlayPauseUnpauseStopKeepStateAndTraceEachCall) {
    AudioSource& s = makeSource("Speaker", constantClip(1.0));
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Play time advances with engine frames alone; this test never mixes any samples. Three frames
    // of 0.1 s give 0.3 s within float rounding.
    for (int i = 0; i < 3; ++i) engine->frame(0.1);
    EXPECT_NEAR(s.time(), 0.3f, 1e-4f);

    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    engine->frame(0.1);
    EXPECT_NEAR(s.time(), 0.3f, 1e-4f);  // held

    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    engine->frame(0.1);
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);  // carries on, not from the start

    s.play();  // from the start again
    EXPECT_EQ(s.time(), 0.0f);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(s.isPaused());
    EXPECT_EQ(s.time(), 0.0f);
    s.stop();  // asked again: traced again, nothing else changes
    s.pause();  // pausing a stopped source holds nothing
    EXPECT_FALSE(s.isPaused());
    s.unPause();
    EXPECT_FALSE(s.isPlaying());

    // unPause is traced as "play", which accounts for the third and the last entry. Calls that
    // change nothing, such as the second stop and the pause after it, are traced as well.
    EXPECT_EQ(audioEvents(), (std::vector<std::string>{"/Speaker play", "/Speaker pause", "/Speaker play", "/Speaker play",
                                                       "/Speaker stop", "/Speaker stop", "/Speaker pause", "/Speaker play"}));
    // The `resume` member tells unPause from a real play. Both unPause calls carry it, even the
    // one made on a stopped source.
    int resumes = 0;
    for (const Json& ev : events)
        if (ev["ev"] == "audio" && ev.value("resume", false)) ++resumes;
    EXPECT_EQ(resumes, 2);
}

TEST_F(AudioSourceTest, NonLoopingClipEndsByItselfWhileALoopKeepsPlaying) {
    // Clip position is play time multiplied by pitch. At pitch 2, 0.12 s reaches 0.24 in the 0.25
    // s clip and 0.16 s reaches 0.32. A loop wraps that to 0.07, while a clip that does not loop
    // stops and reads 0.
    struct Case {
        bool loop;
        float pitch;
        double before, after;  // seconds of play just before and after the clip's end
        float timeAfter;
    } cases[] = {
        {false, 1.0f, 0.24, 0.3, 0.0f},
        {false, 2.0f, 0.12, 0.16, 0.0f},  // twice as fast: ends at 0.125 s
        {true, 1.0f, 0.24, 0.3, 0.05f},
        {true, 2.0f, 0.12, 0.16, 0.07f},
    };
    for (const Case& c : cases) {
        AudioSource& s = makeSource("Clip", constantClip(0.25), c.loop);
        s.pitch = c.pitch;
        s.play();
        engine->frame(c.before);
        EXPECT_TRUE(s.isPlaying()) << c.loop << " " << c.pitch;
        engine->frame(c.after - c.before);
        EXPECT_EQ(s.isPlaying(), c.loop) << c.loop << " " << c.pitch;
        EXPECT_NEAR(s.time(), c.timeAfter, 1e-3f) << c.loop << " " << c.pitch;
        if (c.loop) {
            // Five more seconds take the position past the end many times, and it must stay below
            // the clip's length.
            for (int i = 0; i < 50; ++i) engine->frame(0.1);
            EXPECT_TRUE(s.isPlaying());
            EXPECT_LT(s.time(), 0.25f);
        }
        engine->destroy(s.object());
        // A frame of zero length gives the engine a pass after the destroy without moving any
        // clock, before the next case makes another object called Clip.
        engine->frame(0.0);
    }
}

TEST_F(AudioSourceTest, PlayOnCreateStartsSceneMusicAndDeactivationStopsIt) {
    Prefab music;
    music.file = "music.json";
    music.root = Json::parse(R"({"name": "Music", "components": [{"type": "AudioSource", "fields": {
        "clip": "builtin:music_menu", "loop": true, "playOnCreate": true,
        "mixer": "audio/Main.mixer.json", "group": "Music"}}]})");
    SceneObject* o = engine->instantiate(music, Vec3(0), Quat(1, 0, 0, 0));
    // The log is checked for being empty first because back() on an empty container is undefined.
    ASSERT_TRUE(o) << (engine->log().lines().empty() ? "" : engine->log().lines().back().message);
    auto* s = o->getComponent<AudioSource>();
    ASSERT_TRUE(s);
    // Playing starts during instantiate, before any frame has run.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audioEvents(), std::vector<std::string>{"/Music play"});
    engine->frame(0.5);
    EXPECT_GT(peak(mix()), 0.0f);

    o->setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audioEvents().size(), 1u);  // deactivation is not a call to the source
    engine->frame(0.02);
    // This buffer is thrown away because a gain change glides over a few milliseconds; the next
    // one must be fully silent.
    mix();
    EXPECT_EQ(peak(mix()), 0.0f);

    o->setActive(true);
    // Activating the object again starts the clip once more through playOnCreate, and this start
    // is traced like the first.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(audioEvents().size(), 2u);
}

TEST_F(AudioSourceTest, BadClipOrGroupInADescriptionIsReported) {
    Prefab bad;
    bad.file = "bad.json";
    bad.root = Json::parse(R"({"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": "builtin:nope"}}]})");
    // A clip that cannot be loaded makes the whole instantiate answer null. The unknown group
    // further down is milder: the object is created and only a warning is logged.
    EXPECT_EQ(engine->instantiate(bad, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(engine->log().contains("builtin:nope"));
    EXPECT_TRUE(engine->log().contains("builtin:click"));  // the message lists what the bank has

    // An unknown group plays through the mixer's root and says so once.
    Prefab group;
    group.file = "group.json";
    group.root = Json::parse(R"({"name": "G", "components": [{"type": "AudioSource", "fields": {
        "clip": "builtin:click", "playOnCreate": true, "mixer": "audio/Main.mixer.json", "group": "Voices"}}]})");
    ASSERT_TRUE(engine->instantiate(group, Vec3(0), Quat(1, 0, 0, 0)));
    engine->frame(0.01);
    // A second frame is run so that a warning repeated on each frame would be counted twice.
    engine->frame(0.01);
    EXPECT_GT(peak(mix(256)), 0.0f);
    size_t warnings = 0;
    for (const LogLine& l : engine->log().lines())
        if (l.level == LogLevel::Warning && l.message.find("\"Voices\"") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutChangingIsPlaying) {
    AudioSource& s = makeSource("Button", constantClip(1.0));
    const AssetRef<AudioClip> blip = constantClip(0.1, {0.25f});
    s.playOneShot(blip);
    s.playOneShot(blip);
    EXPECT_FALSE(s.isPlaying());
    engine->frame(0.02);
    std::vector<float> out = mix(64);
    // Both one-shots start together, so their samples add: 0.25 + 0.25 = 0.5.
    EXPECT_NEAR(out[0], 0.5f, 1e-5f);  // two overlapping one-shots
    // The count is of sources, not voices, so two one-shots on one source make 1.
    EXPECT_EQ(sys().activeSourceCount(), 1u);
    // 0.4 s of frames outlasts the 0.1 s clips. Only 64 sample frames were mixed, so the one-shots
    // end by game time and not by how much the output has pulled.
    for (int i = 0; i < 20; ++i) engine->frame(0.02);
    EXPECT_EQ(sys().activeSourceCount(), 0u);  // both ended and were let go
    // One-shots are traced as "play" even though isPlaying stays false.
    EXPECT_EQ(audioEvents(), (std::vector<std::string>{"/Button play", "/Button play"}));
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilentAndIsLetGo) {
    // A looping clip does not end by itself, so the silence below can only come from the destroy.
    AudioSource& s = makeSource("Gone", constantClip(2.0), true);
    s.play();
    engine->frame(0.02);
    EXPECT_GT(peak(mix()), 0.0f);
    engine->destroy(s.object());
    engine->frame(0.02);
    EXPECT_EQ(sys().activeSourceCount(), 0u);
    // The system no longer counts the source, but the mix may still be fading it out, so one
    // buffer is discarded before silence is required.
    mix();
    EXPECT_EQ(peak(mix()), 0.0f);
}

}  // namespace
}  // namespace velmora::test
