// The key names scripts may press (`key`, `keydown`, `keyup`): the names the desktop host
// gives the keyboard's keys, so a script presses exactly what a player's key would. One table:
// a key a game needs is added here, once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The table's spelling of `name` (matched without regard to case), or nullopt when the name
// is not a key.
std::optional<std::string> scriptKeyName(std::string_view name);

// The names, for messages: "A-Z, 0-9, Left, Right, ...".
const char* scriptKeyNamesSummary();

}  // namespace velmora
