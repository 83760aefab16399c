// Texture decoding, writing and procedural textures.
#include "platform/render/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/core/asset_store.h"
#include "platform/render/mesh.h"

namespace velmora {

namespace {
// Keeps textures as RGBA8 bytes, decoded from files or generated in code. The loader checks a
// file's header and returns a deferred texture; the first pixel access then runs decodePending,
// which calls the source to read the file again and hands the bytes to decodePng. pending_ marks
// pixels still to be decoded, and releasePixels can set it again. The generators write through
// editPixels, directly or by setPixel, which marks a texture as edited.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture() : id_(nextVisualAssetId()) {}

// Negative sizes become 0, and the pixels start as opaque white. pixels_ is sized from width_ and
// height_, so those members must stay declared before it.
Texture::Texture(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<size_t>(width_) * height_ * 4, 255),
      id_(nextVisualAssetId()) {}

std::shared_ptr<Texture> Texture::deferred(int width, int height, Source source) {
    auto t = std::make_shared<Texture>();
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->source_ = std::move(source);
    t->pending_ = t->source_ != nullptr;
    return t;
}

void Texture::decodePending() const {
    // Cleared before the attempt, so a failed decode is not repeated at every later access.
    pending_ = false;
    std::string error;
    std::shared_ptr<Texture> decoded;
    if (auto bytes = source_(error)) decoded = decodePng(*bytes, path, error);
    // The header promised this size: anything else (a file changed since) counts as damage too.
    if (decoded && (decoded->width_ != width_ || decoded->height_ != height_)) {
        error = path + ": not a valid image: its size changed since it was loaded";
        decoded.reset();
    }
    if (decoded) {
        // Only the pixels are taken over; this texture keeps its own id, revision and settings,
        // and the temporary one is dropped.
        pixels_ = std::move(decoded->pixels_);
        return;
    }
    decodeError_ = error;
    // The fill has the full promised size, so callers can index it as usual. Zeroing each second
    // byte turns white into 255, 0, 255, 255.
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
    for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i + 1] = 0;  // magenta
}

void Texture::releasePixels() const {
    // Only pixels that the source can reproduce may go: generated and edited textures would lose
    // their content, and a failed decode keeps its magenta fill.
    if (!source_ || edited_ || pending_ || !decodeError_.empty()) return;
    pixels_ = {};
    // The next access decodes again; until then a reference taken earlier from pixels() sees an
    // empty vector.
    pending_ = true;
}

Color Texture::pixel(int x, int y) const {
    // Outside the image the result is transparent black, found without triggering a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    if (pending_) decodePending();
    // Four bytes per pixel, row by row: in a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Decodes pending pixels first, so the rest of the image survives the edit. The revision stays
    // as it is: call changed() once after a batch of edits.
    uint8_t* p = &editPixels()[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

namespace {

// The caller ensures four bytes from `at`. Each goes through uint8_t first, since a signed char
// above 0x7f would spread its sign into the higher bits.
uint32_t readBigEndian32(const std::string& bytes, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) | static_cast<uint8_t>(bytes[at + 3]);
}

// Walks a PNG's chunks by their lengths: a file cut off, or with a length that runs past its end,
// shows here without inflating a byte. "" when whole.
std::string pngChunkFault(const std::string& bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.compare(0, 8, kSignature, 8) != 0) return "";  // not a PNG: the header check alone judges it
    size_t at = 8;
    bool sawData = false;
    while (at + 8 <= bytes.size()) {
        const uint64_t length = readBigEndian32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        // A chunk adds 12 bytes to its data: length, type and checksum, 4 each. With length 13 at
        // offset 8 it needs 25 bytes, and the next chunk starts at 33. The 64-bit length keeps the
        // sum from wrapping.
        if (length + 12 > bytes.size() - at) return "the file is cut off inside its " + type + " chunk";
        if (type == "IDAT") sawData = true;
        if (type == "IEND") return sawData ? "" : "the file has no image data";
        at += 12 + length;
    }
    return "the file is cut off before its end chunk";
}

}  // namespace

bool checkImageHeader(const std::string& bytes, const std::string& name, int& width, int& height, std::string& error) {
    if (bytes.empty()) {
        error = name + ": not a valid image: the file is empty";
        return false;
    }
    // stb_image takes the length as an int, so this must come before the casts here and in
    // decodePng.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = name + ": not a valid image: the file is too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The header is checked before decoding so that a huge declared size allocates nothing.
    if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels)) {
        error = name + ": not a valid image: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
        return false;
    }
    // At the limit of 4096 a side, the decoded pixels take 4096 * 4096 * 4 bytes, or 64 MiB.
    if (w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) {
        error = name + ": not a valid image: " + std::to_string(w) + "x" + std::to_string(h) +
                " is outside 1.." + std::to_string(kMaxTextureSize) + " pixels a side";
        return false;
    }
    if (const std::string fault = pngChunkFault(bytes); !fault.empty()) {
        error = name + ": not a valid image: " + fault;
        return false;
    }
    // Written only on success; after a failure the caller's width and height are unchanged.
    width = w;
    height = h;
    return true;
}

