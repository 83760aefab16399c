// Parsing JSON text with the whitespace between tokens dropped first: the parser's lexer pays for
// every character it reads, and asset files are indented for people. The result, and the error
// for a faulty text, are those of parsing the text as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value_type.h"

namespace velmora {

// `text` without the spaces, tabs and line breaks that stand between tokens (one space is kept
// between two numbers or words, so that no two tokens merge into one). Strings are untouched.
std::string withoutWhitespace(std::string_view text);

// Json::parse(text), reading the text without its whitespace; throws what Json::parse throws.
Json parseJsonText(std::string_view text);

// The JSON pointer of `tokens` ("/objects/3/name"), with "~" and "/" in a token escaped: how the
// readers name the place of a fault.
std::string jsonPointerText(const std::vector<std::string>& tokens);

}  // namespace velmora
