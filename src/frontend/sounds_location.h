// The places in the game for which SoundsManager::Play_Sound is asked; stored as a 32-bit
// integer (scene bindings pass the number).
#pragma once

#include <cstdint>

namespace velmora {

enum class SoundsLocation : int32_t {
    MainMenu = 0,
    GamePlayMusic = 1,
    LevelSelection = 2,
    Store = 3,
    Pause = 4,
    LevelComplete = 5,
    LevelFail = 6,
    pickup = 7,
    ButtonSound = 8,
    Resume = 9,
};

}  // namespace velmora
