// Halves a PNG texture (each output pixel the mean of a 2x2 block), for the web build's smaller
// download: scripts/build-web runs it over the copies of assets/textures it packs.
//   texshrink IN.png OUT.png [MIN_SIZE]   (images at or below MIN_SIZE, default 128, are copied)
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: texshrink IN.png OUT.png [MIN_SIZE]\n");
        return 2;
    }
    const int minSize = argc > 3 ? std::atoi(argv[3]) : 128;
    int w = 0, h = 0, channels = 0;
    unsigned char* in = stbi_load(argv[1], &w, &h, &channels, 0);
    if (!in) {
        std::fprintf(stderr, "texshrink: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int ow = w, oh = h;
    std::vector<unsigned char> out(in, in + static_cast<size_t>(w) * h * channels);
    if (w > minSize && h > minSize && w % 2 == 0 && h % 2 == 0) {
        ow = w / 2;
        oh = h / 2;
        out.assign(static_cast<size_t>(ow) * oh * channels, 0);
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                for (int c = 0; c < channels; ++c) {
                    auto at = [&](int sx, int sy) { return in[(static_cast<size_t>(sy) * w + sx) * channels + c]; };
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    out[(static_cast<size_t>(y) * ow + x) * channels + c] = static_cast<unsigned char>((sum + 2) / 4);
                }
    }
    stbi_image_free(in);
    if (!stbi_write_png(argv[2], ow, oh, channels, out.data(), ow * channels)) {
        std::fprintf(stderr, "texshrink: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
