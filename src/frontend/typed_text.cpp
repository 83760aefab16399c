// Splitting a text into typed characters.
#include "frontend/typed_text.h"

namespace velmora {

namespace {

// Length of the UTF-8 sequence that starts with `lead`, or 1 for a byte that starts none.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::vector<std::string> typedCharacters(std::string_view s) {
    std::vector<std::string> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        size_t n = sequenceLength(static_cast<unsigned char>(s[i]));
        // A sequence cut short, or with a byte that does not continue it, falls back to one byte.
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace velmora
