// Scene files and template objects: field values, overrides, references, refused files, and
// deferred scene loads with objects kept across loads.
#include <filesystem>
#include <fstream>

#include "core_fixture.h"
#include "platform/core/scene_loader.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// Writes small scene and template files into a temporary folder, loads them through a real engine
// and checks the objects, references, log lines and errors that result. Some tests go through the
// scene list with loadNow or load; others hand JSON straight to a SceneLoader and get back roots
// that are not yet alive in a world. The Recorder component from the fixture writes its life-cycle
// hooks to a shared log, which shows the order in which things are created and destroyed. Faults
// surface as SceneError from direct calls, but as log lines when a deferred load fails at the end
// of a frame.
enum class Mood { Calm, Busy };

// A record, not a component: it has no life of its own and exists as an element of a list field.
// Its reference is resolved like one held directly by a component.
struct Step {
    float seconds = 0;
    Ref<SceneObject> where;
    static void describe(TypeBuilder<Step>& t) { t.field("seconds", &Step::seconds).field("where", &Step::where); }
};

// Gathers in one component the kinds of value a file can hold: vector, colour, enum, list of
// records, component reference, event bindings and template reference.
struct Rich : Component {
    Vec3 offset{0};
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<Step> steps;
    Ref<Recorder> recorder;
    EventList onFire;
    AssetRef<Prefab> spawn;
    // The strings are the keys used under "fields" in the JSON, so renaming one means changing the
    // test documents too.
    static void describe(TypeBuilder<Rich>& t) {
        t.field("offset", &Rich::offset)
            .field("tint", &Rich::tint)
            .field("mood", &Rich::mood)
            .field("steps", &Rich::steps)
            .field("recorder", &Rich::recorder)
            .field("onFire", &Rich::onFire)
            .field("spawn", &Rich::spawn);
    }
};

class SceneTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: root, registry, engine. So the
    // folder exists and the registry is filled by registerAll before the engine receives either
    // one.
    SceneTest() : root(makeRoot()), engine(registerAll(registry), EngineSettings{.assetRoot = root.string()}) {
        callLog().clear();
        // Only names in this list can be loaded, and their order gives the scene index, so B has
        // index 1.
        write("scenes/build.json", R"({"scenes": ["A", "B"]})");
        std::string err;
        EXPECT_TRUE(engine.scenes().loadBuildList(err)) << err;
    }
    ~SceneTest() override { fs::remove_all(root); }

    // The process id keeps test runs in parallel processes apart, and the counter separates the
    // fixtures within one process.
    static fs::path makeRoot() {
        static int n = 0;
        fs::path p = fs::temp_directory_path() / ("velmora-scene-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::create_directories(p);
        return p;
    }
    // Hands back the registry it was given, so that registration can happen inside the
    // constructor's initialiser list.
    static TypeRegistry& registerAll(TypeRegistry& r) {
        r.addComponent<Recorder>("Recorder");
        r.addComponent<Rich>("Rich");
        r.addRecord<Step>("Step");
        r.addEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Busy", Mood::Busy}});
        return r;
    }
    // Makes the folders on the way and replaces an earlier file of the same name; the loops that
    // rewrite scenes/B.json depend on that.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // Skips the scene list and the running world. The caller owns the roots, and they stay outside
    // the world until they are passed to bringSceneToLife.
    std::vector<std::unique_ptr<SceneObject>> build(const std::string& json) {
        SceneLoader loader(engine);
        return loader.buildScene("test.json", Json::parse(json));
    }

    // Deferred scene loads take effect at the end of this frame.
    void step() { engine.frame(0.02); }
    // Empties the log as it reads it, so each call returns only what was added since the one
    // before.
    std::vector<std::string> takeLog() {
        auto out = callLog();
        callLog().clear();
        return out;
    }

    // The order of these three members matters: the engine's construction uses the two above it.
    fs::path root;
    TypeRegistry registry;
    Engine engine;
};

}  // namespace

