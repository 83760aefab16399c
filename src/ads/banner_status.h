// The banner visibility the game last asked for; decides what a banner does when its ad arrives.
#pragma once

namespace velmora {

enum class BannerStatus { Show = 0, Hide = 1 };

}  // namespace velmora
