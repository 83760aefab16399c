// Per-frame cost of the scene behaviours, headless: N objects, each with a mesh renderer and one
// behaviour, taken in turn from a mix of the per-frame and per-step kinds (spin and float, drift,
// sway, colour fade, flasher, police lights with two lights, scrolling texture, follow camera,
// plus a repeating sound now and then); and the same objects under an inactive root, beside ten
// active ones, to show that inactive behaviours cost nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "behaviours/animation_script.h"
#include "behaviours/auto_move_and_rotate.h"
#include "behaviours/color_blinker.h"
#include "behaviours/flasher.h"
#include "behaviours/invoke.h"
#include "behaviours/movement_controller.h"
#include "behaviours/offset_material.h"
#include "behaviours/police_lights.h"
#include "behaviours/smooth_follow_camera.h"
#include "game_modules.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/platform_modules.h"
#include "platform/render/render_module.h"

using namespace velmora;

namespace {

const ModuleNames kPlatform = {"core", "ui", "physics", "audio", "render"};
const ModuleNames kGame = {"behaviours"};

TypeRegistry& registry() {
    static TypeRegistry r;
    static bool done = false;
    if (!done) {
        registerModules(r, platformModules(), kPlatform);
        registerModules(r, gameModules(), kGame);
        done = true;
    }
    return r;
}

struct Setup {
    Engine engine{registry()};
    AssetRef<Material> material;
    Setup() {
        installModules(engine, platformModules(), {}, kPlatform);
        installModules(engine, gameModules(), {}, kGame);
        std::string error;
        material = AssetRef<Material>(engine.assets().load<Material>("builtin:default", error));
    }

    // One object with the i-th behaviour of the mix.
    void add(int i, SceneObject* parent, SceneObject& target) {
        SceneObject& o = engine.world().createObject("B" + std::to_string(i), parent);
        o.transform().setLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        auto* r = o.addComponent<MeshRenderer>();
        r->materials.push_back(material);
        switch (i % 9) {
            case 0: {
                auto* a = o.addComponent<AnimationScript>();
                a->isAnimated = a->isRotating = a->isFloating = true;
                a->rotationAngle = {0, 90, 0};
                a->rotationSpeed = 1;
                a->floatSpeed = 0.01f;
                a->floatRate = 1;
                break;
            }
            case 1: o.addComponent<AutoMoveAndRotate>()->rotateDegreesPerSecond.value = {0, 45, 0}; break;
            case 2: o.addComponent<MovementController>()->moveY = true; break;
            case 3: o.addComponent<ColorBlinker>(); break;
            case 4: o.addComponent<flasher>()->speed = 1; break;
            case 5: {
                auto* p = o.addComponent<PoliceLights>();
                for (int k = 0; k < 2; ++k) {
                    auto* l = engine.world().createObject("Lamp", &o).addComponent<Light>();
                    l->type = LightType::Point;
                    (k == 0 ? p->RedLights : p->BlueLights).push_back(l);
                }
                break;
            }
            case 6: o.addComponent<OffsetMaterial>(); break;
            case 7: o.addComponent<SmoothFollowCamera>()->target = &target; break;
            case 8:
                o.addComponent<AudioSource>();
                o.addComponent<Invoke>();
                break;
        }
    }
};

void BM_Behaviours(benchmark::State& state) {
    Setup s;
    SceneObject& target = s.engine.world().createObject("Target");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) s.add(i, nullptr, target);
    s.engine.frame(1.0 / 60);  // start hooks
    for (auto _ : state) s.engine.frame(1.0 / 60);
    state.counters["objects"] = n;
}

void BM_InactiveBehaviours(benchmark::State& state) {
    Setup s;
    SceneObject& target = s.engine.world().createObject("Target");
    for (int i = 0; i < 10; ++i) s.add(i, nullptr, target);
    SceneObject& hidden = s.engine.world().createObject("Hidden");
    hidden.setActive(false);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) s.add(i, &hidden, target);
    s.engine.frame(1.0 / 60);
    for (auto _ : state) s.engine.frame(1.0 / 60);
    state.counters["inactive"] = n;
}

}  // namespace

BENCHMARK(BM_Behaviours)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InactiveBehaviours)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
