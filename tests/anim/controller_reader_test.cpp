// Controller files that must be refused: each case is a file written to a scratch asset folder
// and loaded through the engine's asset store, and the error must name the file, the JSON pointer
// of the fault and the reason. A scene that uses a refused controller is refused in turn.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "anim_test_support.h"
#include "platform/core/scene_loader.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The process id and the running test's name keep folders apart between parallel processes and
// between tests. A leftover folder with the same name is removed first, so each test starts with
// an empty `animators` folder. That folder has to be made here because write() opens a stream, and
// a stream does not create directories. Google Test must have a current test when this runs, which
// holds while a fixture is being constructed.
fs::path scratchRoot() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path root = fs::temp_directory_path() / ("velmora_anim_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(root);
    fs::create_directories(root / "animators");
    return root;
}

class ControllerFileTest : public AnimTest {
protected:
    ControllerFileTest() : AnimTest(scratchRoot().string()) {}
    // This body runs before the base class is torn down, so the engine can still be asked for the
    // root it was given.
    ~ControllerFileTest() override { fs::remove_all(engine->assets().root()); }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // a load that follows sees the whole text.
        std::ofstream(fs::path(engine->assets().root()) / "animators" / name) << text;
    }
};

// A valid clip around a faulty part, to keep the cases short.
std::string withTrack(const std::string& track) {
    // The track is pasted in as text and must be one complete JSON value. It lands at
    // /layers/0/states/0/clip/tracks/0, the prefix of the pointers expected for these cases.
    return R"({"layers": [{"states": [{"name": "S", "clip": {"length": 1, "tracks": [)" + track + "]}}]}]}";
}

TEST_F(ControllerFileTest, MalformedFilesAreRefusedWithFilePointerAndReason) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* reason;
    };
    // These three strings are named locals because the table keeps only their c_str() pointers; a
    // temporary would be gone before the loop reads it.
    const std::string badKeyValue = withTrack(R"({"property": "localPosition", "keys": [{"time": 0, "value": [1, 2]}]})");
    const std::string keysOutOfOrder = withTrack(
        R"({"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.25, "value": 0}]})");
    const std::string badProperty = withTrack(R"({"property": "rotation", "keys": [{"time": 0, "value": 1}]})");
    // A fault in a member points at that member, such as /layer for the misspelt name. Where
    // something is absent, the pointer names what needs it: `loop` when the clip has no length, or
    // the whole transition when it has neither conditions nor exitTime. Text that does not parse
    // is reported at "/".
    const Case cases[] = {
        {"{\"layers\": [", "/", "not valid JSON"},
        {R"({"layers": []})", "/layers", "non-empty array"},
        {R"({"layer": [{"states": [{"name": "S"}]}]})", "/layer", "unknown member"},
        {R"({"layers": [{"defaultState": "Run", "states": [{"name": "Idle"}]}]})", "/layers/0/defaultState",
         "no state named \"Run\""},
        {R"({"layers": [{"states": [{"name": "S", "clip": {"lenght": 1}}]}]})", "/layers/0/states/0/clip/lenght",
         "unknown member"},
        {R"({"layers": [{"states": [{"name": "S", "clip": {"loop": true}}]}]})", "/layers/0/states/0/clip/loop",
         "length"},
        {badKeyValue.c_str(), "/layers/0/states/0/clip/tracks/0/keys/0/value", "array of 3 numbers"},
        {keysOutOfOrder.c_str(), "/layers/0/states/0/clip/tracks/0/keys/1/time", "time order"},
        {badProperty.c_str(), "/layers/0/states/0/clip/tracks/0/property", "unknown property"},
        {R"({"layers": [{"states": [{"name": "S", "transitions": [{"to": "T", "exitTime": true}]}]}]})",
         "/layers/0/states/0/transitions/0/to", "no state named \"T\""},
        {R"({"layers": [{"states": [{"name": "S"}, {"name": "T"}],
            "anyState": [{"to": "T", "conditions": [{"parameter": "Go", "equals": true}]}]}]})",
         "/layers/0/anyState/0/conditions/0/parameter", "no parameter named \"Go\""},
        {R"({"parameters": [{"name": "Go"}], "layers": [{"states": [{"name": "S", "transitions": [{"to": "S"}]}]}]})",
         "/layers/0/states/0/transitions/0", "needs \"conditions\" or \"exitTime\""},
        {R"({"layers": [{"states": [{"name": "S", "hooks": [{"type": "Animator"}]}]}]})",
         "/layers/0/states/0/hooks/0/type", "not a registered state hook type"},
        {R"({"layers": [{"states": [{"name": "S", "hooks": [{"type": "RecordingHook", "fields": {"tags": "x"}}]}]}]})",
         "/layers/0/states/0/hooks/0/fields/tags", "unknown field"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string file = "bad" + std::to_string(i) + ".json";
        SCOPED_TRACE(file);
        write(file, cases[i].text);
        std::string error;
        EXPECT_FALSE(engine->assets().load<AnimatorController>("animators/" + file, error));
        const std::string where = "animators/" + file + ": " + cases[i].pointer + ": ";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The closing ": " makes the pointer exact: "/layers: " does not match a message
        // about "/layers/0/defaultState".
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(cases[i].reason), std::string::npos) << error;
    }
}

TEST_F(ControllerFileTest, SceneWithARefusedControllerIsRefusedWhole) {
    write("Broken.json", R"({"layers": [{"states": []}]})");
    SceneLoader loader(*engine);
    const Json scene = Json::parse(R"({"objects": [{"name": "A", "components": [
        {"type": "Animator", "fields": {"controller": "animators/Broken.json"}}]}]})");
    try {
        loader.buildScene("scenes/Level.json", scene);
        // FAIL returns from the test, so the world is not inspected if nothing was thrown.
        FAIL() << "the scene was accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.file, "scenes/Level.json");
        // The scene error points at the field that names the controller; the controller's own
        // file, pointer and reason are carried inside the reason text.
        EXPECT_EQ(e.pointer, "/objects/0/components/0/fields/controller");
        EXPECT_NE(e.reason.find("animators/Broken.json: /layers/0/states: expected a non-empty array"), std::string::npos)
            << e.reason;
    }
    EXPECT_EQ(engine->world().objectCount(), 0u);
}

}  // namespace
}  // namespace velmora::test
