// Whitespace dropped before parsing; a text that does not parse so is parsed as written, so that
// the error names the place in the file as written.
#include "platform/core/json_text.h"

#include <array>
#include <cstring>

namespace velmora {

namespace {

constexpr std::array<bool, 256> table(std::string_view members) {
    std::array<bool, 256> t{};
    for (char c : members) t[static_cast<unsigned char>(c)] = true;
    return t;
}

constexpr auto kWhitespace = table(" \t\n\r");
// Where a run of token characters ends: whitespace or a string; and a string's special characters.
constexpr auto kRunEnd = table(" \t\n\r\"");
constexpr auto kInStringSpecial = table("\"\\");
// Characters of numbers and of the words true, false and null (and of faulty words).
constexpr auto kWordChar = table("0123456789+-.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");

}  // namespace

std::string withoutWhitespace(std::string_view text) {
    // Written through a pointer into a buffer as large as the text: runs between whitespace are
    // short in indented files, and appending each one costs more than scanning it.
    std::string out(text.size(), '\0');
    char* w = out.data();
    const char* const begin = w;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (run < end && !kRunEnd[static_cast<unsigned char>(*run)]) ++run;
        if (run < end && *run == '"') {
            // A string, escapes included, up to its closing quote (or the end of a faulty text).
            ++run;
            for (;;) {
                while (run < end && !kInStringSpecial[static_cast<unsigned char>(*run)]) ++run;
                if (run >= end || *run == '"') break;
                run += end - run >= 2 ? 2 : 1;  // an escape and the character it escapes
            }
            if (run < end) ++run;
        }
        const size_t length = static_cast<size_t>(run - p);
        std::memcpy(w, p, length);
        w += length;
        p = run;
        if (p >= end || !kWhitespace[static_cast<unsigned char>(*p)]) continue;
        while (p < end && kWhitespace[static_cast<unsigned char>(*p)]) {
            ++p;
            while (end - p >= 8 && std::memcmp(p, "        ", 8) == 0) p += 8;  // indentation, eight at a time
        }
        if (w > begin && p < end && kWordChar[static_cast<unsigned char>(w[-1])] && kWordChar[static_cast<unsigned char>(*p)])
            *w++ = ' ';
    }
    out.resize(static_cast<size_t>(w - begin));
    return out;
}

Json parseJsonText(std::string_view text) {
    try {
        return Json::parse(withoutWhitespace(text));
    } catch (const Json::exception&) {
        return Json::parse(text);
    }
}

std::string jsonPointerText(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& t : tokens) {
        out += '/';
        for (char c : t) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
    }
    return out;
}

}  // namespace velmora
