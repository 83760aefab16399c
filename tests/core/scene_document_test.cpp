// Scene files read with their hidden template instances kept as text: what is cut down, that
// putting the text back gives exactly what the JSON parser gives, and that a faulty file is
// refused with the parser's own message wherever the fault is.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/asset_store.h"
#include "platform/core/scene_document.h"

using namespace velmora;

namespace {

// The document with every reduced instance replaced by its whole description.
Json expanded(const SceneDocument& doc, const Json& node, const std::string& pointer) {
    // Asked before going into the node, because a cut-down instance is still an object and walking
    // it would copy its nulls. The pointer grows by one key or index per level, as in
    // "/objects/0/children/0", and must match the one the document filed the text under.
    if (auto full = doc.fullDescription(pointer)) return *full;
    if (node.is_object()) {
        Json out = Json::object();
        for (auto& [key, value] : node.items()) out[key] = expanded(doc, value, pointer + "/" + key);
        return out;
    }
    if (node.is_array()) {
        Json out = Json::array();
        for (size_t i = 0; i < node.size(); ++i) out.push_back(expanded(doc, node[i], pointer + "/" + std::to_string(i)));
        return out;
    }
    return node;
}

// Only SceneError is turned into text; another exception type escapes and fails the test. The word
// "accepted" stands for no error, and the fault test below branches on it.
std::string errorOf(auto&& fn) {
    try {
        fn();
    } catch (const SceneError& e) {
        return e.what();
    }
    return "accepted";
}

// Carries what an instance needs to be cut down (a template, a name, active false) along with
// overrides and children, the parts that are kept as text.
const char* const kLevel = R"({"template": "prefabs/Level.json", "name": "L", "active": false, "position": [1, 2.5, -3e2],
    "overrides": {"Box": {"active": false}}, "children": [{"name": "Extra"}]})";

// The object lands at /objects/0/children/0. The text is pasted in as it is, so a string with a
// comma in it can add further siblings.
std::string sceneWith(const std::string& object) {
    return R"({"name": "S", "objects": [{"name": "Parent", "children": [)" + object + "]}]}";
}

}  // namespace

TEST(SceneDocumentTest, HiddenInstancesAreCutDownAndTheirTextGivesWhatTheParserGives) {
    struct Case {
        const char* what;
        std::string object;
        std::vector<std::string> reduced;
    };
    const std::string nested = std::string(R"({"template": "prefabs/Level.json", "name": "Outer", "active": false,
        "children": [)") + kLevel + "]}";
    // Each case lists the pointers expected to be cut down. Those with an empty list differ from a
    // plain hidden instance in one respect, and that alone must keep them whole.
    const Case cases[] = {
        {"a hidden instance", kLevel, {"/objects/0/children/0"}},
        {"one inside another: the outer one only", nested, {"/objects/0/children/0"}},
        {"two, the second after a plain object",
         std::string(kLevel) + R"(, {"name": "Plain", "children": [)" + kLevel + "]}",
         {"/objects/0/children/0", "/objects/0/children/1/children/0"}},
        {"shown", R"({"template": "prefabs/Level.json", "name": "L", "active": true})", {}},
        {"no name", R"({"template": "prefabs/Level.json", "active": false})", {}},
        {"an override of its root", R"({"template": "t.json", "name": "L", "active": false, "overrides": {"": {"tag": "x"}}})", {}},
        {"a key given twice", R"({"template": "t.json", "name": "A", "name": "B", "active": false})", {}},
        {"an escaped key", R"({"template": "t.json", "n\u0061me": "A", "active": false})", {}},
        {"text beyond ASCII and escapes",
         R"({"template": "t.json", "name": "Ni\u00f1o \ud83d\ude00 caf)" "\xc3\xa9" R"(\n", "active": false,
             "overrides": {"A": {"name": "\"\\\/\b\f\r\t"}}, "children": [{"name": 0.5}, -0, 1E+2, true, null, []]})",
         {"/objects/0/children/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = sceneWith(c.object);
        const auto doc = SceneDocument::parse("scenes/S.json", text);
        std::vector<std::string> reduced;
        // The third pointer lies inside the first, so the nested case shows that the inner
        // instance is not filed separately.
        for (const char* p : {"/objects/0/children/0", "/objects/0/children/1/children/0", "/objects/0/children/0/children/0"})
            if (doc->isReduced(p)) reduced.push_back(p);
        EXPECT_EQ(reduced, c.reduced);
        // The count catches an instance cut down at a pointer that is not probed above.
        EXPECT_EQ(doc->reducedCount(), c.reduced.size());
        // Holds for the cases left whole as well: a repeated or escaped key must come out just as
        // the parser reads it.
        EXPECT_EQ(expanded(*doc, doc->json(), ""), Json::parse(text));
        // What the loader reads of a cut-down instance is as written; what is cut is null.
        if (!c.reduced.empty()) {
            const Json& stub = doc->json()["objects"][0]["children"][0];
            EXPECT_EQ(stub["active"], false);
            // The default is an empty object, not null, so a missing "children" key would fail
            // here. Only a key that is present and set to null passes.
            EXPECT_TRUE(stub.value("children", Json::object()).is_null());
        }
    }
}

