// The GL renderer, offscreen: a small scene comes out as a PNG of exactly the requested size,
// the right way up (UI at the top of the screen is at the top of the image), showing the lit
// object, the background and the UI, with no GL error. A missing font leaves text out, once
// logged, and draws the rest. Skipped only when no OpenGL ES context can be had at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/camera.h"
#include "render_test_support.h"

using namespace velmora;

// Mesa's driver leaves allocations behind at exit with stacks that cannot be walked (it is built
// without frame pointers), so leak checking is off in this binary alone; test_render checks ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr int kWidth = 161, kHeight = 97;  // odd sizes catch row-stride slips

struct GlScene : test::RenderFixture {
    OffscreenSurface surface;
    std::string surfaceError;
    bool ok = false;

    GlScene() : test::RenderFixture(1, kWidth, kHeight) {
        ok = surface.create({.width = kWidth, .height = kHeight}, surfaceError);
        if (!ok) return;
        SceneObject& cam = e().world().createObject("Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>()->fieldOfView = 50;
        cam.transform().setLocalPosition({0, 2, -4});
        cam.transform().lookAt({0, 0.3f, 0});
        auto* env = e().world().createObject("Env").addComponent<SceneEnvironment>();
        env->skyColor = {0.2f, 0.4f, 0.9f, 1};
        e().world().createObject("Sun").addComponent<Light>()->object().transform().setLocalEulerAngles({50, 20, 0});
        SceneObject& box = e().world().createObject("Box");
        box.transform().setLocalPosition({0, 0.5f, 0});
        auto* r = box.addComponent<MeshRenderer>();
        std::string error;
        r->mesh = AssetRef<Mesh>(e().assets().load<Mesh>("builtin:box", error));
        r->instanceMaterial().color = {0.9f, 0.2f, 0.1f, 1};
        r->castShadow = true;
        auto* ps = e().world().createObject("Puff").addComponent<ParticleSystem>();
        ps->applyPreset(ParticlePreset::Puff);
        ps->play();
    }

    static void ui(Engine&, std::vector<UiDrawCommand>& out) {
        UiDrawCommand corner;  // a green square in the screen's top-left corner
        corner.min = {0, kHeight - 20};
        corner.max = {20, kHeight};
        corner.color = {0, 1, 0, 1};
        out.push_back(corner);
        UiDrawCommand label;
        label.kind = UiDrawKind::Text;
        label.min = {30, 0};
        label.max = {kWidth, 30};
        label.text = "Hi \xc3\xa9t\xc3\xa9!";  // UTF-8
        label.fontSize = 20;
        label.outlineWidth = 2;
        out.push_back(label);
    }

    std::shared_ptr<Texture> shoot(GlRenderer& renderer) {
        renderer.setUiSource(ui);
        e().frame(0.02);
        renderer.draw(e());
        // One file per test process: ctest runs the cases of this binary side by side.
        const auto path = std::filesystem::temp_directory_path() /
                          ("velmora_gl_renderer_test_" + std::to_string(::getpid()) + ".png");
        std::string error;
        EXPECT_TRUE(renderer.screenshot(path.string(), error)) << error;
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::filesystem::remove(path);
        auto t = decodePng(bytes.str(), "screenshot", error);
        EXPECT_TRUE(t) << error;
        return t;
    }
};

int logLinesWith(const Log& log, const std::string& text) {
    int n = 0;
    for (const LogLine& l : log.lines()) n += l.message.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST(GlRenderer, DrawsASceneToAPngOfTheRequestedSize) {
    GlScene s;
    if (!s.ok) GTEST_SKIP() << "no OpenGL ES 3.0 context can be created here: " << s.surfaceError;
    GlRenderer renderer(RendererSettings{.checkGlErrors = true});
    std::string error;
    ASSERT_TRUE(renderer.init(s.surface, error)) << error;
    auto shot = s.shoot(renderer);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), kWidth);
    ASSERT_EQ(shot->height(), kHeight);

    const Color corner = shot->pixel(5, 5);  // image rows run from the top
    EXPECT_GT(corner.g, 0.9f);
    EXPECT_LT(corner.r + corner.b, 0.1f);
    const Color sky = shot->pixel(kWidth - 3, 3);
    EXPECT_NEAR(sky.b, 0.9f, 0.03f);
    EXPECT_NEAR(sky.r, 0.2f, 0.03f);
    const Color box = shot->pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(box.r, box.g + 0.2f);  // the lit red box fills the middle
    EXPECT_GT(box.r, box.b + 0.2f);

    const RenderStats& st = renderer.stats();
    EXPECT_EQ(st.meshes, 1);
    EXPECT_EQ(st.shadows, 1);
    EXPECT_EQ(st.particles, 14);
    EXPECT_EQ(st.uiItems, 2);
    EXPECT_EQ(renderer.glErrorCount(), 0u);
    EXPECT_EQ(logLinesWith(s.e().log(), "GL error"), 0);
    EXPECT_EQ(s.e().log().errorCount(), 0u);
}

