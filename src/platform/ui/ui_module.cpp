// UI registration and installation.
#include "platform/ui/ui_module.h"

#include <memory>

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
#include "platform/ui/ui_system.h"

namespace velmora {

// Makes the UI types known to the registry by name and connects the UI system to an engine.
// installUi adds the system first, because the steps after it all use it: the scan for canvases
// and buttons already alive, the pointer handler in the UI phase and the pause listener. The
// module entry at the end exposes both functions to the module table.
void registerUiTypes(TypeRegistry& registry) {
    using A = TextAlignment;
    registry.addEnum<TextAlignment>("TextAlignment", {
        {"UpperLeft", A::UpperLeft}, {"UpperCenter", A::UpperCenter}, {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft}, {"LowerCenter", A::LowerCenter}, {"LowerRight", A::LowerRight},
    });
    registry.addComponent<Canvas>("Canvas");
    registry.addComponent<RectTransform>("RectTransform");
    registry.addComponent<Image>("Image");
    registry.addComponent<Text>("Text");
    registry.addComponent<Button>("Button");
    registry.addComponent<Toggle>("Toggle");
    registry.addComponent<Slider>("Slider");
    registry.addComponent<CanvasGroup>("CanvasGroup");
    registry.addComponent<EventTrigger>("EventTrigger");
}

void installUi(Engine& engine) {
    // A repeated call must stop here, or a second system would be added with its own pointer
    // handler and pause listener.
    if (engine.system<UiSystem>()) return;
    UiSystem& ui = engine.addSystem(std::make_unique<UiSystem>(engine));
    engine.world().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return true;
        for (const auto& c : o.components()) {
            // Inactive or disabled components are left out of this scan. Only canvases and buttons
            // are handed over; other controls are found by walking up from the element that was
            // hit.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(c.get())) ui.addCanvas(*canvas);
            if (auto* button = dynamic_cast<Button*>(c.get())) ui.addButton(*button);
        }
        return true;
    });
    engine.onPhase(FramePhase::UI, "ui: pointer events to widgets", [&ui] { ui.processPointerEvents(); });
    // Going to the background lets go of every held control at once: the finger is gone.
    engine.app().addPauseListener(ui.lifetime(), [&ui](bool paused) {
        // Only the change to paused matters; held controls are not pressed again on resume.
        if (paused) ui.releaseAll();
    });
}

const Module modules::ui{
    .name = "ui",
    .registerTypes = registerUiTypes,
    .install = [](Engine& engine, const ModuleSettings& settings) { installUi(engine); },
};

}  // namespace velmora
