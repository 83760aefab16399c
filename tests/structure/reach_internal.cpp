// Must not compile: code outside a library reaching into its internal folder.
#include "platform/render/internal/gl_shaders.h"
#include "platform/adsdk/internal/simulated_network.h"
