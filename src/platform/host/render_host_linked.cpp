// The render hosts linked into the binary (builds without shared modules: the web page, a phone).
#include "platform/host/render_host.h"

namespace velmora {

const RenderHost* renderHost(std::string&) { return velmora_render_host(); }

}  // namespace velmora
