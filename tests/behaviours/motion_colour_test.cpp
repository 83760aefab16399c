// Motion and colour behaviours: each on its own time base (physics step, scaled frame time, the
// game clock or real time), and the rules that a glance at the Kit scene would not show.
#include <cmath>

#include "behaviours/animation_script.h"
#include "behaviours/auto_move_and_rotate.h"
#include "behaviours/color_blinker.h"
#include "behaviours/draw_gizmos.h"
#include "behaviours/emission.h"
#include "behaviours/flasher.h"
#include "behaviours/gizmo_object.h"
#include "behaviours/movement_controller.h"
#include "behaviours/offset_material.h"
#include "behaviours/police_lights.h"
#include "behaviours/sky_rotation.h"
#include "behaviours/ui_slide_in.h"
#include "behaviours_fixture.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/scene_environment.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

using namespace velmora;
using namespace velmora::test;

namespace {

void expectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-3) << what;
    EXPECT_NEAR(got.g, want.g, 1e-3) << what;
    EXPECT_NEAR(got.b, want.b, 1e-3) << what;
    EXPECT_NEAR(got.a, want.a, 1e-3) << what;
}

MeshRenderer& meshWithMaterial(SceneObject& o) {
    auto* r = o.addComponent<MeshRenderer>();
    std::string error;
    r->materials.push_back(AssetRef<Material>(o.engine().assets().load<Material>("builtin:default", error)));
    return *r;
}

}  // namespace

// floatRate 1 and 0.01 per step: 50 steps a second. The object rises for one phase, falls for two,
// rises for two, and so on.
TEST_F(BehavioursTest, AnimationScriptFloatsOnePhaseUpThenTwoDownThenTwoUp) {
    SceneObject& o = make("Pickup");
    auto* a = o.addComponent<AnimationScript>();
    a->isAnimated = a->isFloating = true;
    a->floatSpeed = 0.01f;
    a->floatRate = 1;
    struct Sample { double t; float y; };
    const Sample samples[] = {{1, 0.5f}, {2, 0.0f}, {3, -0.5f}, {4, 0.0f}, {5, 0.5f}, {6, 0.0f}, {7, -0.5f}};
    double now = 0;
    for (const Sample& s : samples) {
        run(s.t - now);
        now = s.t;
        // A phase may run a step long as its timer sums 0.02 s steps.
        EXPECT_NEAR(o.transform().localPosition().y, s.y, 0.07f) << "at " << s.t << " s";
    }
}