TEST_F(SceneTest, FieldsOfEveryKindAreSetFromTheFile) {
    write("prefabs/Puff.json", R"({"root": {"name": "Puff"}})");
    // "/Other" is looked up from the scene's top, while "./Kid" starts at the object holding the
    // component. Holder refers to Other although Other comes later in the file, so references can
    // be resolved only once all the objects exist.
    auto roots = build(R"({"objects": [
        {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "tag": "Box", "layer": 4,
         "components": [{"type": "Rich", "fields": {
            "offset": [0.5, 0, -1], "tint": [1, 0.5, 0], "mood": "Busy",
            "steps": [{"seconds": 1.5, "where": "/Other"}, {"seconds": 2, "where": "./Kid"}],
            "recorder": "/Other", "spawn": "prefabs/Puff.json",
            "onFire": [{"target": "/Other", "type": "Recorder", "op": "Add", "arg": 3},
                       {"target": "./Kid", "op": "SetActive", "arg": false}]}}],
         "children": [{"name": "Kid"}]},
        {"name": "Other", "components": [{"type": "Recorder", "fields": {"counter": 7, "label": "x", "numbers": [1, 2]}}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    SceneObject& holder = *roots[0];
    auto* rich = holder.getComponent<Rich>();
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->offset, Vec3(0.5f, 0, -1));
    // The file gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(rich->tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(rich->mood, Mood::Busy);
    ASSERT_EQ(rich->steps.size(), 2u);
    // Checked before the roots join the world, so the references are already set by the build
    // itself.
    EXPECT_EQ(rich->steps[0].where.get(), roots[1].get());
    EXPECT_EQ(rich->steps[1].where.get(), holder.child(0));
    EXPECT_EQ(rich->recorder.get(), roots[1]->getComponent<Recorder>());
    ASSERT_TRUE(rich->spawn);
    EXPECT_EQ(rich->spawn->path, "prefabs/Puff.json");
    EXPECT_EQ(holder.tag(), "Box");
    EXPECT_EQ(holder.layer(), 4);
    // The angle is read back from a stored rotation, so it is compared with a tolerance.
    EXPECT_NEAR(holder.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(roots[1]->getComponent<Recorder>()->numbers, (std::vector<int>{1, 2}));

    // Bindings call the registered operation with their argument, or act on the object itself.
    engine.world().bringSceneToLife(std::move(roots), engine.world().activeScene());
    // The rich pointer is still good, as moving the roots hands over ownership without moving the
    // objects. Add takes the counter from 7 to 10 with its argument 3. The second binding names no
    // type, so SetActive goes to the Kid object itself.
    rich->onFire.invoke();
    EXPECT_EQ(engine.world().findByPath("/Other")->getComponent<Recorder>()->counter, 10);
    EXPECT_FALSE(engine.world().findByPath("/Holder/Kid")->activeSelf());
}

TEST_F(SceneTest, TemplateInstancesTakeOverridesAndReferToTheirOwnParts) {
    // "~/Lid" starts at the root of the template instance, so the same text leads each instance to
    // its own Lid. A path from the scene's top could name only one of them.
    write("prefabs/Level.json", R"({"root": {"name": "Level", "active": false, "children": [
        {"name": "Box", "components": [{"type": "Recorder", "fields": {"target": "~/Lid", "counter": 1}}]},
        {"name": "Lid"}]}})");
    // Properties of the instance's root, such as name and active, stand directly on the instance;
    // the parts below it are reached through "overrides", keyed by their path from that root.
    // Level 1 sets only a name and so keeps the template's active false.
    auto roots = build(R"({"objects": [{"name": "Levels", "children": [
        {"template": "prefabs/Level.json", "name": "Level 1"},
        {"template": "prefabs/Level.json", "name": "Level 2", "active": true,
         "overrides": {"Box": {"components": {"Recorder": {"fields": {"counter": 5}}}}, "Lid": {"active": false}}}]}]})");
    SceneObject* l1 = roots[0]->child(0);
    SceneObject* l2 = roots[0]->child(1);
    EXPECT_EQ(l1->name(), "Level 1");
    EXPECT_FALSE(l1->activeSelf());
    EXPECT_TRUE(l2->activeSelf());
    auto* r1 = l1->find("Box")->getComponent<Recorder>();
    auto* r2 = l2->find("Box")->getComponent<Recorder>();
    // Still the template's value: the override for Level 2 must not leak into the template or its
    // sibling.
    EXPECT_EQ(r1->counter, 1);
    EXPECT_EQ(r2->counter, 5);
    EXPECT_EQ(r1->target.get(), l1->find("Lid"));
    EXPECT_EQ(r2->target.get(), l2->find("Lid"));
    EXPECT_FALSE(l2->find("Lid")->activeSelf());
    EXPECT_TRUE(l1->find("Lid")->activeSelf());
}

