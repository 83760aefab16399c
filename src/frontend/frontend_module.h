// Registration of the front end's types: the splash, the main menu and its panels, level
// selection, the two stores and the sound settings. Component headers: splash.h, text_typer.h,
// main_menu_controller.h, experience.h, level_manager1.h, player_store_manager.h,
// jet_selection.h, sounds_manager.h, sounds_manager_link.h, scene_link.h.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;

// Registers every front-end component, the record SelectedModelCharacteristics and the enum
// SoundsLocation.
void registerFrontendTypes(TypeRegistry& registry);

namespace modules {
extern const Module frontend;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