TEST_F(BehavioursTest, AnimationScriptWithoutItsMasterSwitchDoesNothing) {
    SceneObject& o = make("Still");
    auto* a = o.addComponent<AnimationScript>();
    a->isRotating = a->isFloating = a->isScaling = true;
    a->rotationAngle = {0, 90, 0};
    a->rotationSpeed = 1;
    a->floatSpeed = 0.1f;
    a->floatRate = 0.5f;
    a->endScale = {3, 3, 3};
    a->scaleSpeed = 1;
    a->scaleRate = 1;
    run(2);
    EXPECT_EQ(o.transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(o.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(o.transform().localEulerAngles().y, 0, 1e-3);
    EXPECT_EQ(a->floatTimer, 0.0f);

    // Switched on, all three run on the physics step.
    a->isAnimated = true;
    run(0.5);
    EXPECT_NEAR(o.transform().localEulerAngles().y, 45, 0.1);
    EXPECT_GT(o.transform().localScale().x, 1.5f);
    EXPECT_NEAR(o.transform().localPosition().y, 2.5f, 1e-3);  // 25 steps of 0.1
}

TEST_F(BehavioursTest, AutoMoveAndRotateKeepsGoingAtTimeScaleZeroOnlyOnRealTime) {
    for (bool real : {false, true}) {
        SCOPED_TRACE(real ? "ignoreTimescale" : "scaled");
        SceneObject& o = make("Drifter");
        auto* m = o.addComponent<AutoMoveAndRotate>();
        m->moveUnitsPerSecond = {{1, 0, 0}, Space::World};
        m->rotateDegreesPerSecond = {{0, 30, 0}, Space::Local};
        m->ignoreTimescale = real;
        engine.time().setTimeScale(1);
        step();
        const float x0 = o.transform().position().x;
        engine.time().setTimeScale(0);
        run(2);
        EXPECT_NEAR(o.transform().position().x - x0, real ? 2.0f : 0.0f, 1e-3);
        engine.time().setTimeScale(0.5f);
        const float x1 = o.transform().position().x;
        run(2);
        EXPECT_NEAR(o.transform().position().x - x1, real ? 2.0f : 1.0f, 1e-3);
        engine.destroy(o);
        step();
    }
}

TEST_F(BehavioursTest, MovementControllerSwaysOnlyTheChosenAxesAboutItsStart) {
    SceneObject& o = make("Buoy");
    o.transform().setLocalPosition({2, 3, 4});
    auto* m = o.addComponent<MovementController>();
    m->moveY = true;
    m->amplitude = {5, 0.5f, 5};
    run(1);
    const float phase = 1.2f * 1.0f;
    EXPECT_NEAR(o.transform().position().x, 2, 1e-4);
    EXPECT_NEAR(o.transform().position().y, 3 + 0.5f * std::sin(phase), 1e-3);
    EXPECT_NEAR(o.transform().position().z, 4, 1e-4);
}

// The first fade is timed from clock 0: started 2.5 s in with FadeDuration 1, the colour is Color2
// on the first frame and fades back to Color1 over the next second.
TEST_F(BehavioursTest, ColorBlinkerStartingLateShowsColor2FirstThenFadesBack) {
    run(2.5);
    SceneObject& o = make("Blinker");
    MeshRenderer& r = meshWithMaterial(o);
    auto* b = o.addComponent<ColorBlinker>();
    b->Color1 = {0, 0, 1, 1};
    b->Color2 = {1, 1, 0, 1};
    step();
    expectColor(r.instanceMaterial().color, b->Color2, "first frame");
    run(0.5);
    expectColor(r.instanceMaterial().color, {0.5f, 0.5f, 0.5f, 1}, "half way back");
    run(0.5);
    expectColor(r.instanceMaterial().color, b->Color1, "back at Color1");

    // From the start of the game the first fade runs Color1 to Color2 (the default grey to white).
    SceneObject& early = make("Early");
    MeshRenderer& r2 = meshWithMaterial(early);
    early.addComponent<ColorBlinker>()->FadeDuration = 0;  // no division by zero: it switches at once
    step();
    expectColor(r2.instanceMaterial().color, {1, 1, 1, 1}, "zero duration");
    EXPECT_FALSE(std::isnan(r2.instanceMaterial().color.r));
}

TEST_F(BehavioursTest, FlasherDrivesEveryPartItsObjectHasByTheClock) {
    SceneObject& o = make("Beacon");
    MeshRenderer& mesh = meshWithMaterial(o);
    auto* light = o.addComponent<Light>();
    auto* sprite = o.addComponent<SpriteRenderer>();
    auto* group = o.addComponent<CanvasGroup>();
    auto* f = o.addComponent<flasher>();
    f->speed = 0.5f;
    f->col1 = {0, 0, 0, 1};
    f->col2 = {0, 0, 1, 1};
    struct Sample { double t; float p; };
    double now = 0;
    for (const Sample& s : {Sample{1, 0.5f}, Sample{2, 1.0f}, Sample{3, 0.5f}, Sample{4, 0.0f}}) {
        run(s.t - now);
        now = s.t;
        SCOPED_TRACE(::testing::Message() << "at " << s.t << " s");
        expectColor(sprite->color, {0, 0, s.p, 1}, "sprite");
        expectColor(mesh.instanceMaterial().color, {1, 0.9215686f * s.p, 0.0156863f * s.p, 1}, "mesh");
        expectColor(light->color, {1, 0.9215686f * s.p, 0.0156863f * s.p, 1}, "light");
        EXPECT_NEAR(group->alpha, 0.4f + 0.6f * s.p, 1e-3);
    }
}

// Sampled once a second from 1 s: ping-pong(1) = 1 gives black, ping-pong(2) = 0 green.
TEST_F(BehavioursTest, EmissionIsSampledOnceASecond) {
    SceneObject& o = make("Glow");
    MeshRenderer& r = meshWithMaterial(o);
    o.addComponent<Emission>();
    run(0.9);
    EXPECT_FALSE(r.hasInstanceMaterial() && r.instanceMaterial().hasColor("_EmissionColor"));
    run(0.2);
    const Color first = r.instanceMaterial().getColor("_EmissionColor");
    EXPECT_LT(first.g, 0.1f);
    run(0.7);
    EXPECT_EQ(r.instanceMaterial().getColor("_EmissionColor"), first);  // unchanged between samples
    run(0.3);
    EXPECT_GT(r.instanceMaterial().getColor("_EmissionColor").g, 0.9f);
}

// At 60 frames a second each step of 0.05 s lasts three frames (rounded up to whole frames), so
// the twelve steps take 36 frames (0.6 s).
TEST_F(BehavioursTest, PoliceLightsFlashRedRedBlueBlueThenPause) {
    SceneObject& o = make("Police");
    auto* p = o.addComponent<PoliceLights>();
    auto light = [&](const char* name, const Color& c) {
        auto* l = make(name, &o).addComponent<Light>();
        l->type = LightType::Point;
        l->color = c;
        return l;
    };
    Light* red = light("Red", {1, 0, 0, 1});
    Light* blue = light("Blue", {0, 0, 1, 1});
    p->RedLights = {red, nullptr};  // an empty slot is passed over
    p->BlueLights = {blue};
    std::string pattern;
    for (int i = 0; i < 72; ++i) {
        step(1.0 / 60);
        pattern += red->enabled() ? (blue->enabled() ? '!' : 'R') : (blue->enabled() ? 'B' : '.');
    }
    std::string want;
    for (const char* s : {"RRR", "...", "RRR", "...", "BBB", "...", "BBB", "...", "...", "...", "...", "..."}) want += s;
    EXPECT_EQ(pattern, want + want);

    p->activeLight = false;
    red->setEnabled(true);
    blue->setEnabled(true);
    step(1.0 / 60);
    EXPECT_FALSE(red->enabled());
    EXPECT_FALSE(blue->enabled());
}

TEST_F(BehavioursTest, OffsetMaterialAndSkyRotationMoveOnEveryPhysicsStep) {
    SceneObject& belt = make("Belt");
    MeshRenderer& r = meshWithMaterial(belt);
    belt.addComponent<OffsetMaterial>();
    auto* env = make("Env").addComponent<SceneEnvironment>();
    auto sky = std::make_shared<Material>();
    env->skyMaterial = AssetRef<Material>(sky);
    make("Sky").addComponent<SkyRotation>()->offsetSpeed = 4;
    run(2);  // 100 steps
    EXPECT_NEAR(r.instanceMaterial().textureOffset.x, 0.025f, 1e-5);
    EXPECT_EQ(r.instanceMaterial().textureOffset.y, 0.0f);
    EXPECT_NEAR(sky->getFloat("_Rotation"), 8.0f, 1e-3);
    engine.time().setTimeScale(0);
    run(1);
    EXPECT_NEAR(sky->getFloat("_Rotation"), 8.0f, 1e-3);  // no physics steps at time scale 0
}

TEST_F(BehavioursTest, FromTopPanelSettlesInPlaceThenLeavesUpwardsOnClose) {
    SceneObject& panel = make("Panel");
    auto* rect = panel.addComponent<RectTransform>();
    rect->anchoredPosition = {10, 20};
    panel.setActive(false);
    auto* s = panel.addComponent<UI_SlideIn>();
    s->slideType = SlideType::FromTop;
    s->smooth = 0.2f;
    panel.setActive(true);
    EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20 + 1280));  // one screen height above
    frames(150);
    EXPECT_NEAR(rect->anchoredPosition.y, 20, 0.01f);
    EXPECT_EQ(rect->anchoredPosition.x, 10);
    s->CloseWindow();
    frames(150);
    EXPECT_NEAR(rect->anchoredPosition.y, 1.25f * 1280, 0.01f);
    s->OpenWindow();  // the resting height stays where closing put it
    frames(150);
    EXPECT_NEAR(rect->anchoredPosition.y, 1.25f * 1280, 0.01f);
}

// The markers are asked for lines only with the debug-draw switch on, and a destroyed or disabled
// one is never asked again.
TEST_F(BehavioursTest, EditorMarkersDrawOnlyWithTheSwitchAndLeaveWithTheirObject) {
    RenderWorld& world = *engine.system<RenderWorld>();
    auto* sphere = make("Centre").addComponent<DrawGizmos>();
    sphere->Radius = 0.5f;
    SceneObject& cart = make("Cart");
    cart.addComponent<GizmoObject>()->shape = Shape::Sphare;
    step();
    EXPECT_TRUE(world.collectDebugLines().lines().empty());
    world.setDebugDrawOn(true);
    const size_t both = world.collectDebugLines().lines().size();
    EXPECT_EQ(both, 72u + 1u + 72u);  // a sphere; a ray and a sphere
    engine.destroy(cart);
    step();
    EXPECT_EQ(world.collectDebugLines().lines().size(), 72u);
    sphere->setEnabled(false);
    EXPECT_TRUE(world.collectDebugLines().lines().empty());
}
