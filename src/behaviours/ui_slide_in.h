// A UI panel that slides into place: whenever it is enabled, and on OpenWindow(), it jumps one
// screen away along its slide direction and then covers the share `smooth` of the remaining way
// (by smooth-step) every frame. CloseWindow() moves its resting height to 1.25 screen heights, so
// a panel sliding along y leaves upwards, for good; a sideways panel does not move on closing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class RectTransform;

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };

class UI_SlideIn : public Component {
public:
    SlideType slideType = SlideType::FromBottom;
    float smooth = 0;  // share of the remaining distance covered per frame (smooth-stepped)

    static void describe(TypeBuilder<UI_SlideIn>& t);
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void OpenWindow();
    void CloseWindow();

private:
    Ref<RectTransform> rect_;
    Vec2 anchoredPosition{0, 0};  // where the panel comes to rest (reference pixels)
    Vec2 startingPosition{0, 0};  // where it is shown now
};

}  // namespace velmora
