// Every control of every shipped screen, at three screen sizes (720x1280, 1080x2400, 1200x1600):
// fully on screen and at least 48 dp tall to a finger. Screens are laid out on a 720x1280
// reference canvas scaled to the screen, and a dp is taken as 2 reference pixels (a 720-pixel
// phone is 360 dp wide), so 48 dp is 96 reference pixels whatever the screen. A control's touch
// area is its rect grown about its centre to that height (the UI's hit test does so).
#include <sstream>

#include "../support/game_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_queries.h"

using namespace velmora;

namespace {

TypeRegistry& registerEverything(TypeRegistry& r) {
    registerModules(r, platformModules());
    registerModules(r, gameModules());
    return r;
}

constexpr float kMinTouchHeight = 96;  // reference pixels: 48 dp

// Each control under a canvas of the loaded scenes (inactive ones too: every panel is shown at
// some point), with what is wrong with it.
std::vector<std::string> badControls(Engine& engine) {
    std::vector<std::string> bad;
    const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
    engine.world().forEachObject([&](SceneObject& o) {
        // Controls a finger operates: a display-only slider (not interactable) is no target.
        bool control = false;
        for (const auto& c : o.components())
            if (const auto* ui = dynamic_cast<const UiControl*>(c.get())) control = control || ui->interactableSelf();
        Canvas* canvas = owningCanvas(o);
        if (!control || !canvas) return true;
        const auto touch = uiTouchRectOf(o);
        if (!touch) return true;
        const UiRect r = *touch;
        const float canvasScale = canvasFrame(*canvas).scale.y;
        std::ostringstream why;
        if (r.min.x < -0.5f || r.min.y < -0.5f || r.max.x > w + 0.5f || r.max.y > h + 0.5f)
            why << " off screen: x " << r.min.x << ".." << r.max.x << ", y " << r.min.y << ".." << r.max.y;
        if (r.size().y / canvasScale < kMinTouchHeight - 0.01f) why << " " << r.size().y / canvasScale << " reference px tall";
        if (!why.str().empty()) bad.push_back(o.path() + ":" + why.str());
        return true;
    });
    return bad;
}

}  // namespace

TEST(TouchTargets, EveryControlIsOnScreenAndTallEnoughAtEachSize) {
    const std::pair<int, int> sizes[] = {{720, 1280}, {1080, 2400}, {1200, 1600}};
    const char* scenes[] = {"Splash", "MainMenu", "LevelSelection", "Store", "GamePlay", "Tutorial"};
    for (auto [w, h] : sizes)
        for (const char* scene : scenes) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            TypeRegistry registry;
            Engine engine(registerEverything(registry), EngineSettings{.assetRoot = "assets", .screenWidth = w, .screenHeight = h});
            installModules(engine, platformModules());
            installModules(engine, gameModules());
            std::string error;
            ASSERT_TRUE(engine.scenes().loadBuildList(error)) << error;
            engine.scenes().loadNow(scene);
            engine.frame(1.0 / 60);
            for (const std::string& b : badControls(engine)) ADD_FAILURE() << b;
        }
}
