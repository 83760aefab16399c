// Mixer groups: gains through the tree, silence at -80 dB, exposed parameters, refused files.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"

namespace velmora::test {
namespace {

// The text is parsed before fromJson sees it, so the refusal cases below cover wrong descriptions
// rather than broken JSON syntax. The file name serves as the label that those cases expect at the
// start of each error.
std::shared_ptr<AudioMixer> parse(const char* text, std::string& error) {
    return AudioMixer::fromJson(Json::parse(text), "test.mixer.json", error);
}

// Jingles gives no volume and is expected to count as 0 dB. BG_Sound and Main differ from the
// groups they drive, which lets the tests tell a parameter name from a group name.
const char* kTree = R"({
    "root": {"name": "Master", "volume": -6, "children": [
        {"name": "Music", "volume": -6, "children": [{"name": "Jingles"}]},
        {"name": "Sounds", "volume": 0}
    ]},
    "parameters": {"Music": "Music", "BG_Sound": "Sounds", "Main": "Master"}
})";

float gainOf(const AudioMixer& m, const char* group) { return m.effectiveGain(m.findGroup(group)); }

// Multiplying gains is the same as adding decibels: Music is -6 under a Master of -6, so -12 dB or
// about 0.251. Jingles adds 0 and matches it, while Sounds has only Master's -6, about 0.501.
TEST(AudioMixer, GainIsTheProductOfDecibelsUpTheTree) {
    std::string error;
    auto m = parse(kTree, error);
    ASSERT_TRUE(m) << error;
    const float minus6 = std::pow(10.0f, -6.0f / 20.0f), minus12 = std::pow(10.0f, -12.0f / 20.0f);
    struct Case {
        const char* group;
        float gain;
    } cases[] = {{"Master", minus6}, {"Music", minus12}, {"Jingles", minus12}, {"Sounds", minus6}};
    for (const Case& c : cases) EXPECT_NEAR(gainOf(*m, c.group), c.gain, 1e-5f) << c.group;
    // An index below zero or past the last group gives silence.
    EXPECT_EQ(m->effectiveGain(-1), 0.0f);
    EXPECT_EQ(m->effectiveGain(99), 0.0f);
}

TEST(AudioMixer, MinusEightyDecibelsOrLessSilencesTheGroupAndItsChildren) {
    std::string error;
    auto m = parse(kTree, error);
    ASSERT_TRUE(m) << error;
    for (float db : {-80.0f, -80.5f, -200.0f}) {
        ASSERT_TRUE(m->setFloat("Music", db));
        // The comparison is exact on purpose of the rule: by the formula alone -80 dB would still
        // be a gain of 0.0001, so zero has to come from the floor.
        EXPECT_EQ(gainOf(*m, "Music"), 0.0f) << db;
        EXPECT_EQ(gainOf(*m, "Jingles"), 0.0f) << db;
        EXPECT_GT(gainOf(*m, "Sounds"), 0.0f) << db;
    }
    // Just above the floor is quiet, not silent.
    ASSERT_TRUE(m->setFloat("Music", -79.0f));
    // With Master at -6 the sum is -85 dB, yet the gain stays above zero. The floor therefore
    // applies to each group's own volume, not to the total along the tree.
    EXPECT_GT(gainOf(*m, "Music"), 0.0f);
    // The root silences everything.
    ASSERT_TRUE(m->setFloat("Main", -80.0f));
    for (const char* g : {"Master", "Music", "Jingles", "Sounds"}) EXPECT_EQ(gainOf(*m, g), 0.0f) << g;
}

