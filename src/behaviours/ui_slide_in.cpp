// The sliding panel.
#include "behaviours/ui_slide_in.h"

#include "behaviours/interpolation.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace velmora {

// Slides a panel by easing startingPosition towards anchoredPosition and copying the result to the
// RectTransform each frame. onCreate must run before the first opening, since it records the
// laid-out position that both fields start from. Opening moves the first field and closing the
// second, and onUpdate does the sliding for both.
void UI_SlideIn::describe(TypeBuilder<UI_SlideIn>& t) {
    t.field("slideType", &UI_SlideIn::slideType)
        .field("anchoredPosition", &UI_SlideIn::anchoredPosition)
        .field("startingPosition", &UI_SlideIn::startingPosition)
        .field("smooth", &UI_SlideIn::smooth)
        .op("OpenWindow", &UI_SlideIn::OpenWindow)
        .op("CloseWindow", &UI_SlideIn::CloseWindow);
}

void UI_SlideIn::onCreate() {
    rect_ = getComponent<RectTransform>();
    if (RectTransform* r = rect_.get()) anchoredPosition = startingPosition = r->anchoredPosition;
}

void UI_SlideIn::onEnable() { OpenWindow(); }

// The shift is relative to where the panel is now: resting at y 100 on a screen 1080 high,
// FromBottom puts it at -980. A call made during a slide adds another full screen to the way left.
void UI_SlideIn::OpenWindow() {
    const float w = static_cast<float>(engine().screenWidth()), h = static_cast<float>(engine().screenHeight());
    switch (slideType) {
        case SlideType::FromBottom: startingPosition.y -= h; break;
        case SlideType::FromTop: startingPosition.y += h; break;
        case SlideType::FromLeft: startingPosition.x -= w; break;
        case SlideType::FromRight: startingPosition.x += w; break;
    }
    if (RectTransform* r = rect_.get()) r->anchoredPosition = startingPosition;
}

void UI_SlideIn::CloseWindow() { anchoredPosition.y = 1.25f * static_cast<float>(engine().screenHeight()); }

void UI_SlideIn::onUpdate() {
    // Only the slide axis is eased. With smooth 0.5 the smooth-step share is also 0.5, so a panel
    // at -980 heading for 100 goes to -440, then -170; with smooth 0 it stays put.
    if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight)
        startingPosition.x = interp::smoothStep(startingPosition.x, anchoredPosition.x, smooth);
    else
        startingPosition.y = interp::smoothStep(startingPosition.y, anchoredPosition.y, smooth);
    if (RectTransform* r = rect_.get()) r->anchoredPosition = startingPosition;
}

}  // namespace velmora
