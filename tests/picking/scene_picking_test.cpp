// A tap on a 3D object with a collider reaches its event trigger; UI on top still wins.
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"
#include "platform/platform_modules.h"

using namespace velmora;

namespace {

// The test sends pointer presses through the engine's input and reads the result as a count. The
// scene's EventTrigger names its target object, component type and op as strings, which leads to
// the Tap op that Counter publishes in describe. One scene serves three taps and taps is never
// reset, so the count expected after each tap includes those before it.
struct Counter : Component {
    int taps = 0;
    static void describe(TypeBuilder<Counter>& t) { t.op("Tap", &Counter::Tap); }
    void Tap() { ++taps; }
};

}  // namespace

TEST(ScenePicking, TapOnObjectCallsItsTriggerUnlessUiCoversIt) {
    TypeRegistry reg;
    registerModules(reg, platformModules(), {"ui", "physics", "picking"});
    // Must come before buildScene, because the scene text names "Counter" both as a component type
    // and as the type of the click target.
    reg.addComponent<Counter>("Counter");
    Engine e(reg);
    installModules(e, platformModules(), {}, {"ui", "physics", "picking"});
    SceneLoader loader(e);
    auto roots = loader.buildScene("test.json", Json::parse(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Piece", "components": [
            {"type": "BoxCollider"}, {"type": "Counter"},
            {"type": "EventTrigger", "fields": {"pointerClick": [{"target": "/Piece", "type": "Counter", "op": "Tap"}]}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Cover", "active": false, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                                                              {"type": "Image"}]}]}
    ]})"));
    e.world().bringSceneToLife(std::move(roots), e.world().activeScene());
    e.frame(0.02);
    auto* counter = e.world().findByPath("/Piece")->getComponent<Counter>();
    const Vec2 centre{360, 640};
    // Press and release each get a frame of their own, so the engine sees the pointer held down
    // before it sees it lifted.
    auto tap = [&](Vec2 at) {
        e.input().pointerDown(at);
        e.frame(0.02);
        e.input().pointerUp();
        e.frame(0.02);
    };
    tap(centre);
    EXPECT_EQ(counter->taps, 1);
    tap({20, 20});  // beside the piece: nothing
    EXPECT_EQ(counter->taps, 1);
    e.world().findByPath("/Canvas/Cover")->setActive(true);
    tap(centre);  // a panel on top swallows the tap
    // The same point raised the count earlier, so an unchanged 1 shows that Cover alone kept the
    // tap from Piece.
    EXPECT_EQ(counter->taps, 1);
}
