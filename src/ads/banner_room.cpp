// Room for the banner.
#include "ads/banner_room.h"

#include <algorithm>
#include <cmath>

#include "platform/adsdk/ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_layout.h"

namespace velmora {

void BannerRoom::shiftTo(float referencePixels) {
    auto* rt = getComponent<RectTransform>();
    if (!rt || std::fabs(referencePixels - shifted_) < 0.01f) return;
    rt->anchoredPosition.y += shifted_ - referencePixels;
    shifted_ = referencePixels;
}

void BannerRoom::onUpdate() {
    AdsSdk* sdk = adsSdk(engine());
    const float banner = sdk ? sdk->bannerHeight() : 0.0f;
    const auto frame = uiFrameOf(object());
    if (!frame || frame->scale.y <= 0) return;
    // Where the top edge (and the room kept above it) would be without the shift, against the banner's lower edge.
    const float above = std::isfinite(clearAbove) ? std::max(clearAbove, 0.0f) : 0.0f;
    const float top = frame->rect.max.y + (shifted_ + above) * frame->scale.y;
    const float overlap = std::max(0.0f, top - (static_cast<float>(engine().screenHeight()) - banner));
    shiftTo(banner > 0 ? overlap / frame->scale.y : 0.0f);
}

void BannerRoom::onDisable() { shiftTo(0); }

}  // namespace velmora
