// A small UI fixture for the tests: an engine with the UI installed, a 720x1280 canvas (one
// screen pixel per reference pixel), helpers to build elements and to tap and drag through whole
// frames, and a Counter component whose operations event bindings call.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_queries.h"
#include "platform/ui/ui_system.h"

namespace velmora::test {

// Records the calls that event bindings make.
struct Counter : Component {
    int hits = 0;
    std::vector<std::string> calls;
    std::vector<bool> flags;
    std::vector<float> values;
    void Hit() { ++hits; }
    void Named(std::string s) { calls.push_back(std::move(s)); }
    void Flag(bool b) { flags.push_back(b); }
    void Value(float v) { values.push_back(v); }
    static void describe(TypeBuilder<Counter>& t) {
        t.field("hits", &Counter::hits).op("Hit", &Counter::Hit).op("Named", &Counter::Named)
            .op("Flag", &Counter::Flag).op("Value", &Counter::Value);
    }
};

class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int screenW = 720, int screenH = 1280) {
        registerUiTypes(reg);
        reg.addComponent<Counter>("Counter");
        e = std::make_unique<Engine>(reg, EngineSettings{.screenWidth = screenW, .screenHeight = screenH});
        installUi(*e);
        canvasObj = &e->world().createObject("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
        counterObj = &e->world().createObject("Counter");
        counter = counterObj->addComponent<Counter>();
    }

    // An element with a RectTransform; by default a fixed-size box centred on `pos` (reference
    // pixels from the parent's centre).
    SceneObject& box(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size, Vec2 anchorMin = {0.5f, 0.5f},
                     Vec2 anchorMax = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = e->world().createObject(name, parent ? parent : canvasObj);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
    // A box with an Image (catches pointers).
    SceneObject& panel(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        SceneObject& o = box(name, parent, pos, size);
        o.addComponent<Image>();
        return o;
    }
    // A panel with a Button whose onClick calls Counter.Named(name).
    Button& button(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size = {200, 100}) {
        SceneObject& o = panel(name, parent, pos, size);
        auto* b = o.addComponent<Button>();
        bind(b->onClick, "Named", std::string(name));
        return *b;
    }
    // Adds a binding to the Counter's operation `op`: a fixed argument, or the event's value.
    void bind(EventList& list, const std::string& op, OpArg arg = {}, bool dynamic = false) {
        const TypeInfo* type = reg.find<Counter>();
        list.bindings.push_back({Ref<SceneObject>(counterObj), type, type->operation(op), std::move(arg), dynamic});
    }

    void frame() { e->frame(0.02); }
    Vec2 at(const SceneObject& o) { return uiScreenPoint(o).value(); }
    // Pointer down at `p` in one frame, up in the next.
    void tap(Vec2 p) {
        e->input().pointerDown(p);
        frame();
        e->input().pointerUp();
        frame();
    }
    void tap(const SceneObject& o) { tap(at(o)); }

    // The draw item of `o`'s first image or text; fails when it is not drawn.
    UiDrawItem drawn(const SceneObject& o) {
        UiDrawItem found;
        bool any = false;
        forEachUiDrawItem(*e, [&](const UiDrawItem& item) {
            if (!any && item.object == &o) found = item, any = true;
        });
        EXPECT_TRUE(any) << o.path() << " is not drawn";
        return found;
    }
    std::vector<std::string> drawOrder() {
        std::vector<std::string> names;
        forEachUiDrawItem(*e, [&](const UiDrawItem& item) { names.push_back(item.object->name()); });
        return names;
    }

    TypeRegistry reg;
    std::unique_ptr<Engine> e;
    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* counterObj = nullptr;
    Counter* counter = nullptr;
};

inline void expectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-5);
    EXPECT_NEAR(got.g, want.g, 1e-5);
    EXPECT_NEAR(got.b, want.b, 1e-5);
    EXPECT_NEAR(got.a, want.a, 1e-5);
}

}  // namespace velmora::test
