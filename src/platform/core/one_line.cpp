// Escaping for one-line messages.
#include "platform/core/one_line.h"

#include <cstdio>

namespace velmora {

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (and its code point), or 0.
size_t utf8Sequence(std::string_view text, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    size_t len = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so neither
    // starts a sequence. The mask keeps the lead byte's payload bits.
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return 0;
    // Checked before the loop, which would otherwise read past the end of a cut-off sequence.
    if (i + len > text.size()) return 0;
    // Each continuation byte adds six bits: E2 80 AE gives 0x2, then 0x80, then 0x202E.
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Judges decoded code points, not bytes: C2 85 is the control U+0085, but the 85 inside C3 85 is
// part of a letter.
bool unsafeCodePoint(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)      // C0, DEL, C1
           || (cp >= 0x202A && cp <= 0x202E)            // embeddings and overrides
           || (cp >= 0x2066 && cp <= 0x2069)            // isolates
           || cp == 0x200E || cp == 0x200F || cp == 0x061C  // direction marks
           || cp == 0x2028 || cp == 0x2029;             // line and paragraph separators
}

}  // namespace

std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = utf8Sequence(text, i, cp);
        char buf[16];
        // Only the one bad byte is escaped, so decoding starts afresh at the next: E2 41 becomes
        // \xe2 followed by A.
        if (len == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(text[i]));
            out += buf;
            i += 1;
            continue;
        }
        if (!unsafeCodePoint(cp)) {
            out.append(text.substr(i, len));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x80) {
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
            out += buf;
        } else {
            // The highest code point escaped here is U+2069, so the text takes eight characters
            // and fits buf.
            std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(cp));
            out += buf;
        }
        i += len;
    }
    return out;
}

// Steps through the text as oneLine() does and stops at the first hit; both must keep the same
// tests to agree.
bool hasUnsafeCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = utf8Sequence(text, i, cp);
        if (len == 0 || unsafeCodePoint(cp)) return true;
        i += len;
    }
    return false;
}

}  // namespace velmora