TEST_F(SceneTest, BadFilesAreRefusedWithFileAndPointer) {
    // A template whose root is an instance of itself. Expanding it would never end, so the limit
    // of 16 levels has to stop it.
    write("prefabs/Self.json", R"({"root": {"template": "prefabs/Self.json"}})");
    struct Case {
        const char* doc;
        const char* pointer;
        const char* reason;
    };
    // Each document holds one fault. The pointer must match exactly and the reason is a part of
    // the message. The self-nesting case leaves its pointer empty, which skips the pointer check.
    const Case cases[] = {
        {R"({"objects": {}})", "/objects", "expected an array"},
        {R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type", "unknown component type"},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"countr": 1}}]}]})",
         "/objects/0/components/0/fields/countr", "unknown field"},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"counter": 1.5}}]}]})",
         "/objects/0/components/0/fields/counter", "expected an integer"},
        {R"({"objects": [{"components": [{"type": "Recorder", "fields": {"target": "/Missing"}}]}]})",
         "/objects/0/components/0/fields/target", "no object at \"/Missing\""},
        {R"({"objects": [{"components": [{"type": "Rich", "fields": {"recorder": "/X"}}]}, {"name": "X"}]})",
         "/objects/0/components/0/fields/recorder", "has no Recorder"},
        {R"({"objects": [{"components": [{"type": "Rich", "fields": {"onFire": [{"target": "/X", "type": "Recorder", "op": "Fly"}]}}]}]})",
         "/objects/0/components/0/fields/onFire/0/op", "no operation \"Fly\""},
        {R"({"objects": [{"components": [{"type": "Rich", "fields": {"mood": "Angry"}}]}]})",
         "/objects/0/components/0/fields/mood", "unknown Mood value"},
        {R"({"objects": [{"nmae": "typo"}]})", "/objects/0/nmae", "unknown object property"},
        {R"({"objects": [{"template": "prefabs/None.json"}]})", "/objects/0/template", "cannot be loaded"},
        {R"({"objects": [{"template": "prefabs/Self.json"}]})", "", "nested more than 16 deep"},
        {R"({"objects": [{"template": "../outside.json"}]})", "/objects/0/template", "not a path inside"},
    };
    for (const Case& c : cases) {
        try {
            build(c.doc);
            // Reached only when the build did not throw. ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            if (*c.pointer) {
                EXPECT_EQ(e.pointer, c.pointer) << e.what();
            }
        }
    }
}

