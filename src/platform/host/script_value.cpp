// Tokens, values and comparisons of the script language.
#include "platform/host/script_value.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace velmora {

// Turns one script line into raw tokens, a token into a JSON value, and compares such a value with
// one taken from the running program. Tokens keep their quotes and backslashes when the line is
// split, so the later parse can still tell the string "5" from the number 5. Functions that take
// `error` write it only when they fail. The splitter clears `out` first, and tokens found before
// an unterminated quote stay there when it returns false.
bool splitScriptLine(std::string_view line, std::vector<ScriptToken>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Tested only between tokens, so the # in a#b is ordinary text. Trailing blanks also end
        // the loop here, before an empty token could be pushed.
        if (i >= line.size() || line[i] == '#') break;
        std::string raw;
        // A token runs to the next blank outside quotes, so `on:T.Op("a b")` stays one token.
        bool inQuotes = false;
        while (i < line.size()) {
            const char c = line[i];
            if (!inQuotes && (c == ' ' || c == '\t' || c == '\r')) break;
            raw += c;
            // Inside quotes a backslash takes the next character along, so \" does not close the
            // quote. Both characters are kept for unquote to resolve; outside quotes a backslash
            // has no special meaning.
            if (inQuotes && c == '\\' && i + 1 < line.size()) {
                raw += line[++i];
            } else if (c == '"') {
                inQuotes = !inQuotes;
            }
            ++i;
        }
        if (inQuotes) {
            error = "unterminated quote in " + raw;
            return false;
        }
        out.push_back({std::move(raw)});
    }
    return true;
}

std::optional<std::string> unquote(std::string_view raw) {
    // The length test stops a lone quote from counting as both the opening and the closing one.
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') return std::nullopt;
    std::string out;
    for (size_t i = 1; i + 1 < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\') {
            // In "a\" the backslash is at index 2 of 4 characters, so 2 + 2 reaches the size and
            // the token is refused.
            if (i + 2 >= raw.size()) return std::nullopt;  // a backslash escaping the closing quote
            c = raw[++i];
            if (c != '"' && c != '\\') return std::nullopt;
        } else if (c == '"') {
            // The splitter accepts "a"b"c" as one token, but a bare quote in the middle means it
            // is not one string.
            return std::nullopt;
        }
        out += c;
    }
    return out;
}

std::optional<Json> parseScriptValue(std::string_view raw, std::string& error) {
    if (raw == "true") return Json(true);
    if (raw == "false") return Json(false);
    if (raw == "null") return Json(nullptr);
    // A leading quote commits the token to being a string, so a malformed one gets its own message
    // and never reaches the number parsing.
    if (!raw.empty() && raw.front() == '"') {
        if (auto s = unquote(raw)) return Json(*s);
        error = "malformed string " + std::string(raw) + " (use \\\" for a quote inside)";
        return std::nullopt;
    }
    const std::string text(raw);
    // 1.0 and 1e3 skip this branch and stay floats although they are whole. 3000000000 parses here
    // but exceeds int, so it falls through and becomes a float.
    if (!text.empty() && text.find_first_of(".eE") == std::string::npos) {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size() && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max())
            return Json(static_cast<int>(v));
    }
    // strtod converts nothing in an empty text and leaves `end` at its start, which would pass the
    // full-length test below as 0. Text such as +5, which from_chars refuses, is read here as a
    // float.
    if (!text.empty()) {
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        // strtod also accepts hexadecimal, nan and inf, which the letter and finiteness tests
        // refuse. 1e999 overflows to infinity and is refused too.
        if (end == text.c_str() + text.size() && std::isfinite(d) && text.find_first_of("xXnN") == std::string::npos)
            return Json(d);
    }
    error = "expected a number, true, false, null or a double-quoted string, not " + text;
    return std::nullopt;
}

OpArg scriptValueToArg(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Must come before is_number, which is true for integers as well. Values from parseScriptValue
    // are already known to fit an int.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    return std::monostate{};
}

