// texgen: writes the game's procedural textures as PNG files: cardboard faces (plain, light,
// dark, taped, printed "fragile"), three soft backgrounds, a wooden table top, a conveyor belt
// and a rounded-rect UI sprite. Deterministic: the same build writes the same files.
//     texgen [output folder, default assets/textures] [font for the print, default DejaVu Sans Bold]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r, g, b, a;
};

Rgba operator*(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

struct Image {
    int w, h;
    std::vector<Rgba> px;
    Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 1}) {}
    Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    // Runs `fn(x, y, u, v)` for each pixel; u, v in 0..1 at pixel centres, v from the top.
    void each(const std::function<Rgba(int, int, float, float, Rgba)>& fn) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = fn(x, y, (x + 0.5f) / w, (y + 0.5f) / h, at(x, y));
    }
};

// Opaque images are written without an alpha channel (smaller files).
bool save(const Image& img, const std::string& path) {
    const bool opaque = std::all_of(img.px.begin(), img.px.end(), [](const Rgba& c) { return c.a >= 1.0f; });
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes(img.px.size() * channels);
    for (size_t i = 0; i < img.px.size(); ++i) {
        const Rgba c = img.px[i];
        const float v[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < channels; ++k) bytes[i * channels + k] = static_cast<uint8_t>(std::lround(clamp01(v[k]) * 255));
    }
    if (!stbi_write_png(path.c_str(), img.w, img.h, channels, bytes.data(), img.w * channels)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("texgen: wrote %s (%dx%d)\n", path.c_str(), img.w, img.h);
    return true;
}

// ---- noise ----------------------------------------------------------------------------------

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float hash01(int x, int y, uint32_t seed) { return (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xFFFFFF) / 16777215.0f; }

// Value noise that repeats every `px` by `py` lattice cells, so textures tile.
float noise(float x, float y, int px, int py, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    auto cell = [&](int cx, int cy) { return hash01(((cx % px) + px) % px, ((cy % py) + py) % py, seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = cell(x0, y0), b = cell(x0 + 1, y0), c = cell(x0, y0 + 1), d = cell(x0 + 1, y0 + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Fractal noise 0..1 over u, v in 0..1, tiling; `fx`, `fy` lattice cells of the first octave.
float fbm(float u, float v, int fx, int fy, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(u * fx, v * fy, fx, fy, seed + o * 101);
        norm += amp;
        amp *= 0.5f;
        fx *= 2;
        fy *= 2;
    }
    return sum / norm;
}

// ---- shapes (signed distances in pixels, negative inside) -------------------------------------

float sdBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(px - cx) - hx + r, qy = std::abs(py - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A triangle pointing up: apex (cx, top), base from (cx - hw, bottom) to (cx + hw, bottom); y down.
float sdArrowHead(float px, float py, float cx, float top, float bottom, float hw) {
    const float h = bottom - top;
    const float x = std::abs(px - cx), y = py - top;
    // The slanted side's outward normal.
    const float len = std::hypot(h, hw);
    const float side = (x * h - y * hw) / len;
    return std::max(side, y - h);
}

float coverage(float d) { return clamp01(0.5f - d); }

// ---- cardboard ------------------------------------------------------------------------------

struct CardboardLook {
    Rgba base;
    uint32_t seed;
    float flutes;  // corrugation strength
};

Image cardboard(int size, const CardboardLook& look) {
    Image img(size, size);
    img.each([&](int x, int y, float u, float v, Rgba) {
        Rgba c = look.base;
        // Broad blotches, then fibres stretched along the sheet, then fine grain.
        const float blotch = fbm(u, v, 4, 4, 4, look.seed) - 0.5f;
        const float fibre = fbm(u, v, 8, 64, 3, look.seed + 7) - 0.5f;
        const float grain = hash01(x, y, look.seed + 3) - 0.5f;
        float k = 1 + blotch * 0.16f + fibre * 0.07f + grain * 0.035f;
        // Corrugation: faint flutes under the liner, about 10 pixels apart at 512.
        const float flute = 0.5f + 0.5f * std::cos(2 * kPi * u * (size / 10.0f));
        k *= 1 - look.flutes * (flute * flute * 0.05f);
        // Folded edges: darker towards each border, with a crisp crease right at it.
        const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
        k *= 0.86f + 0.14f * smoothstep(0.0f, 0.07f, edge);
        const float crease = std::min(std::min(x, size - 1 - x), std::min(y, size - 1 - y));
        if (crease < 2) k *= 0.8f;
        c = c * k;
        // A slight warm shift in the darker patches.
        c.r += blotch * 0.02f;
        return c;
    });
    return img;
}

void addTape(Image& img, uint32_t seed) {
    const Rgba tape{0.86f, 0.66f, 0.42f, 1};
    const float h = static_cast<float>(img.h);
    const float top = h * 0.40f, bottom = h * 0.60f;
    img.each([&](int x, int y, float u, float v, Rgba c) {
        const float py = y + 0.5f;
        // A soft shadow just outside the strip.
        const float outside = std::min(std::abs(py - top), std::abs(py - bottom));
        if (py < top || py > bottom) return c * (1 - 0.12f * (1 - smoothstep(0.0f, 5.0f, outside)));
        const float across = (py - top) / (bottom - top);
        const float wrinkle = fbm(u, v, 16, 4, 3, seed) - 0.5f;
        Rgba t = tape * (1 + wrinkle * 0.12f);
        // The sheen of the tape: a light band along it and brighter edges.
        t = mix(t, Rgba{1, 0.93f, 0.8f, 1}, 0.28f * std::exp(-std::pow((across - 0.3f) * 5.0f, 2.0f)));
        t = mix(t, Rgba{1, 0.95f, 0.85f, 1}, 0.18f * (1 - smoothstep(0.0f, 0.06f, std::min(across, 1 - across))));
        // Tape is thin: some of the board shows through.
        return mix(c, t, 0.82f);
    });
}

// The font used for printed words, loaded when available.
struct PrintFont {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    explicit PrintFont(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return;
        unsigned char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
        std::fclose(f);
        ok = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    }
};

// Coverage mask (0..1) of `text` centred on (cx, baselineY) at `height` pixels, added to `mask`.
void printText(std::vector<float>& mask, int w, int h, const PrintFont& font, const std::string& text, float cx,
               float baseline, float height, float spacing) {
    if (!font.ok) return;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, height);
    float width = 0;
    for (char ch : text) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font.info, ch, &adv, &lsb);
        width += adv * scale + spacing;
    }
    width -= spacing;
    float pen = cx - width * 0.5f;
    for (char ch : text) {
        int gw, gh, xo, yo;
        unsigned char* bm = stbtt_GetCodepointBitmap(&font.info, scale, scale, ch, &gw, &gh, &xo, &yo);
        for (int j = 0; j < gh; ++j)
            for (int i = 0; i < gw; ++i) {
                const int x = static_cast<int>(pen) + xo + i, y = static_cast<int>(baseline) + yo + j;
                if (x >= 0 && y >= 0 && x < w && y < h) mask[y * w + x] = std::max(mask[y * w + x], bm[j * gw + i] / 255.0f);
            }
        stbtt_FreeBitmap(bm, nullptr);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font.info, ch, &adv, &lsb);
        pen += adv * scale + spacing;
    }
}

// Printed in worn red ink: a frame, two "this way up" arrows and the word FRAGILE.
void addFragilePrint(Image& img, const PrintFont& font, uint32_t seed) {
    const int w = img.w, h = img.h;
    const float s = w / 512.0f;
    std::vector<float> mask(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float m = 0;
            // The frame: a rounded outline.
            const float frame = std::abs(sdBox(px, py, w * 0.5f, h * 0.5f, 170 * s, 190 * s, 22 * s)) - 5 * s;
            m = std::max(m, coverage(frame));
            // Two arrows, side by side in the upper half.
            for (float ax : {w * 0.5f - 62 * s, w * 0.5f + 62 * s}) {
                const float head = sdArrowHead(px, py, ax, 112 * s, 186 * s, 44 * s);
                const float shaft = sdBox(px, py, ax, 230 * s, 16 * s, 48 * s, 3 * s);
                m = std::max(m, coverage(std::min(head, shaft)));
            }
            // A bar under the arrows.
            m = std::max(m, coverage(sdBox(px, py, w * 0.5f, 298 * s, 120 * s, 7 * s, 3 * s)));
            mask[y * w + x] = m;
        }
    printText(mask, w, h, font, "FRAGILE", w * 0.5f, 382 * s, 70 * s, 3 * s);
    const Rgba ink{0.66f, 0.13f, 0.10f, 1};
    img.each([&](int x, int y, float u, float v, Rgba c) {
        // Worn print: the ink skips where the board's surface is rough.
        const float wear = smoothstep(0.25f, 0.55f, fbm(u, v, 32, 32, 3, seed));
        const float a = mask[y * w + x] * (0.9f - 0.45f * (1 - wear));
        return mix(c, ink * (0.9f + 0.2f * fbm(u, v, 8, 8, 2, seed + 5)), a);
    });
}

// ---- backgrounds ----------------------------------------------------------------------------

struct Blob {
    float x, y, r, alpha;
};

// A soft vertical gradient with large faint circles; tiles left to right (the sky scrolls).
Image background(int size, Rgba top, Rgba bottom, Rgba glow, int pattern, uint32_t seed) {
    Image img(size, size);
    std::vector<Blob> blobs;
    for (int i = 0; i < 9; ++i)
        blobs.push_back({hash01(i, 1, seed), hash01(i, 2, seed), 0.08f + 0.16f * hash01(i, 3, seed), 0.10f + 0.14f * hash01(i, 4, seed)});
    img.each([&](int x, int y, float u, float v, Rgba) {
        Rgba c = mix(top, bottom, smoothstep(0.0f, 1.0f, v));
        for (const Blob& b : blobs) {
            float dx = std::abs(u - b.x);
            dx = std::min(dx, 1 - dx);  // wraps around left to right
            const float d = std::hypot(dx, v - b.y);
            c = mix(c, glow, b.alpha * (1 - smoothstep(b.r * 0.55f, b.r, d)));
        }
        if (pattern == 1) {
            // Soft polka dots on a slanted grid.
            const float gx = u * 8, gy = v * 8 + (static_cast<int>(std::floor(u * 8)) % 2) * 0.5f;
            const float d = std::hypot(gx - std::floor(gx) - 0.5f, gy - std::floor(gy) - 0.5f);
            c = mix(c, glow, 0.16f * (1 - smoothstep(0.12f, 0.17f, d)));
        } else if (pattern == 2) {
            // Wide diagonal bands that repeat across the edges.
            const float band = 0.5f + 0.5f * std::sin(2 * kPi * (u * 4 + v * 4));
            c = mix(c, glow, 0.08f * smoothstep(0.55f, 0.75f, band));
        }
        const float n = fbm(u, v, 3, 3, 3, seed + 11) - 0.5f;
        return c * (1 + n * 0.04f);
    });
    return img;
}

// ---- wood -----------------------------------------------------------------------------------

Image woodTable(int size, uint32_t seed) {
    Image img(size, size);
    const int planks = 4;
    const Rgba light{0.80f, 0.56f, 0.34f, 1}, dark{0.58f, 0.36f, 0.20f, 1};
    img.each([&](int x, int y, float u, float v, Rgba) {
        const int plank = std::min(planks - 1, static_cast<int>(v * planks));
        const float inPlank = v * planks - plank;  // 0..1 across the plank
        // Each plank has its own tone and its own grain offset.
        const float tone = 0.92f + 0.16f * hash01(plank, 7, seed);
        // Grain runs along the plank: lines across it, gently bent, with fine streaks.
        const float warp = (fbm(u, v, 3, 8, 3, seed + plank * 13) - 0.5f) * 1.6f;
        const float ring = 0.5f + 0.5f * std::sin((inPlank * 5.0f + warp + plank * 1.7f) * 2 * kPi);
        const float streak = fbm(u, v, 2, 96, 3, seed + 31 + plank) - 0.5f;
        const float fine = hash01(x, y, seed + 9) - 0.5f;
        Rgba c = mix(light, dark, std::pow(ring, 4.0f) * 0.55f + 0.12f + streak * 0.35f) * (tone * (1 + fine * 0.03f));
        // Knots now and then.
        for (int k = 0; k < 2; ++k) {
            const float kx = hash01(plank, 20 + k, seed), ky = 0.3f + 0.4f * hash01(plank, 30 + k, seed);
            float dx = std::abs(u - kx);
            dx = std::min(dx, 1 - dx) * 4.0f;
            const float d = std::hypot(dx, (inPlank - ky) * 1.2f);
            if (hash01(plank, 40 + k, seed) < 0.6f) c = mix(c, dark * 0.85f, 0.6f * (1 - smoothstep(0.03f, 0.10f, d)));
        }
        // Seams between planks: a dark groove with a lit upper lip.
        const float seam = std::min(inPlank, 1 - inPlank) * (static_cast<float>(size) / planks);
        if (seam < 2.5f) c = c * (0.55f + 0.18f * seam);
        else if (inPlank < 0.5f && seam < 5) c = c * 1.06f;
        // Butt joints, staggered from plank to plank; they wrap around the edge.
        const float joint = std::fmod(hash01(plank, 50, seed) + 1.0f, 1.0f);
        float dj = std::abs(u - joint);
        dj = std::min(dj, 1 - dj) * size;
        if (dj < 1.5f) c = c * 0.6f;
        return c;
    });
    return img;
}

// ---- conveyor belt ---------------------------------------------------------------------------

// A rubber belt running along u: chevron ribs across it, lighter edges, fine grit. It repeats
// along u, so a scrolling texture offset moves it without a seam.
Image conveyorBelt(int size, uint32_t seed) {
    Image img(size, size);
    const Rgba rubber{0.24f, 0.25f, 0.28f, 1}, rib{0.36f, 0.37f, 0.41f, 1}, edge{0.95f, 0.62f, 0.20f, 1};
    img.each([&](int x, int y, float u, float v, Rgba) {
        const float across = std::abs(v - 0.5f) * 2;  // 0 at the middle, 1 at the edges
        // Chevrons point along +u; six ribs a tile.
        const float phase = u * 6 + across * 0.6f;
        const float band = phase - std::floor(phase);
        Rgba c = mix(rubber, rib, smoothstep(0.55f, 0.62f, band) * (1 - smoothstep(0.82f, 0.9f, band)));
        // Orange safety edges.
        c = mix(c, edge, smoothstep(0.86f, 0.88f, across));
        const float grit = hash01(x, y, seed) - 0.5f;
        return c * (1 + grit * 0.08f);
    });
    return img;
}

// ---- UI -------------------------------------------------------------------------------------

// White rounded rectangle (tinted by the UI colour) with a slightly darker lip at its bottom.
Image uiRounded(int size) {
    Image img(size, size);
    const float r = size * 0.19f, inset = 2;
    img.each([&](int x, int y, float u, float v, Rgba) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float d = sdBox(px, py, size * 0.5f, size * 0.5f, size * 0.5f - inset, size * 0.5f - inset, r);
        float k = 1.0f;
        if (v > 0.80f) k = 0.86f;                                   // the lip
        else if (v > 0.76f) k = 0.86f + 0.14f * (0.80f - v) / 0.04f;  // soft step into it
        if (v < 0.12f) k = 1.0f;
        return Rgba{k, k, k, coverage(d)};
    });
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "assets/textures";
    const std::string fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    bool ok = true;
    const CardboardLook kraft{{0.77f, 0.57f, 0.37f, 1}, 101, 1.0f};
    ok &= save(cardboard(512, kraft), out + "/cardboard_kraft.png");
    // Cream, well apart from the kraft brown so the two read as different boxes in the store.
    ok &= save(cardboard(512, {{0.95f, 0.87f, 0.70f, 1}, 202, 0.8f}), out + "/cardboard_light.png");
    ok &= save(cardboard(512, {{0.63f, 0.43f, 0.28f, 1}, 303, 1.2f}), out + "/cardboard_dark.png");
    Image taped = cardboard(512, kraft);
    addTape(taped, 404);
    ok &= save(taped, out + "/cardboard_taped.png");
    Image fragile = cardboard(512, kraft);
    PrintFont font(fontPath);
    if (!font.ok) std::fprintf(stderr, "texgen: no font at %s: the fragile print has no lettering\n", fontPath.c_str());
    addFragilePrint(fragile, font, 505);
    ok &= save(fragile, out + "/cardboard_fragile.png");

    ok &= save(background(512, {1.00f, 0.80f, 0.62f, 1}, {1.00f, 0.93f, 0.82f, 1}, {1.0f, 0.97f, 0.90f, 1}, 0, 11), out + "/bg_peach.png");
    ok &= save(background(512, {0.62f, 0.88f, 0.80f, 1}, {0.90f, 0.97f, 0.90f, 1}, {1.0f, 1.0f, 0.95f, 1}, 1, 22), out + "/bg_mint.png");
    ok &= save(background(512, {0.78f, 0.72f, 0.95f, 1}, {1.00f, 0.86f, 0.90f, 1}, {1.0f, 0.95f, 1.0f, 1}, 2, 33), out + "/bg_lavender.png");
    ok &= save(woodTable(512, 77), out + "/wood_table.png");
    ok &= save(conveyorBelt(256, 88), out + "/conveyor_belt.png");
    ok &= save(uiRounded(256), out + "/ui_rounded.png");
    return ok ? 0 : 1;
}
