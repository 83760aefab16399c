// Signed-distance glyph baking and text layout.
#include "platform/render/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <stb/stb_truetype.h>

#include "platform/core/file_read.h"

namespace velmora {

// Bakes glyphs on demand into one distance-field atlas and turns text into quads that sample it.
// Until load() succeeds, measure() gives 0 and layout() adds nothing. Both decode the string and
// ask glyph() for each code point; it rasterises on first use, packs the bitmap into pixels_ and
// remembers the result in glyphs_. New pixels set dirty_, so the atlas has to be uploaded after
// text is laid out, not before. The file's bytes stay in data because stb_truetype reads from them
// whenever info is used.
struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;                         // font units to baked pixels
    float ascent = 0, descent = 0, gap = 0;  // baked pixels
};

// The lead byte gives the number of continuation bytes and the first bits of cp, and each
// continuation byte adds six more: C3 A9 gives 3, then 3 * 64 + 41 = 233, U+00E9. A broken
// sequence yields U+FFFD and skips one byte only, so decoding can pick up at the very next byte.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n;
        uint32_t cp;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c >> 5) == 6) {
            n = 1, cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            n = 2, cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            n = 3, cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= n && ok; ++k) {
            ok = i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
            if (ok) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}
FontAtlas::~FontAtlas() = default;

static bool readFontFile(const std::string& path, std::vector<unsigned char>& out, std::string& error) {
    // The engine's one file reader, like every other asset read.
    std::string bytes, reason;
    if (!readWholeFile(path, bytes, reason)) {
        error = "cannot open font " + path + ": " + reason;
        return false;
    }
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Starts from an empty atlas, so glyphs of earlier fonts are gone even when loading fails. The
// regular face is read first; fonts_ being empty is what tells its failure from that of the bold
// face.
bool FontAtlas::load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    fonts_.clear();
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    shelfX_ = shelfY_ = shelfH_ = 0;
    full_ = false;
    dirty_ = true;
    for (const std::string* path : {&regularPath, &boldPath}) {
        auto f = std::make_unique<Font>();
        std::string err;
        if (!readFontFile(*path, f->data, err) ||
            !stbtt_InitFont(&f->info, f->data.data(), stbtt_GetFontOffsetForIndex(f->data.data(), 0))) {
            if (err.empty()) err = *path + " is not a TrueType font";
            if (fonts_.empty()) {
                error = err;
                return false;
            }
            break;  // the bold face falls back to the regular one
        }
        f->scale = stbtt_ScaleForPixelHeight(&f->info, kBakeSize);
        int a, d, g;
        stbtt_GetFontVMetrics(&f->info, &a, &d, &g);
        f->ascent = a * f->scale;
        f->descent = d * f->scale;
        f->gap = g * f->scale;
        fonts_.push_back(std::move(f));
    }
    return true;
}

// Converts the width to baked pixels and steps down from the edge value: 2 pixels at size 22 are 4
// baked pixels, so (128 - 16 * 4) / 255 = 0.25. The width is capped at 7 baked pixels, inside the
// padding, because the field holds no distances past its margin.
float FontAtlas::outlineThreshold(float pixels, float fontSize) {
    const float baked = pixels * kBakeSize / std::max(1.0f, fontSize);
    return std::max(0.02f, (kOnEdge - kDistScale * std::min(baked, static_cast<float>(kPadding - 1))) / 255.0f);
}

