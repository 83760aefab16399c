// Fonts for UI text: TrueType files (DejaVu Sans regular and bold by default) rasterised with
// stb_truetype into one signed-distance atlas, so text stays sharp at every size and can take an
// outline. Glyphs are baked when first needed. Also lays out text in a rect (wrapping, alignment).
// CPU only; the renderer uploads the atlas when it changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/ui_draw_command.h"

namespace velmora {

// One glyph's place in the atlas and its metrics, in baked pixels.
struct BakedGlyph {
    bool present = false;  // false: the font has no outline for it (spaces too)
    int x = 0, y = 0, w = 0, h = 0;  // atlas rect, rows from the top
    float xoff = 0, yoff = 0;        // from the pen position on the baseline to the rect's top-left (y down)
    float advance = 0;
};

// A laid-out glyph quad in screen pixels (origin bottom-left) with atlas coordinates 0..1.
struct TextQuad {
    Vec2 min, max;
    Vec2 uvMin, uvMax;  // atlas coordinates at min and max (atlas v runs from its top row down)
};

class FontAtlas {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 44;   // pixel height glyphs are baked at
    static constexpr int kPadding = 8;       // distance-field margin around each glyph, baked pixels
    static constexpr int kOnEdge = 128;      // atlas value on a glyph's outline
    static constexpr float kDistScale = 16;  // atlas value change per baked pixel

    FontAtlas();
    ~FontAtlas();
    // Reads the regular (index 0) and bold (index 1) font files; false with `error` set when the
    // regular one cannot be used. A missing bold font falls back to the regular one.
    bool load(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool loaded() const { return !fonts_.empty(); }
    // True once a glyph found no room in the atlas (it is then left out).
    bool full() const { return full_; }

    // Lays out `text` in the rect [min, max] at `fontSize` pixels; appends its quads.
    void layout(const std::string& text, const Vec2& min, const Vec2& max, float fontSize, bool bold, bool wrap,
                UiTextAlign align, std::vector<TextQuad>& out);
    // Width of one line of text in pixels at `fontSize`.
    float measure(const std::string& line, float fontSize, bool bold);

    // The atlas, one byte per pixel, rows from the top; `dirty` until markClean().
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool dirty() const { return dirty_; }
    void markClean() { dirty_ = false; }
    // Atlas distance value (0..1) of an outline `pixels` wide drawn at `fontSize`.
    static float outlineThreshold(float pixels, float fontSize);

private:
    struct Font;
    const BakedGlyph& glyph(int font, uint32_t codepoint);
    float kern(int font, uint32_t a, uint32_t b) const;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::map<std::pair<int, uint32_t>, BakedGlyph> glyphs_;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool dirty_ = true;
    bool full_ = false;
};

// Decodes UTF-8 into code points; a bad byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s);

}  // namespace velmora
