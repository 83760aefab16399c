// A small world for the host tests: test component types with every kind of field a selector
// follows, a control type whose bindings `on:` selectors search, and a fixture scene of two
// levels (one hidden), a UI root and a main camera, built through the scene loader.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/scene_loader.h"
#include "platform/host/selector.h"

namespace velmora::test {

// The fixture registers the types below, creates an engine, builds a scene from the JSON text and
// brings it to life, then fills a SelectorEnv with two callbacks that stand in for the UI.
// Bindings in the scene call ops on a Probe, which records them, so a test can act on a control
// and read the effect on another object. Type, field and op names in the JSON must match those
// given at registration and in the describe functions.
enum class Mode { Idle, Busy };

struct Slot {
    std::string name;
    int size = 0;
    static void describe(TypeBuilder<Slot>& t) { t.field("name", &Slot::name).field("size", &Slot::size); }
};

struct Probe : Component {
    int count = 0;
    float speed = 0;
    Vec3 offset{0, 0, 0};
    Mode mode = Mode::Idle;
    Ref<SceneObject> target;
    Ref<Probe> peer;
    std::vector<Slot> slots;
    // Keeps the arguments in call order, so a test sees how often Tap ran and with what. Like
    // hits, it is left out of describe and is read directly from C++.
    std::vector<bool> taps;
    int hits = 0;

    void hit() { ++hits; }
    void tap(bool on) { taps.push_back(on); }
    // Names given here are what scene data and bindings use: "Hit" and "Tap" reach hit() and
    // tap(). A new field needs an entry here before the JSON can set it.
    static void describe(TypeBuilder<Probe>& t) {
        t.field("count", &Probe::count).field("speed", &Probe::speed).field("offset", &Probe::offset)
            .field("mode", &Probe::mode).field("target", &Probe::target).field("peer", &Probe::peer)
            .field("slots", &Probe::slots).op("Hit", &Probe::hit).op("Tap", &Probe::tap);
    }
};

// Stands in for a UI control: interactable while its flag is set and it is active and enabled.
struct TestControl : Component {
    bool interactable = true;
    EventList onClick;
    static void describe(TypeBuilder<TestControl>& t) {
        t.field("interactable", &TestControl::interactable).field("onClick", &TestControl::onClick);
    }
};

// Records the pointer events each frame delivers, as "f<frame> down|move|up x,y".
struct PointerLog : Component {
    std::vector<std::string> events;
    void onUpdate() override {
        for (const PointerEvent& p : engine().input().pointerEvents()) {
            const char* k = p.kind == PointerEvent::Kind::Down ? "down" : p.kind == PointerEvent::Kind::Move ? "move" : "up";
            // Positions are cut to whole numbers toward zero: a press at (100.7, 200.2) in frame 3
            // reads "f3 down 100,200".
            events.push_back("f" + std::to_string(engine().time().frameCount()) + " " + k + " " +
                             std::to_string(static_cast<int>(p.position.x)) + "," + std::to_string(static_cast<int>(p.position.y)));
        }
    }
};

// The four Probes have counts 1 to 4, so a count tells which one a selector found. Three objects
// are named Stage, the first under an inactive parent. Off comes before Play with the same binding
// but is not interactable, so a search for Hit has to pass over it. On the z axis, Ahead at 5 and
// Behind at -20 lie on either side of the camera at -10.
inline const char* kFixtureScene = R"({"objects": [
  {"name": "Level1", "active": false, "children": [
    {"name": "Stage", "components": [{"type": "Probe", "fields": {"count": 1}}]}]},
  {"name": "Level2", "children": [
    {"name": "Stage", "components": [{"type": "Probe", "fields": {
        "count": 2, "speed": 0.1, "offset": [1, 2, 3], "mode": "Busy", "target": "/Ui/Play", "peer": "/Level1/Stage",
        "slots": [{"name": "a", "size": 4}, {"name": "b", "size": 5}]}}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Deep", "components": [{"type": "Probe", "fields": {"count": 3}}]}]}]},
  {"name": "Level3", "children": [
    {"name": "Stage", "components": [{"type": "Probe", "fields": {"count": 4}}]}]},
  {"name": "Ui", "children": [
    {"name": "Off", "components": [{"type": "TestControl", "fields": {"interactable": false,
        "onClick": [{"target": "/Level2/Stage", "type": "Probe", "op": "Hit"}]}}]},
    {"name": "Play", "components": [{"type": "TestControl", "fields": {
        "onClick": [{"target": "/Level2/Stage", "type": "Probe", "op": "Hit"}]}}]},
    {"name": "Yes", "components": [{"type": "TestControl", "fields": {
        "onClick": [{"target": "/Level2/Stage", "type": "Probe", "op": "Tap", "arg": true}]}}]}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Ahead", "position": [0, 0, 5]},
  {"name": "Behind", "position": [0, 0, -20]}
]})";

class HostWorldTest : public ::testing::Test {
protected:
    // Registration comes first because the scene text refers to these types by name when it is
    // built.
    HostWorldTest() {
        reg.addEnum<Mode>("Mode", {{"Idle", Mode::Idle}, {"Busy", Mode::Busy}});
        reg.addRecord<Slot>("Slot");
        reg.addComponent<Probe>("Probe");
        reg.addComponent<TestControl>("TestControl");
        reg.addComponent<PointerLog>("PointerLog");
        e = std::make_unique<Engine>(reg, EngineSettings{.screenWidth = 720, .screenHeight = 1280});
        SceneLoader loader(*e);
        e->world().bringSceneToLife(loader.buildScene("fixture.json", Json::parse(kFixtureScene)), e->world().activeScene());
        // UI points: every object under /Ui is a 100x100 element at (100, 200 * sibling index).
        env.uiScreenPoint = [](const SceneObject& o) -> std::optional<Vec2> {
            // The parent is tested first because root objects have none. Objects that are not
            // direct children of Ui get no screen point.
            if (!o.parent() || o.parent()->name() != "Ui") return std::nullopt;
            // Sibling indexes start at 0, so Off is at (100, 200), Play at (100, 400) and Yes at
            // (100, 600).
            return Vec2(100, 200 * static_cast<float>(o.siblingIndex() + 1));
        };
        env.isInteractableControl = [](const Component& c) {
            // Gives null for other component types, so a Probe counts as no control instead of
            // failing.
            auto* t = dynamic_cast<const TestControl*>(&c);
            return t && t->interactable && t->isActiveAndEnabled();
        };
    }

    // The result is dereferenced unchecked, so pass only paths that exist.
    SceneObject& at(const char* path) { return *e->world().findByPath(path); }

    // Members are destroyed in reverse order, so the engine goes before the registry it was built
    // from. Keep reg declared ahead of e.
    TypeRegistry reg;
    std::unique_ptr<Engine> e;
    SelectorEnv env;
};

}  // namespace velmora::test
