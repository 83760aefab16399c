// Letter-by-letter typing shared by the splash and TextTyper: a text split into the pieces that
// are appended one at a time. Pieces are whole characters, so a half-typed text is never broken
// UTF-8; for the game's own texts (ASCII) each piece is one byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The characters of a UTF-8 text in order (spaces and line breaks included). A byte that does not
// start a valid sequence is kept as a piece of its own, so nothing of the text is lost.
std::vector<std::string> typedCharacters(std::string_view utf8);

}  // namespace velmora
