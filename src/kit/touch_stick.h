// An on-screen stick for touch play: a finger pressed on its UI rect and dragged sets the named
// axes "Horizontal" and "Vertical" (-1..1, full tilt at `reach` of the rect's half size); letting
// go hands the axes back to the keys. An optional knob image follows the finger.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_control.h"

namespace velmora {

class TouchStick : public Component, public UiControl {
public:
    Ref<SceneObject> knob;  // moved with the finger, within the rect
    float reach = 1;        // share of the rect's half size that gives full tilt
    Vec2 value{0, 0};       // the axes set now

    static void describe(TypeBuilder<TouchStick>& t);
    void pointerPressed(const PointerData& p) override;
    void pointerDragged(const PointerData& p) override;
    void pointerReleased(const PointerData& p) override;
    void onDisable() override;

private:
    void follow(const Vec2& screen);
    void letGo();
    bool held_ = false;
};

}  // namespace velmora
