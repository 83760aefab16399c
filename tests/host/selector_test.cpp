// Selectors over the fixture scene: each form resolves to the intended object, component or
// value, the "fewest inactive objects on the path" rule picks the playing level's component,
// and every way of matching nothing is an error that names the selector.
#include "host_test_support.h"

namespace velmora::test {
namespace {

class SelectorTest : public HostWorldTest {
protected:
    // "Type@/path" for a component, "/path" for an object, the JSON of a value; "error: ..." else.
    std::string resolve(const std::string& text) {
        std::string error;
        auto sel = parseSelector(text, error);
        if (!sel) return "error: " + error;
        auto s = resolveSelector(*sel, e->world(), env, error);
        if (!s) return "error: " + error;
        if (s->component && !s->type) return s->component->type().name + "@" + s->component->object().path();
        if (s->object && !s->type) return s->object->path();
        return s->value().dump();
    }
};

TEST_F(SelectorTest, EachFormResolvesToItsTarget) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Level2/Stage", "/Level2/Stage"},
        {"/Level1/Stage", "/Level1/Stage"},                // paths reach inactive objects too
        {"/Main Camera", "/Main Camera"},
        // Level1 (inactive root) and Hidden lose to Level2; Level2 beats Level3 by scene order.
        {"Probe", "Probe@/Level2/Stage"},
        {"/Level1>>Probe", "Probe@/Level1/Stage"},
        {"/Level2/Hidden>>Probe", "Probe@/Level2/Hidden/Deep"},
        {"Probe.count", "2"},
        {"/Level3/Stage.count", "4"},                      // a field of the object's components
        {"Probe.mode", "\"Busy\""},                        // enums by name
        {"Probe.target", "\"/Ui/Play\""},                  // references as paths
        {"Probe.peer", "\"/Level1/Stage\""},
        {"Probe.peer.count", "1"},                         // following a component reference
        {"Probe.target>>TestControl", "TestControl@/Ui/Play"},
        {"Probe.slots[1].size", "5"},
        {"Probe.slots[0]", "{\"name\":\"a\",\"size\":4}"},
        {"Probe.offset[2]", "3.0"},
        {"on:Probe.Hit", "TestControl@/Ui/Play"},          // /Ui/Off calls it too, but is not interactable
        {"on:Probe.Tap(true)", "TestControl@/Ui/Yes"},
        {"on:Probe.Tap", "TestControl@/Ui/Yes"},
        {"on:Probe.Tap(true).interactable", "true"},
    };
    for (auto& [text, want] : cases) EXPECT_EQ(resolve(text), want) << text;
}

TEST_F(SelectorTest, NothingMatchingIsAnErrorNamingTheSelector) {
    const std::pair<const char*, const char*> cases[] = {
        {"/Nope", "selector /Nope: no object at /Nope"},
        {"/Level2/Stage/Nope", "no object at /Level2/Stage/Nope"},
        {"Nope", "no component type named Nope"},
        {"Camera>>Probe", "no live Probe component under /Main Camera"},
        {"Probe.nope", "Probe has no field nope"},
        {"/Level2.count", "/Level2 has no component with a field count"},
        {"Probe.count.x", "a value of type int has no fields"},
        {"Probe.slots[2]", "out of range (the list has 2)"},
        {"Probe.offset[3]", "out of range"},
        {"Probe.count[0]", "a value of type int cannot be indexed"},
        {"/Level1/Stage.peer.count", "the reference before it is null"},
        {"on:Probe.Tap(false)", "no active, interactable control calls Probe.Tap(false)"},
        {"on:Probe.Tap(\"x\")", "Probe.Tap takes bool"},
        {"on:Probe.Nope", "Probe has no operation Nope"},
        // Syntax errors.
        {"", "empty"},
        {"Probe..count", "expected a field name after '.'"},
        {"/Level2//Stage", "empty object name"},
        {"/", "expected an object name"},
        {"on:Probe", "expected on:Type.Operation"},
        {"on:Probe.Tap(true", "missing ')'"},
        {"on:Probe.Tap(maybe)", "expected a number, true, false, null"},
        {"Probe[x]", "expected [index]"},
        {"Probe>>", "expected a type name after >>"},
        {"Probe!", "unexpected '!' at position 6"},
    };
    for (auto& [text, want] : cases) {
        const std::string got = resolve(text);
        EXPECT_EQ(got.rfind("error: ", 0), 0u) << text << " gave " << got;
        EXPECT_NE(got.find(want), std::string::npos) << text << " gave " << got;
    }
}

TEST_F(SelectorTest, ActivationAndDestructionChangeTheWinner) {
    at("/Level2").setActive(false);
    EXPECT_EQ(resolve("Probe"), "Probe@/Level3/Stage");
    at("/Level3").setActive(false);
    at("/Level1").setActive(true);
    EXPECT_EQ(resolve("Probe"), "Probe@/Level1/Stage");
    // An object queued for destruction is gone for selectors at once, before the frame ends.
    e->world().destroy(at("/Level1"));
    EXPECT_EQ(resolve("Probe"), "Probe@/Level2/Stage");  // Level2 and Level3: one inactive each, scene order
    e->world().destroy(at("/Level2"));
    e->frame(1.0 / 60);
    EXPECT_EQ(resolve("Probe"), "Probe@/Level3/Stage");
    EXPECT_EQ(resolve("/Level2/Stage"), "error: selector /Level2/Stage: no object at /Level2/Stage");
}

TEST_F(SelectorTest, ScreenPointsComeFromTheUiOrTheMainCamera) {
    std::string error;
    EXPECT_EQ(selectionScreenPoint(at("/Ui/Play"), e->world(), env, error), Vec2(100, 400));
    // On the camera's axis: the middle of a 720x1280 screen.
    auto ahead = selectionScreenPoint(at("/Ahead"), e->world(), env, error);
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 360, 1e-3);
    EXPECT_NEAR(ahead->y, 640, 1e-3);
    EXPECT_FALSE(selectionScreenPoint(at("/Behind"), e->world(), env, error));
    EXPECT_NE(error.find("/Behind is behind the main camera"), std::string::npos) << error;
    at("/Main Camera").setActive(false);
    EXPECT_FALSE(selectionScreenPoint(at("/Ahead"), e->world(), env, error));
    EXPECT_NE(error.find("not a UI element and there is no main camera"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora::test