TEST_F(SceneTest, WrongJsonTypesAndBadComponentKeysAreRefusedAtTheirPointer) {
    // Two components of one type, so that the "Type#n" form has something to choose between.
    write("prefabs/Two.json", R"({"root": {"components": [{"type": "Recorder"}, {"type": "Recorder"}]}})");
    struct Case {
        const char* doc;
        const char* pointer;
        const char* reason;
    };
    // The empty key under "overrides" means the instance's own root, which is why these pointers
    // contain a double slash. Numbers count from 0, so with two Recorders "Recorder#2" is one past
    // the last; the forms with letters, a minus sign or no number at all are refused as badly
    // written.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Rich", "fields": {"onFire": [{"target": "/X", "type": 5, "op": "Bump"}]}}]}]})",
         "/objects/0/components/0/fields/onFire/0/type", "expected a type name"},
        {R"({"objects": [{"components": [{"type": "Rich", "fields": {"onFire": [{"target": "/X", "type": "Recorder", "op": "Add", "dynamic": "yes"}]}}]}]})",
         "/objects/0/components/0/fields/onFire/0/dynamic", "expected true or false"},
        {R"({"objects": [{"template": "prefabs/Two.json", "overrides": {"": {"components": {"Recorder#abc": {"enabled": false}}}}}]})",
         "/objects/0/overrides//components/Recorder#abc", "\"Type#n\""},
        {R"({"objects": [{"template": "prefabs/Two.json", "overrides": {"": {"components": {"Recorder#-1": {"enabled": false}}}}}]})",
         "/objects/0/overrides//components/Recorder#-1", "\"Type#n\""},
        {R"({"objects": [{"template": "prefabs/Two.json", "overrides": {"": {"components": {"Recorder#": {"enabled": false}}}}}]})",
         "/objects/0/overrides//components/Recorder#", "\"Type#n\""},
        {R"({"objects": [{"template": "prefabs/Two.json", "overrides": {"": {"components": {"Recorder#2": {"enabled": false}}}}}]})",
         "/objects/0/overrides//components/Recorder#2", "has no Recorder#2"},
    };
    for (const Case& c : cases) {
        try {
            build(c.doc);
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // Each case here has a pointer, so it is compared without exception.
            EXPECT_EQ(e.pointer, c.pointer) << e.what();
        }
    }
    // "Type#1" still picks the second component of the type.
    auto roots = build(R"({"objects": [{"template": "prefabs/Two.json",
                                        "overrides": {"": {"components": {"Recorder#1": {"fields": {"counter": 7}}}}}}]})");
    ASSERT_EQ(roots[0]->components().size(), 2u);
    // The casts hold because the template lists nothing but Recorders. The first keeps its default
    // 0, which shows that "#1" did not fall back to the first match.
    EXPECT_EQ(static_cast<Recorder*>(roots[0]->components()[0].get())->counter, 0);
    EXPECT_EQ(static_cast<Recorder*>(roots[0]->components()[1].get())->counter, 7);
}

