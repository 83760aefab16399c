// The built-in sound bank: every sound audible, finite and below full scale; loops without a
// seam; unknown names refused with the list of known ones.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace velmora::test {
namespace {

TEST(SoundBank, EverySoundIsAudibleFiniteAndBelowFullScale) {
    // The fixed count keeps an empty bank from passing the loop unnoticed; adding or removing a
    // sound means changing it.
    ASSERT_EQ(soundBankNames().size(), 14u);
    for (const std::string& name : soundBankNames()) {
        auto clip = synthesizeBankSound(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GE(clip->length(), 0.05) << name;
        EXPECT_LE(clip->length(), 5.0) << name;
        double sum = 0;
        float peak = 0;
        bool finite = true;
        for (float v : clip->samples()) {
            // Finiteness is tracked on its own because std::max(peak, NaN) returns peak, so a NaN
            // would not show there.
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::abs(v));
            sum += static_cast<double>(v) * v;
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_LT(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.3f) << name;
        // The root mean square catches a clip that is nearly all silence. One sample of 0.3 among
        // 2205 would pass the peak test but gives only about 0.006 here.
        EXPECT_GT(std::sqrt(sum / static_cast<double>(clip->samples().size())), 0.02) << name;
    }
}

TEST(SoundBank, LoopsJoinWithoutASeamAndOneShotsEndAtSilence) {
    for (const std::string& name : soundBankNames()) {
        auto clip = synthesizeBankSound(name);
        ASSERT_TRUE(clip) << name;
        const auto& x = clip->samples();
        // Loops are recognised by name. A new loop without "music_" in its name must be listed
        // here, or it is held to the one-shot rule.
        const bool loops = name.find("music_") != std::string::npos || name == "builtin:tape_loop" || name == "builtin:alarm";
        if (loops) {
            // The step from the last sample back to the first is no bigger than steps inside the clip.
            float biggestStep = 0;
            // The limit comes from the clip itself, so a bright sound with steep steps is allowed
            // a larger jump at the join than a smooth one.
            for (size_t i = 1; i < x.size(); ++i) biggestStep = std::max(biggestStep, std::abs(x[i] - x[i - 1]));
            EXPECT_LE(std::abs(x.front() - x.back()), biggestStep) << name;
        } else {
            EXPECT_LT(std::abs(x.front()), 0.05f) << name;
            EXPECT_LT(std::abs(x.back()), 1e-3f) << name;
        }
    }
    EXPECT_NEAR(synthesizeBankSound("builtin:music_menu")->length(), 4.0, 1e-6);
}

TEST(SoundBank, LoaderSynthesisesByNameAndRefusesOthers) {
    TypeRegistry registry;
    // Types are registered before the engine is built, and audio is installed before the first
    // load, in the same order as the AudioTest fixture.
    registerAudioTypes(registry);
    Engine engine(registry);
    installAudio(engine);
    std::string error;
    auto a = engine.assets().load<AudioClip>("builtin:flap", error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->path, "builtin:flap");
    // This compares the returned pointers, so a second synthesis with equal samples would fail.
    EXPECT_EQ(engine.assets().load<AudioClip>("builtin:flap", error), a);  // made once, then cached

    EXPECT_FALSE(engine.assets().load<AudioClip>("builtin:trumpet", error));
    EXPECT_NE(error.find("builtin:trumpet"), std::string::npos) << error;
    EXPECT_NE(error.find("builtin:music_store"), std::string::npos) << error;
    EXPECT_FALSE(engine.assets().load<AudioClip>("sounds/flap.wav", error));
    // The error string is reused, so looking for the latest name shows that the message was
    // replaced.
    EXPECT_NE(error.find("sounds/flap.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora::test