TEST(AudioMixer, ExposedParametersMapToGroupVolumes) {
    std::string error;
    auto m = parse(kTree, error);
    ASSERT_TRUE(m) << error;
    ASSERT_TRUE(m->setFloat("BG_Sound", -20.0f));
    // -20 for the group plus -6 for Master gives -26 dB, about 0.05.
    EXPECT_NEAR(gainOf(*m, "Sounds"), std::pow(10.0f, -26.0f / 20.0f), 1e-6f);
    EXPECT_NEAR(gainOf(*m, "Music"), std::pow(10.0f, -12.0f / 20.0f), 1e-5f);  // the other group is untouched
    float v = 0;
    ASSERT_TRUE(m->getFloat("BG_Sound", &v));
    // Reading back gives the group's own volume, without Master's share.
    EXPECT_EQ(v, -20.0f);
    // Values outside the mixer's range are clamped, and read back clamped.
    ASSERT_TRUE(m->setFloat("Music", 50.0f));
    ASSERT_TRUE(m->getFloat("Music", &v));
    EXPECT_EQ(v, AudioMixer::kMaxDb);
}

TEST(AudioMixer, UnknownParameterOrBadValueAnswersFalseAndChangesNothing) {
    std::string error;
    auto m = parse(kTree, error);
    ASSERT_TRUE(m) << error;
    // A separate copy, so the calls below cannot alter what they are compared with.
    const auto before = m->groups();
    EXPECT_FALSE(m->setFloat("music", -10.0f));  // names are case-sensitive
    EXPECT_FALSE(m->setFloat("Sounds", -10.0f)); // a group name is not a parameter
    EXPECT_FALSE(m->setFloat("Music", std::nanf("")));
    // Infinity is refused, unlike the finite 50 dB in the test above, which is accepted and
    // clamped.
    EXPECT_FALSE(m->setFloat("Music", INFINITY));
    float v = 42.0f;
    EXPECT_FALSE(m->getFloat("Nope", &v));
    // The output variable must keep its old value when the name is unknown.
    EXPECT_EQ(v, 42.0f);
    ASSERT_EQ(m->groups().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(m->groups()[i].volumeDb, before[i].volumeDb) << before[i].name;
}

TEST(AudioMixer, RefusesBadDescriptionsWithWhereAndWhy) {
    // A missing member is reported at the place where it would stand, such as /root/name. Group
    // names must be unique across the whole tree, so a child called Master clashes with the root.
    struct Case {
        const char* json;
        const char* where;
        const char* why;
    } cases[] = {
        {R"([])", "/", "expected a mixer"},
        {R"({"groups": []})", "/groups", "unknown mixer property"},
        {R"({"parameters": {}})", "/root", "expected the root group"},
        {R"({"root": {"volume": 0}})", "/root/name", "expected a group name"},
        {R"({"root": {"name": "Master", "volume": "loud"}})", "/root/volume", "decibels"},
        {R"({"root": {"name": "Master", "children": {}}})", "/root/children", "expected an array"},
        {R"({"root": {"name": "Master", "children": [{"name": "Master"}]}})", "/root/children/0/name", "second group"},
        {R"({"root": {"name": "Master", "colour": 1}})", "/root/colour", "unknown group property"},
        {R"({"root": {"name": "Master"}, "parameters": {"Music": "Music"}})", "/parameters/Music", "no group named"},
        {R"({"root": {"name": "Master"}, "parameters": {"Music": 3}})", "/parameters/Music", "expected the name"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that one case's message cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(parse(c.json, error)) << c.json;
        EXPECT_EQ(error.rfind(std::string("test.mixer.json: ") + c.where + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

using AudioMixerAsset = AudioTest;

TEST_F(AudioMixerAsset, ShippedMixerLoadsAndMissingFileIsAnError) {
    std::string error;
    auto m = engine->assets().load<AudioMixer>("audio/Main.mixer.json", error);
    ASSERT_TRUE(m) << error;
    // This list is exact and ordered: a parameter added to the shipped mixer has to be added here
    // too.
    EXPECT_EQ(m->parameterNames(), (std::vector<std::string>{"BG_Sound", "Music"}));
    // The root group is expected at index 0.
    EXPECT_EQ(m->groups()[0].name, "Master");

    EXPECT_FALSE(engine->assets().load<AudioMixer>("audio/Missing.mixer.json", error));
    EXPECT_NE(error.find("Missing.mixer.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora::test
