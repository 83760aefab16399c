// The UI module's interface: registering its component types and installing its event system.
// Component headers: canvas.h, rect_transform.h, image.h, text.h, button.h, toggle.h, slider.h,
// canvas_group.h, event_trigger.h; layout in ui_layout.h, drawing data in ui_draw.h, routing in
// ui_system.h, queries for other modules in ui_queries.h.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class Engine;
class TypeRegistry;

// Registers Canvas, RectTransform, Image, Text, Button, Toggle, Slider, CanvasGroup,
// EventTrigger and the TextAlignment enum.
void registerUiTypes(TypeRegistry& registry);

// Adds the UI system and routes pointer events at FramePhase::UI. Install before loading scenes
// (canvases and buttons already alive are picked up, but only once, here).
void installUi(Engine& engine);

namespace modules {
extern const Module ui;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
