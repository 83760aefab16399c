// Text from data files and the command line made safe to quote in a message: control
// characters (C0, DEL, C1), bidirectional-override marks and bytes that are not UTF-8 are
// written as escapes, so a quoted name can neither break the one-line rule nor steer a terminal.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// `text` with every unsafe character escaped (\n, \t, \xNN, \u{NNNN}); safe text is unchanged.
std::string oneLine(std::string_view text);

// True when `text` holds a character oneLine() would escape.
bool hasUnsafeCharacter(std::string_view text);

}  // namespace velmora
