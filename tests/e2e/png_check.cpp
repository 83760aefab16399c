// Checks a screenshot: exactly the expected size, and not one flat colour (at least a few
// hundred distinct colours, as any drawn scene has). Exit 0 when it holds, 1 with a line why.
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "png_check: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    std::set<unsigned> colours;
    for (long i = 0; i < static_cast<long>(w) * h && colours.size() < 256; i += 7)
        colours.insert(px[i * 4] << 16 | px[i * 4 + 1] << 8 | px[i * 4 + 2]);
    stbi_image_free(px);
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "png_check: %s is %dx%d, expected %dx%d\n", argv[1], w, h, wantW, wantH);
        return 1;
    }
    if (colours.size() < 256) {
        std::fprintf(stderr, "png_check: %s has only %zu colours: nothing was drawn\n", argv[1], colours.size());
        return 1;
    }
    return 0;
}