std::shared_ptr<Texture> decodePng(const std::string& bytes, const std::string& name, std::string& error) {
    int w = 0, h = 0, channels = 0;
    if (!checkImageHeader(bytes, name, w, h, error)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The final 4 asks for RGBA whatever the file holds, which the copy below relies on;
    // `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        error = name + ": not a valid image: " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    // stb_image owns its buffer, so the pixels are copied before it is freed. The result has no
    // source, so releasePixels leaves it alone.
    t->pixels_.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return t;
}

bool writePng(const std::string& filePath, int width, int height, const uint8_t* rgba, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = filePath + ": nothing to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // The last argument is the row stride in bytes: rows must be tightly packed, with width *
    // height * 4 bytes in all.
    if (!stbi_write_png(filePath.c_str(), width, height, 4, rgba, width * 4)) {
        error = filePath + ": cannot write the PNG file";
        return false;
    }
    return true;
}

namespace {
// Generated textures convert each distinct colour to bytes once, not once a pixel (the built-in
// ones are made at every start).
std::array<uint8_t, 4> toBytes(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }
}  // namespace

std::shared_ptr<Texture> makeSolidTexture(const Color& c, int size) {
    auto t = std::make_shared<Texture>(size, size);
    const std::array<uint8_t, 4> bytes = toBytes(c);
    std::vector<uint8_t>& pixels = t->editPixels();
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) std::memcpy(&pixels[i], bytes.data(), 4);
    return t;
}

std::shared_ptr<Texture> makeCheckerTexture(const Color& a, const Color& b, int size, int cells) {
    auto t = std::make_shared<Texture>(size, size);
    // Both lower bounds prevent a division by zero. 64 pixels in 8 cells gives squares of 8; 4
    // pixels in 8 cells would give 0 and is raised to 1.
    const int cell = std::max(1, size / std::max(1, cells));
    const std::array<uint8_t, 4> first = toBytes(a), second = toBytes(b);
    std::vector<uint8_t>& pixels = t->editPixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            std::memcpy(&pixels[(static_cast<size_t>(y) * size + x) * 4], ((x / cell + y / cell) & 1) ? second.data() : first.data(), 4);
    t->filter = TextureFilter::Nearest;
    return t;
}

std::shared_ptr<Texture> makeSoftDiscTexture(int size, float hardness) {
    auto t = std::make_shared<Texture>(size, size);
    // Staying below 1 keeps the divisor 1 - h above zero.
    const float h = std::clamp(hardness, 0.0f, 0.99f);
    const uint8_t white = toByte(1.0f);
    std::vector<uint8_t>& pixels = t->editPixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres are mapped to -1..1, which keeps the disc symmetric: at size 64 the
            // first and last columns lie at -0.984 and 0.984.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // With h = 0.3, alpha is 1 up to radius 0.3, 0.5 at 0.65 and 0 from 1 outwards,
            // corners included.
            float a = std::clamp((1.0f - r) / (1.0f - h), 0.0f, 1.0f);
            // Smoothstep flattens both ends of the fall, so no ring shows where it starts or
            // stops: 0.25 becomes about 0.16, while 0.5 stays.
            a = a * a * (3 - 2 * a);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = white;
            p[3] = toByte(a);
        }
    t->wrap = TextureWrap::Clamp;
    return t;
}

std::shared_ptr<Texture> makeGradientTexture(const Color& top, const Color& bottom, int height) {
    auto t = std::make_shared<Texture>(4, height);
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 puts the last row exactly on `bottom`: with 5 rows, row 1 gets
        // 0.25. A single row takes `top`.
        const float f = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0f;
        const Color c{top.r + (bottom.r - top.r) * f, top.g + (bottom.g - top.g) * f, top.b + (bottom.b - top.b) * f,
                      top.a + (bottom.a - top.a) * f};
        for (int x = 0; x < 4; ++x) t->setPixel(x, y, c);
    }
    // Repeating would let linear filtering blend the top row with the bottom one at the edges.
    t->wrap = TextureWrap::Clamp;
    return t;
}

void registerTextureAssets(AssetStore& store) {
    store.addLoader<Texture>([](const std::string& path, AssetStore& s, std::string& error) -> std::shared_ptr<Texture> {
        auto bytes = s.readText(path, error);
        if (!bytes) return nullptr;
        int w = 0, h = 0;
        if (!checkImageHeader(*bytes, path, w, h, error)) return nullptr;
        // The file is read again at first use rather than kept: its encoded bytes would cost as
        // much memory as a third of its pixels, for a texture a headless run never decodes.
        return Texture::deferred(w, h, [root = s.root(), path](std::string& readError) {
            // Root and path are held by value, so this later read does not need the store.
            return readAssetFile(root, path, readError);
        });
    });
    store.put<Texture>("builtin:white", makeSolidTexture({1, 1, 1, 1}));
    store.put<Texture>("builtin:checker", makeCheckerTexture({0.85f, 0.85f, 0.85f, 1}, {0.55f, 0.55f, 0.55f, 1}));
    store.put<Texture>("builtin:softdisc", makeSoftDiscTexture());
}

}  // namespace velmora
