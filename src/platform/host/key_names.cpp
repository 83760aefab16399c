// The key-name table of scripts.
#include "platform/host/key_names.h"

#include <array>
#include <cctype>

namespace velmora {

namespace {

// Besides the letters A-Z and the digits 0-9.
constexpr std::array<const char*, 8> kNamedKeys = {"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Backspace"};

// The length test keeps b[i] in range. The casts matter because tolower is undefined for negative
// char values other than EOF.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

// Single characters never reach the table: "a" gives "A", "7" stays "7", "?" gives nullopt. Longer
// names do, so "space" gives "Space"; an empty name matches nothing.
std::optional<std::string> scriptKeyName(std::string_view name) {
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        if (std::isalpha(c)) return std::string(1, static_cast<char>(std::toupper(c)));
        if (std::isdigit(c)) return std::string(name);
        return std::nullopt;
    }
    for (const char* key : kNamedKeys)
        if (sameIgnoringCase(name, key)) return std::string(key);
    return std::nullopt;
}

// Written out by hand, so it must change together with kNamedKeys.
const char* scriptKeyNamesSummary() { return "A-Z, 0-9, Left, Right, Up, Down, Space, Return, Escape, Backspace"; }

}  // namespace velmora
