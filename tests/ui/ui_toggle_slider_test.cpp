// Toggles and sliders: their events carry the new value and fire only on a change; slider
// values are clamped and rounded and follow the pointer; the check mark, fill and handle follow
// the state.
#include "ui_test_support.h"

#include <cmath>

namespace velmora::test {
namespace {

class UiToggleSliderTest : public UiTest {
protected:
    Toggle& makeToggle(bool on) {
        SceneObject& o = panel("Sound", nullptr, {0, 0}, {100, 100});
        SceneObject& check = panel("Check", &o, {0, 0}, {60, 60});
        auto* t = o.addComponent<Toggle>();
        t->graphic = &check;
        t->setIsOnWithoutNotify(on);
        bind(t->onValueChanged, "Flag", {}, true);
        return *t;
    }
    // A 400-pixel track from x=160 to x=560, with fill and handle children.
    Slider& makeSlider(float lo, float hi, bool whole) {
        SceneObject& o = panel("Volume", nullptr, {0, 0}, {400, 40});
        SceneObject& fill = box("Fill", &o, {0, 0}, {0, 0}, {0, 0}, {0, 1});
        SceneObject& handle = box("Handle", &o, {0, 0}, {30, 30}, {0, 0.5f}, {0, 0.5f});
        auto* s = o.addComponent<Slider>();
        s->minValue = lo;
        s->maxValue = hi;
        s->wholeNumbers = whole;
        s->fillRect = fill.getComponent<RectTransform>();
        s->handleRect = handle.getComponent<RectTransform>();
        s->setValueWithoutNotify(lo);
        bind(s->onValueChanged, "Value", {}, true);
        return *s;
    }
};

TEST_F(UiToggleSliderTest, ToggleClickFlipsAndReportsTheNewState) {
    Toggle& t = makeToggle(false);
    SceneObject& check = *t.graphic;
    EXPECT_FALSE(check.activeSelf());
    tap(t.object());
    EXPECT_TRUE(t.isOn);
    EXPECT_TRUE(check.activeSelf());
    tap(t.object());
    EXPECT_EQ(counter->flags, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check.activeSelf());

    // From code: an event only on a change; without notify, none at all but the mark follows.
    t.setIsOn(false);
    t.setIsOn(true);
    t.setIsOnWithoutNotify(false);
    EXPECT_FALSE(check.activeSelf());
    EXPECT_EQ(counter->flags, (std::vector<bool>{true, false, true}));

    t.interactable = false;
    tap(t.object());
    EXPECT_FALSE(t.isOn);
}

TEST_F(UiToggleSliderTest, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        const char* what;
        float lo, hi;
        bool whole;
        float start, set, want;
        bool event;
    };
    const Case cases[] = {
        {"inside the range", 0, 1, false, 0, 0.4f, 0.4f, true},
        {"above the range", 0, 1, false, 0, 7, 1, true},
        {"below the range", 2, 5, false, 3, -1, 2, true},
        {"unchanged", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
        {"clamped to where it already is", 0, 1, false, 1, 3, 1, false},
        {"rounded", 0, 10, true, 0, 3.6f, 4, true},
        {"rounds to the same whole number", 0, 10, true, 4, 4.2f, 4, false},
        {"rounded then clamped", 0, 10, true, 0, 10.4f, 10, true},
        {"reversed range still clamps", 1, 0, false, 0.5f, 2, 1, true},
        {"NaN refused", 0, 1, false, 0.5f, NAN, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slider& s = makeSlider(c.lo, c.hi, c.whole);
        s.setValueWithoutNotify(c.start);
        counter->values.clear();
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value, c.want);
        EXPECT_EQ(counter->values.size(), c.event ? 1u : 0u);
        if (c.event && !counter->values.empty()) {
            EXPECT_FLOAT_EQ(counter->values[0], c.want);
        }
        e->world().destroy(s.object());
        frame();
    }
}

TEST_F(UiToggleSliderTest, DraggingSetsTheValueAlongTheTrackAndMovesFillAndHandle) {
    Slider& s = makeSlider(0, 100, true);
    // Press a quarter along the track, drag past its right end, then back to the middle.
    e->input().pointerDown(Vec2(260, 640));
    frame();
    EXPECT_FLOAT_EQ(s.value, 25);
    e->input().pointerMove(Vec2(700, 900));
    frame();
    EXPECT_FLOAT_EQ(s.value, 100);
    e->input().pointerMove(Vec2(361, 100));  // off the slider: still dragging it
    e->input().pointerUp();
    frame();
    EXPECT_FLOAT_EQ(s.value, 50);
    EXPECT_EQ(counter->values, (std::vector<float>{25, 100, 50}));

    const RectTransform& fill = *s.fillRect;
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(at(s.handleRect->object()).x, 360);

    // A non-interactable slider keeps its value.
    s.interactable = false;
    tap(Vec2(200, 640));
    EXPECT_FLOAT_EQ(s.value, 50);
}

}  // namespace
}  // namespace velmora::test
