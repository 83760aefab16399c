// Textures: PNG files decode with their rows in order; damaged, empty, foreign and oversized
// files are refused with a clear message and nothing breaks; written PNGs read back unchanged.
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

}  // namespace

TEST(Textures, DecodeAPngWithItsRowsInOrder) {
    test::RenderFixture f;
    std::string error;
    auto t = f.e().assets().load<Texture>("textures/tiny.png", error);
    ASSERT_TRUE(t) << error;
    ASSERT_EQ(t->width(), 2);
    ASSERT_EQ(t->height(), 2);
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
        {"textures/corrupt.png", "textures/corrupt.png: not a valid image"},  // cut off inside its data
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