// Files that would exhaust the stack or memory: each is refused whole with one line naming the
// scene, the template at fault, the pointer and the reason.
TEST_F(SceneTest, HostileFilesAreRefusedBeforeTheyExhaustStackOrMemory) {
    // Puts each object in the "children" of the one before: two levels give {"objects":
    // [{"children": [{"children": []}]}]}. Every level costs two JSON levels, an object and an
    // array.
    auto nested = [](int levels) {
        std::string doc = R"({"objects": [)";
        for (int i = 0; i < levels; ++i) doc += R"({"children": [)";
        for (int i = 0; i < levels; ++i) doc += "]}";
        return doc + "]}";
    };
    // Sixteen small templates, each holding four instances of the next: 4^15 objects asked for.
    for (int i = 0; i < 16; ++i) {
        const std::string next = R"({"template": "prefabs/T)" + std::to_string(i + 1) + R"(.json"})";
        // T0 to T14 each hold four instances of the next template and T15 is an empty root. That
        // is about a thousand million objects from sixteen tiny files, in a chain short enough
        // that the limit on the total has to stop it, not the one on template depth.
        write("prefabs/T" + std::to_string(i) + ".json",
              i < 15 ? R"({"root": {"children": [)" + next + "," + next + "," + next + "," + next + "]}}" : R"({"root": {}})");
    }
    struct Case {
        std::string doc;
        const char* message;  // a part of the whole line
    };
    // The two nested cases meet different limits. 50000 levels are stopped by the JSON reader,
    // while kMaxNesting + 2 levels are shallow enough for it and reach the loader's own limit. The
    // T0 document appears twice to check two parts of the same message: the template named and the
    // reason.
    const Case cases[] = {
        {nested(50000), "scenes/B.json: /: arrays and objects nested more than 512 deep"},
        {nested(SceneLoader::kMaxNesting + 2), "objects nested more than 100 deep"},
        {R"({"objects": [{"template": "prefabs/T0.json"}]})", "scenes/B.json (template prefabs/T"},
        {R"({"objects": [{"template": "prefabs/T0.json"}]})", "more than 250000 objects and components in one load"},
        {R"({"objects": [{"position": [1e999, 0, 0]}]})", "scenes/B.json: /: not valid JSON: [json.exception.out_of_range.406] number overflow"},
    };
    write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    // Gives the engine a running scene, so that each refusal below can be shown to leave it in
    // place.
    engine.scenes().loadNow("A");
    for (const Case& c : cases) {
        write("scenes/B.json", c.doc);
        try {
            engine.scenes().loadNow("B");
            // Cut to 80 characters, as the nested document for 50000 levels is far too long to
            // print.
            ADD_FAILURE() << "accepted: " << c.doc.substr(0, 80);
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A refused loadNow must throw before it gives up the scene that is running.
        EXPECT_EQ(engine.scenes().activeName(), "A");
    }
    // The nesting limit itself still loads.
    write("scenes/B.json", nested(SceneLoader::kMaxNesting + 1));
    // One level more than kMaxNesting passes and two more do not, because the outermost object
    // counts as depth 0.
    engine.scenes().loadNow("B");
    EXPECT_EQ(engine.scenes().activeName(), "B");
}

TEST_F(SceneTest, MessagesQuotingNamesFromTheFileStayOnOneLine) {
    // The doubled backslashes leave JSON escapes in the file, so after parsing the key holds a
    // real line break and a real escape character. Quoted raw, they would split the log line or
    // send a control sequence to a terminal.
    write("scenes/B.json", "{\"objects\": [{\"bad\\nname\\u001b[31m\": 1}]}");
    // Loaded the deferred way, so that the error ends up in the log instead of being thrown here.
    engine.scenes().load("B");
    step();
    ASSERT_TRUE(engine.log().contains("unknown object property \"bad\\nname\\x1b[31m\""));
    // Checks every line logged, not only the one that quotes the key.
    for (const LogLine& l : engine.log().lines()) {
        EXPECT_EQ(l.message.find('\n'), std::string::npos);
        EXPECT_EQ(l.message.find('\x1b'), std::string::npos);
    }
}

TEST_F(SceneTest, SceneLoadIsDeferredAndKeepsMarkedObjects) {
    write("scenes/A.json", R"({"objects": [{"name": "InA", "components": [{"type": "Recorder"}]},
                                           {"name": "Keeper", "components": [{"type": "Recorder"}]}]})");
    write("scenes/B.json", R"({"objects": [{"name": "InB", "components": [{"type": "Recorder"}]}]})");
    std::vector<std::string> events;
    // Set before the first load, so the trace has an entry for A as well as for B.
    engine.trace().setCallback([&](const Json& j) {
        if (j["ev"] == "scene") events.push_back("scene " + j["name"].get<std::string>());
    });
    // The listener belongs to no scene object, so it takes a permanent owner and survives the
    // change of scene. It writes to the same log as the Recorder hooks, which lets one comparison
    // cover the order of both.
    engine.scenes().addLoadedListener(Owner::permanent(), [&](Scene& s) { callLog().push_back("loaded " + s.name); });
    engine.scenes().loadNow("A");
    // Marked after its scene has loaded, so the mark has to work on an object already in the
    // world.
    engine.world().keepAcrossLoads(*engine.world().findByPath("/Keeper"));
    step();
    // Throws away what loading A and its first frame logged.
    takeLog();

    ASSERT_TRUE(engine.scenes().load("B"));
    EXPECT_EQ(engine.scenes().activeName(), "A");  // nothing changes until the frame ends
    step();
    EXPECT_EQ(engine.scenes().activeName(), "B");
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
    EXPECT_EQ(engine.world().findByPath("/InA"), nullptr);
    EXPECT_NE(engine.world().findByPath("/Keeper"), nullptr);
    // Only the last five entries are compared, so whatever the frame logged before the change of
    // scene does not matter; the log must hold at least five. Keeper shows no disable or destroy
    // among them.
    const auto log = takeLog();
    // The old scene's objects go first, then the new ones are created, then the notification.
    const std::vector<std::string> tail(log.end() - 5, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"InA.disable", "InA.destroy", "InB.create", "InB.enable", "loaded B"}));
    EXPECT_EQ(events, (std::vector<std::string>{"scene A", "scene B"}));

    // An unknown name is turned down at once with false and a log line, without an exception and
    // without waiting for the frame to end.
    EXPECT_FALSE(engine.scenes().load("NotInBuildList"));
    EXPECT_TRUE(engine.log().contains("\"NotInBuildList\" is not in the build list"));
}

