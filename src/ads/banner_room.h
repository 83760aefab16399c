// Keeps a control clear of the banner: while a banner shows over the top of the screen and
// would cover this element's rect, the element moves down by the overlap; it moves back when the
// banner goes. For the few controls that sit in the top band of a screen.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class BannerRoom : public Component {
public:
    // Reference pixels above the rect kept clear as well: an element under a row that moves
    // (a title below the top controls) moves with it.
    float clearAbove = 0;

    static void describe(TypeBuilder<BannerRoom>& t) { t.field("clearAbove", &BannerRoom::clearAbove); }
    void onUpdate() override;
    void onDisable() override;

private:
    void shiftTo(float referencePixels);
    float shifted_ = 0;  // reference pixels moved down now
};

}  // namespace velmora
