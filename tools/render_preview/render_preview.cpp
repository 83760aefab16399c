// render_preview: builds a small scene in code (a cardboard box on a wooden table, a light, a
// camera, confetti, a UI panel with text and a button) and writes one offscreen frame as a PNG.
// For looking at the renderer's output without the game:
//     render_preview [out.png, default out-preview.png] [--size WxH] [--assets DIR] [--sky peach|mint|lavender]
//                    [--ad banner|interstitial|rewarded]
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/camera.h"
#include "platform/render/render_module.h"

using namespace velmora;

namespace {

// Renders one still picture of a scene assembled in code. main parses the options, fills an
// engine's world through addMesh and direct component setup, and steps the simulation for a
// moment. It then draws once into an offscreen surface, with previewUi supplying the 2D layer, and
// saves the result. The exit code is 2 for bad arguments and 1 when the surface, renderer,
// screenshot or GL error check fails.
SceneObject& addMesh(Engine& e, const char* name, const char* mesh, const char* material, Vec3 position, Vec3 scale,
                     float yawDegrees = 0, bool shadow = true) {
    // The object starts without a parent, so these local values are world values until a caller
    // reparents it.
    SceneObject& o = e.world().createObject(name);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    o.transform().setLocalEulerAngles({0, yawDegrees, 0});
    auto* r = o.addComponent<MeshRenderer>();
    std::string error;
    r->mesh = AssetRef<Mesh>(e.assets().load<Mesh>(mesh, error));
    auto m = e.assets().load<Material>(material, error);
    // A missing material is reported but does not stop the run; the object is still created and
    // returned.
    if (!m) std::fprintf(stderr, "render_preview: %s\n", error.c_str());
    r->materials = {AssetRef<Material>(m)};
    r->castShadow = shadow;
    return o;
}

// Builds a filled rounded rectangle from its lower left and upper right corners in screen pixels,
// with y growing upwards. A radius of half the height gives fully round ends. The shadow is off
// unless an opacity is passed.
UiDrawCommand rect(Vec2 min, Vec2 max, Color c, float radius, float shadow = 0, float blur = 10) {
    UiDrawCommand i;
    i.min = min;
    i.max = max;
    i.color = c;
    i.cornerRadius = radius;
    i.shadowOpacity = shadow;
    i.shadowBlur = blur;
    return i;
}

// Takes the same corner convention as rect; the box is the area the string is aligned in, so
// passing a button's own corners centres the label on it.
UiDrawCommand text(Vec2 min, Vec2 max, const char* s, float size, Color c, bool bold, UiTextAlign align = UiTextAlign::Center) {
    UiDrawCommand i;
    i.kind = UiDrawKind::Text;
    i.min = min;
    i.max = max;
    i.text = s;
    i.fontSize = size;
    i.color = c;
    i.bold = bold;
    i.align = align;
    return i;
}

// The HUD and the level's instruction card, laid out for the screen size (reference 720 wide).
void previewUi(Engine& e, std::vector<UiDrawCommand>& out) {
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    // Everything scales with the width alone, while the top bar hangs from h and the card stands
    // on the bottom edge. At 360x640 s is 0.5, so the level pill spans x 12 to 132 and y 590 to
    // 626. A taller screen only widens the gap between the two groups.
    const float s = w / 720.0f;
    const Color ink{0.36f, 0.22f, 0.13f, 1}, white{1, 1, 1, 1};
    // Top bar: level pill and coins pill.
    out.push_back(rect({24 * s, h - 100 * s}, {264 * s, h - 28 * s}, {1, 0.99f, 0.96f, 0.96f}, 36 * s, 0.25f, 10 * s));
    out.push_back(text({24 * s, h - 100 * s}, {264 * s, h - 28 * s}, "Level 12", 34 * s, ink, true));
    out.push_back(rect({w - 244 * s, h - 100 * s}, {w - 24 * s, h - 28 * s}, {1, 0.99f, 0.96f, 0.96f}, 36 * s, 0.25f, 10 * s));
    // 52 by 52 units with radius 26 is a full circle, the coin; the next one, 28 by 28 with radius
    // 14, is its lighter centre.
    out.push_back(rect({w - 234 * s, h - 90 * s}, {w - 182 * s, h - 38 * s}, {1.0f, 0.78f, 0.22f, 1}, 26 * s));
    out.push_back(rect({w - 222 * s, h - 78 * s}, {w - 194 * s, h - 50 * s}, {1.0f, 0.90f, 0.55f, 1}, 14 * s));
    out.push_back(text({w - 176 * s, h - 100 * s}, {w - 40 * s, h - 28 * s}, "1,250", 34 * s, ink, true, UiTextAlign::Right));
    // Progress of the level: three of five items packed.
    out.push_back(rect({140 * s, h - 150 * s}, {w - 140 * s, h - 124 * s}, {0.45f, 0.27f, 0.15f, 0.22f}, 13 * s));
    // The fill starts at the track's left edge and takes 3 / 5 = 0.6 of its width: at 720 pixels
    // the track is 440 wide, so the fill is 264 wide and ends at x = 404.
    out.push_back(rect({140 * s, h - 150 * s}, {140 * s + (w - 280 * s) * 0.6f, h - 124 * s}, {0.42f, 0.82f, 0.45f, 1}, 13 * s));
    // Instruction card with the main button.
    out.push_back(rect({36 * s, 48 * s}, {w - 36 * s, 352 * s}, {1, 0.98f, 0.94f, 0.97f}, 40 * s, 0.3f, 16 * s));
    out.push_back(text({60 * s, 262 * s}, {w - 60 * s, 332 * s}, "Pack the box!", 50 * s, ink, true));
    out.push_back(text({70 * s, 196 * s}, {w - 70 * s, 262 * s}, "Drag every item inside, then tape it shut.", 26 * s,
                       {0.50f, 0.38f, 0.30f, 1}, false));
    UiDrawCommand button = rect({170 * s, 76 * s}, {w - 170 * s, 178 * s}, {1.0f, 0.55f, 0.22f, 1}, 46 * s, 0.4f, 12 * s);
    // Body, gloss and label overlap, so they are pushed from back to front; the label has to come
    // last to stay readable above the gloss.
    out.push_back(button);
    // A lighter upper half gives the button its glossy, pressable look.
    out.push_back(rect({178 * s, 132 * s}, {w - 178 * s, 170 * s}, {1.0f, 0.72f, 0.42f, 0.55f}, 19 * s));
    UiDrawCommand label = text({170 * s, 76 * s}, {w - 170 * s, 178 * s}, "PACK IT!", 50 * s, white, true);
    label.outlineWidth = 3 * s;
    label.outlineColor = {0.72f, 0.30f, 0.08f, 1};
    out.push_back(label);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outPath = "out-preview.png", assets = "assets", sky = "peach", ad;
    int width = 720, height = 1280;
    // An option given last without its value fails the i + 1 check, falls through the chain and
    // ends at the usage text because it starts with a dash. Of several plain arguments the last
    // one becomes the output path.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "render_preview: --size expects WxH, e.g. 720x1280\n");
                return 2;
            }
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--sky" && i + 1 < argc) {
            sky = argv[++i];
        } else if (a == "--ad" && i + 1 < argc) {
            ad = argv[++i];
        } else if (!a.empty() && a[0] != '-') {
            outPath = a;
        } else {
            std::fprintf(stderr, "usage: render_preview [out.png] [--size WxH] [--assets DIR] [--sky peach|mint|lavender] "
                                 "[--ad banner|interstitial|rewarded]\n");
            return 2;
        }
    }

    TypeRegistry registry;
    registerRenderTypes(registry);
    // The seed is a constant, and the frames below use a constant step, so neither depends on the
    // clock.
    Engine e(registry, EngineSettings{.assetRoot = assets, .seed = 7, .screenWidth = width, .screenHeight = height, .headless = false});
    installRender(e);
    // Attached before the scene is built, so that warnings and errors logged while assets load
    // reach stderr too.
    e.log().addListener(Owner::permanent(), [](LogLevel level, const std::string& m) {
        if (level != LogLevel::Info) std::fprintf(stderr, "%s: %s\n", logLevelName(level), m.c_str());
    });

    std::string error;
    SceneObject& cam = e.world().createObject("Main Camera");
    cam.setTag("MainCamera");
    auto* camera = cam.addComponent<Camera>();
    camera->fieldOfView = 42;
    cam.transform().setLocalPosition({0, 7.4f, -9.6f});
    cam.transform().lookAt({0, 0.2f, 0.9f});

    SceneObject& env = e.world().createObject("Environment");
    auto* environment = env.addComponent<SceneEnvironment>();
    // The option's text goes straight into the file name. An unknown sky therefore shows up as a
    // failed load, which is reported, and the run goes on with the peach fog colour.
    environment->skyMaterial = AssetRef<Material>(e.assets().load<Material>("materials/sky_" + sky + ".json", error));
    if (!environment->skyMaterial) std::fprintf(stderr, "render_preview: %s\n", error.c_str());
    environment->ambientColor = {0.52f, 0.46f, 0.44f, 1};
    environment->shadowStrength = 0.55f;
    // Far surfaces melt into the colour of the background's lower part.
    environment->fogColor = sky == "mint" ? Color{0.82f, 0.94f, 0.87f, 1} : sky == "lavender" ? Color{0.93f, 0.83f, 0.93f, 1}
                                                                                                : Color{1.0f, 0.86f, 0.72f, 1};
    // The table's far edge, at z = 2 + 18 / 2 = 11, is about 22 units from the camera. That lies
    // inside the fog range, so the edge is hazed but does not vanish completely.
    environment->fogStart = 11;
    environment->fogEnd = 26;

    SceneObject& sun = e.world().createObject("Sun");
    sun.transform().setLocalEulerAngles({58, 32, 0});
    auto* light = sun.addComponent<Light>();
    light->color = {1.0f, 0.93f, 0.82f, 1};
    light->intensity = 1.05f;

    // The table, then what stands on it (its top at y = 0).
    SceneObject& table = addMesh(e, "Table", "builtin:box", "materials/wood_table.json", {0, -0.25f, 2.0f}, {16, 0.5f, 18}, 0, false);
    // The table is large: its own copy of the wood repeats so the planks keep their width.
    table.getComponent<MeshRenderer>()->instanceMaterial().textureScale = {3.2f, 3.6f};
    // Half the height is used as y, 1.2 / 2 = 0.6, so the box rests on the table top at y = 0.
    SceneObject& box = addMesh(e, "Box", "builtin:box", "materials/cardboard_kraft.json", {-0.35f, 0.6f, 0.5f}, {2.0f, 1.2f, 1.5f}, -12);
    SceneObject& tape = addMesh(e, "Tape", "builtin:box", "materials/tape.json", {0, 0.502f, 0}, {0.28f, 0.01f, 1.015f}, 0, false);
    // Passing false keeps the local values as they are, so they now count in the box's own space,
    // where its top is at y = 0.5. The strip, centred at 0.502 and 0.01 thick, spans 0.497 to
    // 0.507 and so rises just above the cardboard. It also takes on the box's turn and scale.
    tape.setParent(&box, false);
    SceneObject& tapeFront = addMesh(e, "TapeFront", "builtin:box", "materials/tape.json", {0, 0.35f, -0.502f}, {0.28f, 0.3f, 0.01f}, 0, false);
    tapeFront.setParent(&box, false);
    addMesh(e, "Fragile", "builtin:box", "materials/cardboard_fragile.json", {1.95f, 0.45f, 1.1f}, {1.0f, 0.9f, 1.0f}, 24);
    addMesh(e, "Mug", "builtin:cylinder", "materials/paint_red.json", {-2.35f, 0.35f, -0.35f}, {0.62f, 0.35f, 0.62f});
    addMesh(e, "Ball", "builtin:sphere", "materials/paint_teal.json", {1.55f, 0.33f, -0.75f}, {0.66f, 0.66f, 0.66f});

    SceneObject& confetti = e.world().createObject("Confetti");
    confetti.transform().setLocalPosition({-0.35f, 1.3f, 0.5f});
    auto* ps = confetti.addComponent<ParticleSystem>();
    ps->applyPreset(ParticlePreset::Confetti);
    ps->play();

    // A shipping label stuck on the box's front.
    SceneObject& label = e.world().createObject("Label", &box);
    // The front face is at z = -0.5 in the box's space; -0.505 holds the label slightly in front,
    // so the two surfaces do not fight for the same depth.
    label.transform().setLocalPosition({0.22f, -0.14f, -0.505f});
    // Dividing by the box's width and height cancels the scale inherited from it, leaving a world
    // scale of 0.7 by 0.45.
    label.transform().setLocalScale({0.7f / 2.0f, 0.45f / 1.2f, 1});
    auto* sticker = label.addComponent<SpriteRenderer>();
    sticker->sprite = AssetRef<Texture>(e.assets().load<Texture>("textures/ui_rounded.png", error));
    sticker->pixelsPerUnit = 256;
    sticker->color = {0.93f, 0.90f, 0.84f, 1};

    AdOverlay& overlay = e.system<RenderWorld>()->adOverlay();
    if (ad == "banner") {
        overlay.banner.visible = true;
    } else if (ad == "interstitial" || ad == "rewarded") {
        overlay.fullScreen.visible = true;
        overlay.fullScreen.kind = ad == "rewarded" ? FullScreenAdKind::Rewarded : FullScreenAdKind::Interstitial;
        overlay.fullScreen.title = ad == "rewarded" ? "Watch to double your coins" : "Try Velmora Puzzles!";
        overlay.fullScreen.message = "A test ad from the local ad network.";
        overlay.fullScreen.closeInSeconds = ad == "rewarded" ? 0 : 3;
        overlay.fullScreen.rewardInSeconds = 12;
        overlay.fullScreen.progress = 0.4f;
    } else if (!ad.empty()) {
        // The value of --ad is first checked here, after the scene is built but before any surface
        // or picture is made.
        std::fprintf(stderr, "render_preview: --ad expects banner, interstitial or rewarded\n");
        return 2;
    }

    // Declared before the renderer, so it is destroyed after it and outlives everything the
    // renderer set up on it.
    OffscreenSurface surface;
    if (!surface.create({.width = width, .height = height}, error)) {
        std::fprintf(stderr, "render_preview: %s\n", error.c_str());
        return 1;
    }
    GlRenderer renderer(RendererSettings{.checkGlErrors = true});
    if (!renderer.init(surface, error)) {
        std::fprintf(stderr, "render_preview: %s\n", error.c_str());
        return 1;
    }
    renderer.setUiSource(previewUi);
    // A moment after the confetti burst, so that it is spread in the air.
    for (int i = 0; i < 22; ++i) e.frame(1.0 / 60.0);
    // The 22 steps above, about 0.37 seconds, only advance the world; this is the single explicit
    // draw, and the screenshot must follow it.
    renderer.draw(e);
    if (!renderer.screenshot(outPath, error)) {
        std::fprintf(stderr, "render_preview: %s\n", error.c_str());
        return 1;
    }
    const RenderStats& st = renderer.stats();
    std::printf("render_preview: wrote %s (%dx%d) on %s: %d meshes, %d shadows, %d particles, %d UI items, %d draw calls, "
                "%zu GL errors\n",
                outPath.c_str(), width, height, surface.describe().c_str(), st.meshes, st.shadows, st.particles, st.uiItems,
                st.drawCalls, renderer.glErrorCount());
    // GL errors do not hold back the picture: the PNG is already written, and only the exit code
    // tells a script that something went wrong.
    return renderer.glErrorCount() == 0 ? 0 : 1;
}