TEST_F(SceneTest, RefusedSceneLeavesTheRunningSceneInPlace) {
    write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    write("scenes/B.json", R"({"objects": [{"name": "InB", "components": [{"type": "Nope"}]}]})");
    engine.scenes().loadNow("A");
    // The name is in the build list, so the request itself is taken; the unknown type comes to
    // light only when the file is built at the end of the frame. By then the caller has moved on,
    // so the fault is logged.
    engine.scenes().load("B");
    step();
    EXPECT_EQ(engine.scenes().activeName(), "A");
    EXPECT_NE(engine.world().findByPath("/InA"), nullptr);
    EXPECT_TRUE(engine.log().contains("scenes/B.json: /objects/0/components/0/type: unknown component type"));
}

TEST_F(SceneTest, InstantiatedCopiesReferToTheirOwnParts) {
    // The reference "./Spark" points inside the object being copied, the case in which a plain
    // copy of the pointer would tie the new effect to the old one's child.
    auto roots = build(R"({"objects": [{"name": "Effect", "position": [5, 0, 0],
        "components": [{"type": "Recorder", "fields": {"target": "./Spark"}}], "children": [{"name": "Spark"}]}]})");
    engine.world().bringSceneToLife(std::move(roots), engine.world().activeScene());
    SceneObject& original = *engine.world().findByPath("/Effect");
    // The position passed in replaces the [5, 0, 0] from the file.
    SceneObject* copy = engine.instantiate(original, {1, 2, 3}, Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
    // The copy's reference has been moved to its own Spark, and the next line makes sure the
    // original still has the one it started with.
    EXPECT_EQ(copy->getComponent<Recorder>()->target.get(), copy->find("Spark"));
    EXPECT_EQ(original.getComponent<Recorder>()->target.get(), original.find("Spark"));
}

