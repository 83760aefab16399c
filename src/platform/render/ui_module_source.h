// The UI module's visible images and texts as the renderer's draw commands: the UiSource a host
// hands to GlRenderer::setUiSource when the game's UI is built with platform/ui. In its own small
// library (velmora_render_ui) so the renderer does not depend on the widgets.
#pragma once

#include <vector>

#include "platform/render/ui_draw_command.h"

namespace velmora {

class Engine;

// Appends every visible UI element of `engine`, back to front. Button backgrounds with rounded
// corners get a soft drop shadow, so buttons read as pressable.
void appendUiModuleCommands(Engine& engine, std::vector<UiDrawCommand>& out);

}  // namespace velmora
