// Keeps a control clear of the banner: while a banner shows over the top of the screen and
// would cover this element's rect, the element moves down by the overlap; it moves back when the
// banner goes. For the few controls that sit in the top band of a screen.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

class BannerRoom : public Component {
public:
    static void describe(TypeBuilder<BannerRoom>&) {}
    void onUpdate() override;
    void onDisable() override;

private:
    void shiftTo(float referencePixels);
    float shifted_ = 0;  // reference pixels moved down now
};

}  // namespace velmora