TEST_F(SceneTest, HiddenTemplateInstancesAreBuiltWhenFirstShownOrLookedInto) {
    // One reference stays within the instance ("~/Box/Lid") and one leaves it for the scene
    // ("/Hud"), so a late build has to resolve both sorts. Task is inactive, to show that it is
    // built but not brought to life.
    write("prefabs/Level.json", R"({"root": {"name": "Level", "tag": "Level", "position": [0, 1, 0],
        "components": [{"type": "Recorder", "fields": {"target": "~/Box/Lid", "label": "root"}}],
        "children": [{"name": "Box", "children": [
            {"name": "Lid", "components": [{"type": "Recorder", "fields": {"target": "/Hud"}}]},
            {"name": "Task", "active": false, "components": [{"type": "Recorder"}]}]}]}})");
    // All three instances are hidden, but Hud refers into Third. First is later shown and Second
    // is looked into by path, so each of them is built for a different reason.
    write("scenes/A.json", R"({"objects": [
        {"name": "Hud", "components": [{"type": "Recorder", "fields": {"target": "/Levels/Third/Box/Lid"}}]},
        {"name": "Levels", "children": [
            {"template": "prefabs/Level.json", "name": "First", "active": false, "position": [2, 0, 0]},
            {"template": "prefabs/Level.json", "name": "Second", "active": false,
             "overrides": {"Box/Lid": {"components": {"Recorder": {"fields": {"counter": 5}}}}}},
            {"template": "prefabs/Level.json", "name": "Third", "active": false}]}]})");
    engine.scenes().loadNow("A");
    World& world = engine.world();
    // A child by index is the object as it stands; a path to it would build it.
    SceneObject* first = world.findByPath("/Levels")->child(0);
    ASSERT_NE(first, nullptr);
    // Only the root stands, placed and tagged as a full build would have it.
    EXPECT_TRUE(first->contentDeferred());
    // Counts the children that stand now; asking does not trigger the build, and neither did
    // child(0).
    EXPECT_EQ(first->childCount(), 0u);
    EXPECT_EQ(first->tag(), "Level");
    // The instance's position replaces the template's [0, 1, 0] as a whole; the two are not added.
    EXPECT_EQ(first->transform().localPosition(), Vec3(2, 0, 0));
    // A reference from the scene into a hidden instance builds that one while the scene loads.
    SceneObject* third = world.findByPath("/Levels")->child(2);
    // Built, but still hidden: the reference needed a Lid to point to, not a visible level.
    EXPECT_FALSE(third->contentDeferred());
    EXPECT_EQ(world.findByPath("/Hud")->getComponent<Recorder>()->target.get(), third->find("Box/Lid"));
    // Drops the entries from loading, so the next comparison sees only what showing First causes.
    takeLog();

    // Shown: built whole, its inactive task included, references inside and out resolved, and
    // the creation hooks run for what is active, as for a level built at load.
    first->setActive(true);
    EXPECT_FALSE(first->contentDeferred());
    SceneObject* lid = first->find("Box/Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(first->getComponent<Recorder>()->target.get(), lid);
    // A path from the top is resolved against the running scene, although First is built long
    // after Hud was loaded.
    EXPECT_EQ(lid->getComponent<Recorder>()->target.get(), world.findByPath("/Hud"));
    ASSERT_NE(first->find("Box/Task"), nullptr);
    EXPECT_FALSE(first->find("Box/Task")->activeInHierarchy());
    // The parent's hooks run before the child's, and each component is created and enabled before
    // the next one starts. Task is missing because it is inactive.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"First.create", "First.enable", "Lid.create", "Lid.enable"}));

    // Looked into by path while hidden: built, overrides applied, and nothing comes to life.
    EXPECT_TRUE(world.findByPath("/Levels")->child(1)->contentDeferred());
    // The path goes on below Second's root, so finding Lid forces the build, unlike the child(1)
    // call above.
    SceneObject* secondLid = world.findByPath("/Levels/Second/Box/Lid");
    ASSERT_NE(secondLid, nullptr);
    // The override was held back with the rest of the description and is applied now, in place of
    // the Recorder's default.
    EXPECT_EQ(secondLid->getComponent<Recorder>()->counter, 5);
    EXPECT_FALSE(secondLid->activeInHierarchy());
    // Building leaves Second inactive, so none of its Recorders run their create or enable hooks.
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(SceneTest, AFaultInAHiddenInstanceIsRefusedWithFileAndPointerWhenBuilt) {
    write("prefabs/Level.json", R"({"root": {"name": "Level", "children": [{"name": "Box"}]}})");
    // The override names a Recorder, but the template's Box has no components. Nothing compares
    // the two until the instance is built, so loading the scene succeeds.
    write("scenes/A.json", R"({"objects": [{"name": "Levels", "children": [
        {"template": "prefabs/Level.json", "name": "Broken", "active": false,
         "overrides": {"Box": {"components": {"Recorder": {"fields": {"counter": 1}}}}}}]}]})");
    engine.scenes().loadNow("A");
    SceneObject* broken = engine.world().findByPath("/Levels")->child(0);
    ASSERT_NE(broken, nullptr);
    try {
        // Showing the object builds it on the spot, so the error reaches whoever calls setActive.
        broken->setActive(true);
        ADD_FAILURE() << "a Box without a Recorder was accepted";
    } catch (const SceneError& e) {
        // The scene is named, not the template, because the faulty override is written in the
        // scene. The pointer counts from the top of that file, just as it would if the instance
        // had been built during loading.
        EXPECT_EQ(e.file, "scenes/A.json");
        EXPECT_EQ(e.pointer, "/objects/0/children/0/overrides/Box/components/Recorder");
    }
    // Tried once: the object stays as it stood.
    EXPECT_FALSE(broken->contentDeferred());
    // No half-built Box is left hanging under the root after the failure.
    EXPECT_EQ(broken->childCount(), 0u);
}
