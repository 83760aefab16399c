// Textures: PNG files decode with their rows in order, at first use rather than at load;
// damaged, empty, foreign and oversized files are refused with a clear message and nothing
// breaks; data damaged past a sound header shows as magenta with the reason kept; written PNGs
// read back unchanged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render_test_support.h"

using namespace velmora;

namespace {

void expectColor(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 0.01f);
    EXPECT_NEAR(c.g, g, 0.01f);
    EXPECT_NEAR(c.b, b, 0.01f);
    EXPECT_NEAR(c.a, a, 0.01f);
}

std::string fixtureBytes(const char* relativePath) {
    std::ifstream in(std::string("tests/render/fixtures/") + relativePath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(Textures, DecodeAPngWithItsRowsInOrder) {
    test::RenderFixture f;
    std::string error;
    auto t = f.e().assets().load<Texture>("textures/tiny.png", error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->width(), 2);
    ASSERT_EQ(t->height(), 2);
    // Its size comes from the header: nothing is decoded until the pixels are asked for.
    EXPECT_FALSE(t->decoded());
    expectColor(t->pixel(0, 0), 1, 0, 0, 1);  // top left
    expectColor(t->pixel(1, 0), 0, 1, 0, 1);
    expectColor(t->pixel(0, 1), 0, 0, 1, 1);  // bottom left
    expectColor(t->pixel(1, 1), 1, 1, 1, 0.5f);
    // Loaded once, shared after.
    EXPECT_EQ(f.e().assets().load<Texture>("textures/tiny.png", error), t);
}

TEST(Textures, RefuseBadFilesWithAClearMessage) {
    test::RenderFixture f;
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"textures/corrupt.png", "textures/corrupt.png: not a valid image: the file is cut off inside its IDAT chunk"},
        {"textures/not_png.png", "textures/not_png.png: not a valid image"},
        {"textures/empty.png", "textures/empty.png: not a valid image: the file is empty"},
        {"textures/nowhere.png", "cannot open"},
        {"../outside.png", "is not a path inside the asset folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(f.e().assets().load<Texture>(c.path, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(Textures, DataDamagedPastASoundHeaderShowsMagentaAtFirstUse) {
    // tiny.png with its compressed stream's header spoiled: every chunk is still in place.
    std::string damaged = fixtureBytes("textures/tiny.png");
    ASSERT_EQ(damaged.substr(0x38, 4), "IDAT");
    damaged[0x3c] = damaged[0x3d] = '\xff';
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(checkImageHeader(damaged, "textures/damaged.png", w, h, error)) << error;

    auto t = Texture::deferred(w, h, [&](std::string&) { return std::optional<std::string>(damaged); });
    t->path = "textures/damaged.png";
    expectColor(t->pixel(1, 1), 1, 0, 1, 1);
    EXPECT_NE(t->decodeError().find("textures/damaged.png: not a valid image"), std::string::npos) << t->decodeError();

    // A file gone since it loaded, or grown to another size, is reported the same way.
    auto gone = Texture::deferred(2, 2, [](std::string& e) {
        e = "cannot open textures/gone.png";
        return std::optional<std::string>();
    });
    EXPECT_EQ(gone->pixels().size(), 16u);
    EXPECT_EQ(gone->decodeError(), "cannot open textures/gone.png");
    const std::string tiny = fixtureBytes("textures/tiny.png");
    auto resized = Texture::deferred(4, 4, [&](std::string&) { return std::optional<std::string>(tiny); });
    resized->path = "textures/resized.png";
    EXPECT_EQ(resized->pixels().size(), 64u);
    EXPECT_NE(resized->decodeError().find("its size changed"), std::string::npos) << resized->decodeError();
}

TEST(Textures, ReleasedPixelsDecodeAgainButEditsAreKept) {
    const std::string tiny = fixtureBytes("textures/tiny.png");
    int reads = 0;
    auto t = Texture::deferred(2, 2, [&](std::string&) {
        ++reads;
        return std::optional<std::string>(tiny);
    });
    const std::vector<uint8_t> first = t->pixels();
    t->releasePixels();
    EXPECT_FALSE(t->decoded());
    EXPECT_EQ(t->pixels(), first);
    EXPECT_EQ(reads, 2);

    // An edited texture has no file to come back from.
    t->setPixel(0, 0, {0, 0, 0, 1});
    t->releasePixels();
    EXPECT_TRUE(t->decoded());
    expectColor(t->pixel(0, 0), 0, 0, 0, 1);
    EXPECT_EQ(reads, 2);
}

TEST(Textures, RefuseAHugeDeclaredSizeBeforeDecoding) {
    // A valid PNG header that claims 5000 x 3000 pixels, and nothing after it.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {5000u, 3000u})
        for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<char>((v >> shift) & 0xFF));
    png += std::string("\x08\x06\0\0\0", 5) + std::string("\0\0\0\0", 4);
    std::string error;
    EXPECT_FALSE(decodePng(png, "huge.png", error));
    EXPECT_NE(error.find("huge.png: not a valid image: 5000x3000 is outside 1..4096"), std::string::npos) << error;
}

TEST(Textures, WrittenPngReadsBackUnchanged) {
    // Three by two, every pixel different, so a swapped row or column shows.
    const uint8_t rgba[] = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 128,
                            100, 110, 120, 255, 130, 140, 150, 0, 160, 170, 180, 255};
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora_texture_roundtrip_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(writePng(path.string(), 3, 2, rgba, error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto t = decodePng(bytes.str(), "roundtrip.png", error);
    std::filesystem::remove(path);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->width(), 3);
    ASSERT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels(), std::vector<uint8_t>(std::begin(rgba), std::end(rgba)));

    EXPECT_FALSE(writePng("/nonexistent-folder/x.png", 3, 2, rgba, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}