TEST(GlRenderer, AMissingFontLeavesOnlyTheTextOut) {
    GlScene s;
    if (!s.ok) GTEST_SKIP() << "no OpenGL ES 3.0 context can be created here: " << s.surfaceError;
    GlRenderer renderer(RendererSettings{.fontPath = "/nonexistent/font.ttf", .checkGlErrors = true});
    std::string error;
    ASSERT_TRUE(renderer.init(s.surface, error)) << error;
    auto shot = s.shoot(renderer);
    s.shoot(renderer);
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->pixel(5, 5).g, 0.9f);  // the rect is still drawn
    EXPECT_EQ(logLinesWith(s.e().log(), "UI text is not drawn: cannot open font /nonexistent/font.ttf"), 1);
    EXPECT_EQ(renderer.glErrorCount(), 0u);
}

// A point light tints what is near it while it is on, in its current colour, and leaves no trace
// once switched off; the directional light stays the main one.
TEST(GlRenderer, PointLightsColourNearbySurfacesWhileOn) {
    GlScene s;
    if (!s.ok) GTEST_SKIP() << "no OpenGL ES 3.0 context can be created here: " << s.surfaceError;
    GlRenderer renderer(RendererSettings{.checkGlErrors = true});
    std::string error;
    ASSERT_TRUE(renderer.init(s.surface, error)) << error;
    s.e().world().findByPath("/Box")->getComponent<MeshRenderer>()->instanceMaterial().color = {0.7f, 0.7f, 0.7f, 1};
    auto* lamp = s.e().world().createObject("Lamp").addComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 3;
    lamp->intensity = 2;
    lamp->object().transform().setLocalPosition({0, 1.2f, -1.2f});
    lamp->setEnabled(false);
    const Color plain = s.shoot(renderer)->pixel(kWidth / 2, kHeight / 2);

    auto channel = [](const Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; };
    struct Case { Color light; int channel; };
    for (const Case& c : {Case{{0, 0, 1, 1}, 2}, Case{{1, 0, 0, 1}, 0}}) {
        lamp->color = c.light;
        lamp->setEnabled(true);
        const Color lit = s.shoot(renderer)->pixel(kWidth / 2, kHeight / 2);
        EXPECT_GT(channel(lit, c.channel), channel(plain, c.channel) + 0.15f) << "channel " << c.channel;
        EXPECT_NEAR(lit.g, plain.g, 0.02f);  // neither light has green in it
        lamp->setEnabled(false);
        const Color off = s.shoot(renderer)->pixel(kWidth / 2, kHeight / 2);
        EXPECT_NEAR(channel(off, c.channel), channel(plain, c.channel), 0.01f);
    }
    EXPECT_EQ(s.world().mainLight()->type, LightType::Directional);
    EXPECT_EQ(renderer.glErrorCount(), 0u);
}

// Developer markers reach the picture only with the debug-draw switch on.
TEST(GlRenderer, DebugLinesAreDrawnOnlyWithTheSwitchOn) {
    GlScene s;
    if (!s.ok) GTEST_SKIP() << "no OpenGL ES 3.0 context can be created here: " << s.surfaceError;
    struct Marker : DebugDrawable {
        void drawDebug(DebugDraw& d) const override { d.wireSphere(Vec3(0, 0.5f, 0), 1.2f, {1, 0, 1, 1}); }
    } marker;
    GlRenderer renderer(RendererSettings{.checkGlErrors = true});
    std::string error;
    ASSERT_TRUE(renderer.init(s.surface, error)) << error;
    s.world().addDebugDrawable(marker);
    s.shoot(renderer);
    EXPECT_EQ(renderer.stats().debugLines, 0);
    s.world().setDebugDrawOn(true);
    s.shoot(renderer);
    EXPECT_EQ(renderer.stats().debugLines, 72);  // three circles of 24 segments
    EXPECT_EQ(renderer.glErrorCount(), 0u);
}

// The desktop window shrinks, keeping its shape, to fit the display; it never grows.
TEST(WindowFit, ScalesDownToNinetyPercentOfTheDisplayKeepingTheShape) {
    struct Case {
        SurfaceSize want;
        int displayW, displayH;
        SurfaceSize expect;
    };
    const Case cases[] = {
        {{720, 1280}, 1280, 1024, {518, 921}},    // a 1280x1024 screen: the height decides
        {{720, 1280}, 1920, 1080, {546, 972}},
        {{720, 1280}, 3840, 2160, {720, 1280}},   // fits already
        {{1080, 2400}, 1280, 1024, {414, 921}},
        {{720, 1280}, 600, 3000, {540, 960}},     // a narrow display: the width decides
        {{720, 1280}, 0, 0, {720, 1280}},         // no display mode: as asked
    };
    for (const Case& c : cases) {
        const SurfaceSize got = fitWithinDisplay(c.want, c.displayW, c.displayH);
        EXPECT_EQ(got.width, c.expect.width) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(got.height, c.expect.height) << c.displayW << "x" << c.displayH;
    }
}