std::optional<CompareOp> parseCompareOp(std::string_view t) {
    if (t == "==") return CompareOp::Eq;
    if (t == "!=") return CompareOp::Ne;
    if (t == "<") return CompareOp::Lt;
    if (t == "<=") return CompareOp::Le;
    if (t == ">") return CompareOp::Gt;
    if (t == ">=") return CompareOp::Ge;
    return std::nullopt;
}

const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return "==";
        case CompareOp::Ne: return "!=";
        case CompareOp::Lt: return "<";
        case CompareOp::Le: return "<=";
        case CompareOp::Gt: return ">";
        case CompareOp::Ge: return ">=";
    }
    return "?";
}

static const char* jsonKind(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "a record";
}

std::optional<bool> compareScriptValues(const Json& actual, CompareOp op, const Json& expected, std::string& error) {
    const bool ordering = op != CompareOp::Eq && op != CompareOp::Ne;
    if (actual.is_structured()) {
        error = std::string("the selection is ") + jsonKind(actual) + " (" + actual.dump() +
                "); select one element with [i] or one field with .name";
        return std::nullopt;
    }
    if (actual.is_number() && expected.is_number()) {
        // All six operators read this one result, so <= holds exactly when < or == does.
        int order;  // -1, 0, 1
        if (actual.is_number_integer() && expected.is_number_integer()) {
            // Integers stay out of the float comparison, which would make 16777217 equal to
            // 16777216.
            const auto a = actual.get<long long>(), b = expected.get<long long>();
            order = a < b ? -1 : a > b ? 1 : 0;
        } else {
            // Fields are floats: 0.1 in a script must equal a field holding 0.1f.
            const double a = actual.get<double>(), b = expected.get<double>();
            // The second test allows a difference of 1e-6 up to magnitude 1 and a relative one
            // above it: near 1000 it is 0.001. Equality is settled before order, so 1000.0005 is
            // not greater than 1000.
            const bool same = static_cast<float>(a) == static_cast<float>(b) ||
                              std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
            order = same ? 0 : a < b ? -1 : 1;
        }
        switch (op) {
            case CompareOp::Eq: return order == 0;
            case CompareOp::Ne: return order != 0;
            case CompareOp::Lt: return order < 0;
            case CompareOp::Le: return order <= 0;
            case CompareOp::Gt: return order > 0;
            case CompareOp::Ge: return order >= 0;
        }
    }
    if (ordering) {
        error = std::string("cannot order ") + jsonKind(actual) + " against " + jsonKind(expected) +
                " (only numbers have an order)";
        return std::nullopt;
    }
    // At least one side is not a number here, so the different JSON types of 1 and 1.0 play no
    // part. Comparing "5" with 5 gives false for == and true for !=, not an error.
    const bool equal = actual.type() == expected.type() && actual == expected;
    return op == CompareOp::Eq ? equal : !equal;
}

namespace {

// The shortest decimal text that reads back as `f`.
std::string shortestFloatText(float f) {
    char buf[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    // to_chars writes no terminating null, so the string is built from the two pointers.
    if (ec == std::errc()) return std::string(buf, end);
#endif
    // Standard libraries without floating-point to_chars (the web build's): the fewest
    // significant digits, correctly rounded, that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        // Nine significant digits restore any finite float, so the loop leaves a matching text in
        // `buf`. For 0.1f the first pass already does.
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

}  // namespace

Json tidyFloats(const Json& j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d)) return j;
        if (d == 0) return Json(0.0);  // no "-0.0" from rotations
        const float f = static_cast<float>(d);
        // Widening a float to double is exact, so a difference means the value has more precision
        // than a float holds, and shortening it would lose digits.
        if (static_cast<double>(f) != d) return j;  // a true double: leave it
        // The short text is read back as a double, so the result is the double nearest to that
        // text and prints as briefly.
        return Json(std::strtod(shortestFloatText(f).c_str(), nullptr));
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const Json& e : j) out.push_back(tidyFloats(e));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        // Containers are rebuilt rather than edited, so the caller's value stays as it was.
        for (auto& [k, v] : j.items()) out[k] = tidyFloats(v);
        return out;
    }
    return j;
}

}  // namespace velmora
