// The front end's type table.
#include "frontend/frontend_module.h"

#include "frontend/experience.h"
#include "frontend/jet_selection.h"
#include "frontend/level_manager1.h"
#include "frontend/main_menu_controller.h"
#include "frontend/player_store_manager.h"
#include "frontend/scene_link.h"
#include "frontend/selected_model_characteristics.h"
#include "frontend/sounds_location.h"
#include "frontend/sounds_manager.h"
#include "frontend/sounds_manager_link.h"
#include "frontend/splash.h"
#include "frontend/text_typer.h"

namespace velmora {

// Enters the front end's enum, record and components in the type registry under text names, and
// exposes that function through the module entry at the end. The names are plain strings,
// independent of the C++ identifiers, so renaming a class does not rename its entry. A new
// front-end component needs a line here to be registered with the rest.
void registerFrontendTypes(TypeRegistry& r) {
    // Each name is tied to its enumerator, not to a number, so reordering the enum leaves this
    // table correct. A new enumerator needs its own pair here. Case matters in the strings: pickup
    // is written in lower case.
    r.addEnum<SoundsLocation>("SoundsLocation", {
        {"MainMenu", SoundsLocation::MainMenu},
        {"GamePlayMusic", SoundsLocation::GamePlayMusic},
        {"LevelSelection", SoundsLocation::LevelSelection},
        {"Store", SoundsLocation::Store},
        {"Pause", SoundsLocation::Pause},
        {"LevelComplete", SoundsLocation::LevelComplete},
        {"LevelFail", SoundsLocation::LevelFail},
        {"pickup", SoundsLocation::pickup},
        {"ButtonSound", SoundsLocation::ButtonSound},
        {"Resume", SoundsLocation::Resume},
    });
    // JetSelection describes a list of these records as its ModelSpecs field.
    r.addRecord<SelectedModelCharacteristics>("SelectedModelCharacteristics");
    r.addComponent<Splash>("Splash");
    r.addComponent<TextTyper>("TextTyper");
    r.addComponent<MainMenuController>("MainMenuController");
    r.addComponent<Experience>("Experience");
    r.addComponent<levelManager1>("levelManager1");
    r.addComponent<playerStoreManager>("playerStoreManager");
    r.addComponent<JetSelection>("JetSelection");
    r.addComponent<SoundsManager>("SoundsManager");
    r.addComponent<SoundsManagerLink>("SoundsManagerLink");
    r.addComponent<SceneLink>("SceneLink");
}

// Holds the function's address without calling it, so nothing is registered until the module is
// used.
const Module modules::frontend{
    .name = "frontend",
    .registerTypes = registerFrontendTypes,
};

}  // namespace velmora
