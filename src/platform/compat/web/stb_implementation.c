// The stb implementations for the web build (Debian's libstb holds them in a shared library,
// which the web build cannot link): image reading, PNG writing and font rasterising.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