TEST(SceneDocumentTest, TheShippedGameplaySceneKeepsEveryLevelAsText) {
    // The path is relative, so the test has to run from the folder that holds assets.
    std::ifstream in("assets/scenes/GamePlay.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = SceneDocument::parse("scenes/GamePlay.json", text.str());
    // Tied to the shipped scene: adding or removing a hidden level there changes this number.
    EXPECT_EQ(doc->reducedCount(), 50u);
    EXPECT_EQ(expanded(*doc, doc->json(), ""), Json::parse(text.str()));
}

// A fault anywhere, inside a hidden instance or out, is refused with the message reading the file
// whole gives; texts the parser takes whole are taken.
TEST(SceneDocumentTest, FaultsAreRefusedWithTheParsersMessage) {
    // 600 nested arrays, which is beyond the 512 levels the JSON reader allows.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    // Most entries put the fault inside a hidden instance, where the text is skimmed rather than
    // parsed into values, so the skimming has to notice bad escapes, bad UTF-8, bad numbers and
    // excess depth by itself. The later ones break or vary the text around the instance.
    const std::string faults[] = {
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [1,]})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "overrides": {"A": "\x"}})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "overrides": {"A": "\udc00"}})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "overrides": {"A": "\ud800x"}})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "overrides": {"A": ")" "\xc0\xaf" R"("}})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "overrides": {"A": ")" "\xed\xa0\x80" R"("}})"),
        sceneWith("{\"template\": \"t.json\", \"name\": \"L\", \"active\": false, \"overrides\": {\"A\": \"tab\there\"}}"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [1e999]})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [01]})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [-]})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [tru]})"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [)" + deep + "]}"),
        sceneWith(R"({"template": "t.json", "name": "L", "active": false, "children": [{"name": "x"})"),
        sceneWith(kLevel) + " trailing",
        sceneWith(kLevel).substr(0, 40),
        "\xef\xbb\xbf" + sceneWith(kLevel),
        sceneWith(kLevel) + " \n",
        "[1, 2]",
        "",
    };
    for (const std::string& text : faults) {
        SCOPED_TRACE(text.substr(0, 120));
        // The full parser's answer is the yardstick, so no message is spelled out here and the
        // list may mix refused and accepted texts.
        const std::string whole = errorOf([&] { AssetStore::parseJson("scenes/S.json", text); });
        EXPECT_EQ(errorOf([&] { SceneDocument::parse("scenes/S.json", text); }), whole);
        // Acceptance by both is not enough; the values must agree too.
        if (whole == "accepted") {
            const auto doc = SceneDocument::parse("scenes/S.json", text);
            EXPECT_EQ(expanded(*doc, doc->json(), ""), AssetStore::parseJson("scenes/S.json", text));
        }
    }
}
