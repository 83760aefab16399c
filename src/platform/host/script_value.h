// Words and values of the automation script language: splitting a line into tokens (double
// quotes group words, `#` starts a comment), VALUEs (a number, true, false, null or a quoted
// string) and the comparisons of `expect`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/type_registry.h"

namespace velmora {

struct ScriptToken {
    std::string raw;  // as written, quotes included
    bool quoted() const { return raw.size() >= 2 && raw.front() == '"' && raw.back() == '"'; }
};

// The tokens of one line up to a `#` that starts a token. Returns false with `error` set on an
// unterminated quote.
bool splitScriptLine(std::string_view line, std::vector<ScriptToken>& out, std::string& error);

// The text of a double-quoted token with \" and \\ escapes resolved; nullopt when `raw` is not
// a well-formed quoted string.
std::optional<std::string> unquote(std::string_view raw);

// A VALUE: integers without '.', 'e' or 'E' that fit an int become JSON integers, other
// numbers JSON floats. Returns nullopt with `error` set when the token is none of these.
std::optional<Json> parseScriptValue(std::string_view raw, std::string& error);

// An operation argument from a VALUE: null is no argument, integers int, other numbers float.
OpArg scriptValueToArg(const Json& value);

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<CompareOp> parseCompareOp(std::string_view text);
const char* compareOpText(CompareOp op);

// Compares a selected value with an expected VALUE. Numbers compare as numbers (integers
// exactly, others to float precision); booleans, strings and null compare for equality, and
// values of different kinds are unequal. Ordering anything but numbers, or comparing a vector,
// list or record, is an error: nullopt with `error` set.
std::optional<bool> compareScriptValues(const Json& actual, CompareOp op, const Json& expected, std::string& error);

// Rounds every float in `j` to the shortest text that reads back as the same float, so that
// 0.1f shows as 0.1 in the trace rather than 0.10000000149011612.
Json tidyFloats(const Json& j);

}  // namespace velmora
