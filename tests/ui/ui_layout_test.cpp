// Rect layout: anchors, stretching, pivots, localScale about the pivot, nesting, and the canvas
// scale on screens other than 720x1280.
#include "ui_test_support.h"

namespace velmora::test {
namespace {

class UiLayoutTest : public UiTest {};

void expectRect(const UiRect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3);
    EXPECT_NEAR(r.min.y, min.y, 1e-3);
    EXPECT_NEAR(r.max.x, max.x, 1e-3);
    EXPECT_NEAR(r.max.y, max.y, 1e-3);
}

struct LayoutCase {
    const char* what;
    int screenW, screenH;
    bool matchWidth;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec2 wantMin, wantMax;
};

TEST_F(UiLayoutTest, PlacesRectsByAnchorsPivotAndCanvasScale) {
    const LayoutCase cases[] = {
        {"fixed size at the centre", 720, 1280, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {260, 590}, {460, 690}},
        {"bottom-left corner", 720, 1280, false, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {"top-right corner, inset", 720, 1280, false, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {610, 1170}, {710, 1270}},
        {"pivot at the lower-left", 720, 1280, false, {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {360, 640}, {460, 740}},
        {"stretched with margins", 720, 1280, false, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {20, 20}, {700, 1260}},
        {"bar stretched along the bottom", 720, 1280, false, {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 150}, {0, 0}, {720, 150}},
        // 1080x1920: scale 1.5, offsets and sizes grow with it.
        {"larger phone", 1080, 1920, false, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 0}, {200, 100}, {540, 885}, {840, 1035}},
        // Square screen: the height limits the scale to 720/1280.
        {"square screen, corner", 720, 720, false, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {5.625f, 5.625f}, {61.875f, 61.875f}},
        {"square screen, stretched", 720, 720, false, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {720, 720}},
        {"square screen, width matched", 720, 720, true, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {10, 10}, {110, 110}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        e->setScreenSize(c.screenW, c.screenH);
        canvas->matchWidth = c.matchWidth;
        SceneObject& o = box("Box", nullptr, c.pos, c.size, c.anchorMin, c.anchorMax, c.pivot);
        expectRect(uiFrameOf(o)->rect, c.wantMin, c.wantMax);
        e->world().destroy(o);
        frame();
    }
}

TEST_F(UiLayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    SceneObject& grow = box("Grow", nullptr, {0, 0}, {100, 100}, {.5f, .5f}, {.5f, .5f}, {0, 0});
    grow.transform().setLocalScale({2, 2, 1});
    expectRect(uiFrameOf(grow)->rect, {360, 640}, {560, 840});

    // A half-size panel: its children shrink with it and their offsets halve too.
    SceneObject& parent = box("Panel", nullptr, {0, 0}, {400, 400});
    parent.transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(uiFrameOf(parent)->rect, {260, 540}, {460, 740});
    SceneObject& corner = box("Corner", &parent, {0, 0}, {100, 100}, {1, 1}, {1, 1}, {1, 1});
    expectRect(uiFrameOf(corner)->rect, {410, 690}, {460, 740});
    SceneObject& shifted = box("Shifted", &parent, {-100, 0}, {100, 100}, {1, 1}, {1, 1}, {1, 1});
    expectRect(uiFrameOf(shifted)->rect, {360, 690}, {410, 740});
    EXPECT_FLOAT_EQ(uiFrameOf(shifted)->scale.x, 0.5f);

    // Scale 0 (a panel tweened in from nothing) leaves an empty rect that nothing can hit.
    parent.transform().setLocalScale({0, 0, 1});
    const UiRect r = uiFrameOf(corner)->rect;
    EXPECT_FLOAT_EQ(r.size().x, 0);
    EXPECT_FLOAT_EQ(r.size().y, 0);
}

TEST_F(UiLayoutTest, ScreenPointIsTheRectCentreOnlyForUiElements) {
    SceneObject& parent = box("Panel", nullptr, {0, 300}, {400, 200});
    // An object without a RectTransform takes its parent's rect.
    SceneObject& plain = e->world().createObject("Plain", &parent);
    SceneObject& child = box("Child", &plain, {0, 0}, {50, 50}, {0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(at(parent), Vec2(360, 940));
    EXPECT_EQ(at(plain), Vec2(360, 940));
    EXPECT_EQ(at(child), Vec2(185, 865));
    EXPECT_EQ(at(*canvasObj), Vec2(360, 640));
    // Inactive elements still have a place (scripts aim at them before they show).
    parent.setActive(false);
    EXPECT_EQ(at(child), Vec2(185, 865));

    SceneObject& world = e->world().createObject("Crate");
    world.addComponent<RectTransform>();
    EXPECT_FALSE(uiScreenPoint(world).has_value());
}

}  // namespace
}  // namespace velmora::test
