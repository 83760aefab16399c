// Texture assets: RGBA8 pixels in memory, loaded from PNG files under the asset root (stb_image)
// or made in code (procedural textures). Pure data, usable headless. A file's header is checked
// when it loads and its pixels are decoded when first asked for, so a host that never draws
// never decodes; the GL renderer uploads a texture when it is first drawn and after changed().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

namespace velmora {

class AssetStore;

enum class TextureWrap { Clamp, Repeat };
enum class TextureFilter { Nearest, Linear };

class Texture : public Asset {
public:
    // Reads the encoded file again; nullopt with `error` set when it cannot.
    using Source = std::function<std::optional<std::string>(std::string& error)>;

    Texture();
    Texture(int width, int height);
    // A texture of a checked header's size whose pixels are decoded from `source` when first used.
    static std::shared_ptr<Texture> deferred(int width, int height, Source source);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top of the image, 4 bytes (RGBA, straight alpha) per pixel.
    const std::vector<uint8_t>& pixels() const {
        if (pending_) decodePending();
        return pixels_;
    }
    std::vector<uint8_t>& editPixels() {
        if (pending_) decodePending();
        edited_ = true;
        return pixels_;
    }
    // False while a file texture's pixels wait for their first use.
    bool decoded() const { return !pending_; }
    // Why decoding a file texture at first use failed, "" when it did not; its pixels are then
    // opaque magenta, so the fault shows where the texture is drawn.
    const std::string& decodeError() const { return decodeError_; }
    // Frees the pixels of an unedited file texture (after the GPU has its copy); the next use
    // decodes them again.
    void releasePixels() const;
    // x from the left, y from the top.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
    // Bumps the revision after pixels or settings were edited, so the GPU copy is renewed.
    void changed() { ++revision_; }

    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;

    uint64_t id() const { return id_; }
    unsigned revision() const { return revision_; }

private:
    friend std::shared_ptr<Texture> decodePng(const std::string&, const std::string&, std::string&);
    void decodePending() const;

    int width_ = 0, height_ = 0;
    // Decoding at first use changes no observable value, hence mutable.
    mutable std::vector<uint8_t> pixels_;
    mutable bool pending_ = false;
    mutable std::string decodeError_;
    bool edited_ = false;
    Source source_;
    uint64_t id_;
    unsigned revision_ = 0;
};

// Largest width or height accepted from a file, in pixels.
inline constexpr int kMaxTextureSize = 4096;

// Checks encoded image bytes without decoding them: a known format, a size within
// kMaxTextureSize, and for PNG every chunk present up to the closing one. False with `error` set
// ("<name>: not a valid image: <reason>") when they are damaged, empty or too large.
bool checkImageHeader(const std::string& bytes, const std::string& name, int& width, int& height, std::string& error);
// Decodes PNG (or other stb_image formats) bytes; null with `error` set as above.
std::shared_ptr<Texture> decodePng(const std::string& bytes, const std::string& name, std::string& error);
// Writes RGBA8 rows (top first) as a PNG file; false with `error` set when it cannot.
bool writePng(const std::string& filePath, int width, int height, const uint8_t* rgba, std::string& error);

// ---- procedural textures -------------------------------------------------------------------
std::shared_ptr<Texture> makeSolidTexture(const Color& c, int size = 4);
std::shared_ptr<Texture> makeCheckerTexture(const Color& a, const Color& b, int size = 64, int cells = 8);
// White, with alpha falling from 1 at the centre to 0 at the edge (a soft disc for particles and
// shadows); `hardness` 0..1 moves where the fall begins.
std::shared_ptr<Texture> makeSoftDiscTexture(int size = 64, float hardness = 0.3f);
// From `top` at the top row to `bottom` at the bottom row.
std::shared_ptr<Texture> makeGradientTexture(const Color& top, const Color& bottom, int height = 64);

// Adds the PNG loader (header checked at load, pixels decoded at first use) to the store and puts "builtin:white", "builtin:checker" and
// "builtin:softdisc" in it.
void registerTextureAssets(AssetStore& store);

}  // namespace velmora