// Glyphs without pixels are cached too, so they are not rasterised again. The returned reference
// stays valid while others are added, since std::map does not move its nodes, but not past load(),
// which clears the map.
const BakedGlyph& FontAtlas::glyph(int font, uint32_t cp) {
    auto key = std::make_pair(font, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    BakedGlyph g;
    Font& f = *fonts_[font];
    int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
    // Index 0 means the font lacks the character. If it lacks the replacement character too, the
    // glyph only takes up its advance.
    if (index == 0 && cp != ' ') index = stbtt_FindGlyphIndex(&f.info, 0xFFFD);
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&f.info, index, &adv, &lsb);
    g.advance = adv * f.scale;
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* sdf = index ? stbtt_GetGlyphSDF(&f.info, f.scale, index, kPadding, kOnEdge, kDistScale, &w, &h, &xo, &yo)
                               : nullptr;
    if (sdf && w > 0 && h > 0 && !full_) {
        // Glyphs fill a shelf from left to right, and one too wide for the rest starts a new shelf
        // under the tallest glyph so far. The spare pixel between neighbours keeps them apart
        // under linear filtering.
        if (shelfX_ + w > kAtlasSize) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (shelfY_ + h > kAtlasSize) {
            // Why: a full atlas drops new glyphs instead of growing without bound.
            full_ = true;
        } else {
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + row * w, w, &pixels_[static_cast<size_t>(shelfY_ + row) * kAtlasSize + shelfX_]);
            g.present = true;
            g.x = shelfX_;
            g.y = shelfY_;
            g.w = w;
            g.h = h;
            g.xoff = static_cast<float>(xo);
            g.yoff = static_cast<float>(yo);
            shelfX_ += w + 1;
            shelfH_ = std::max(shelfH_, h);
            dirty_ = true;
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_[key] = g;
}

float FontAtlas::kern(int font, uint32_t a, uint32_t b) const {
    const Font& f = *fonts_[font];
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * f.scale;
}

float FontAtlas::measure(const std::string& line, float fontSize, bool bold) {
    if (fonts_.empty()) return 0;
    const int font = bold && fonts_.size() > 1 ? 1 : 0;
    const float s = fontSize / kBakeSize;
    float w = 0;
    const auto cps = decodeUtf8(line);
    for (size_t i = 0; i < cps.size(); ++i) {
        w += glyph(font, cps[i]).advance;
        if (i + 1 < cps.size()) w += kern(font, cps[i], cps[i + 1]);
    }
    return w * s;
}

void FontAtlas::layout(const std::string& text, const Vec2& min, const Vec2& max, float fontSize, bool bold, bool wrap,
                       UiTextAlign align, std::vector<TextQuad>& out) {
    if (fonts_.empty() || text.empty() || fontSize <= 0) return;
    const int font = bold && fonts_.size() > 1 ? 1 : 0;
    const Font& f = *fonts_[font];
    const float s = fontSize / kBakeSize;
    const float maxWidth = max.x - min.x;
    const auto cps = decodeUtf8(text);

    // Break into lines: at '\n', and before a word that would pass the rect's width.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](size_t i, size_t end) {
        float a = glyph(font, cps[i]).advance;
        if (i + 1 < end) a += kern(font, cps[i], cps[i + 1]);
        return a * s;
    };
    size_t start = 0;
    while (start <= cps.size()) {
        size_t end = start;
        float width = 0;
        size_t lastSpace = SIZE_MAX;
        float widthAtSpace = 0;
        while (end < cps.size() && cps[end] != '\n') {
            const float a = advanceOf(end, cps.size());
            // With a width of 100 and 12 per character, "aaaa bbbb" passes the limit at the last b
            // (96 + 12), so the line goes back to the space and ends at width 48. The space is not
            // counted, which keeps alignment true. A word with no space before it runs past the
            // rect.
            if (wrap && cps[end] != ' ' && width + a > maxWidth && lastSpace != SIZE_MAX) {
                end = lastSpace;
                width = widthAtSpace;
                break;
            }
            if (cps[end] == ' ') {
                lastSpace = end;
                widthAtSpace = width;
            }
            width += a;
            ++end;
        }
        lines.push_back({start, end, width});
        // Text that ends in a newline still gets a last, empty line, which counts towards the
        // block's height.
        if (end >= cps.size()) break;
        start = end + 1;  // skip the '\n' or the space the line broke at
    }

    // The descent is negative in TrueType metrics, so subtracting it adds the part below the
    // baseline.
    const float lineHeight = (f.ascent - f.descent + f.gap) * s;
    const float blockHeight = lineHeight * lines.size() - f.gap * s;
    // The alignment values run row by row, three to a row: 5 gives column 2 and row 1,
    // right-aligned at middle height.
    const int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    // The baseline of the first line, in screen pixels (y up).
    float top = row == 0 ? max.y : row == 1 ? (min.y + max.y + blockHeight) * 0.5f : min.y + blockHeight;
    float baseline = top - f.ascent * s;
    for (const Line& line : lines) {
        float x = col == 0 ? min.x : col == 1 ? (min.x + max.x - line.width) * 0.5f : max.x - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const BakedGlyph& g = glyph(font, cps[i]);
            if (g.present) {
                TextQuad q;
                q.min = {x + g.xoff * s, baseline - (g.yoff + g.h) * s};
                q.max = {x + (g.xoff + g.w) * s, baseline - g.yoff * s};
                // The quad's bottom edge samples the glyph's last atlas row (atlas rows run down).
                q.uvMin = {static_cast<float>(g.x) / kAtlasSize, static_cast<float>(g.y + g.h) / kAtlasSize};
                q.uvMax = {static_cast<float>(g.x + g.w) / kAtlasSize, static_cast<float>(g.y) / kAtlasSize};
                out.push_back(q);
            }
            x += advanceOf(i, line.end);
        }
        baseline -= lineHeight;
    }
}

}  // namespace velmora
