// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging sets the
// value from the pointer's x along the slider's rect. The fill rect's anchors span from the left
// to the value and the handle's anchors sit at the value. onValueChanged gets the new float.
#pragma once

#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_control.h"

namespace velmora {

class Slider : public Component, public UiControl {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    EventList onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    static void describe(TypeBuilder<Slider>& t);

    // Clamps `v` to the range (rounded when wholeNumbers) and stores it; raises onValueChanged
    // only when the stored value changes. NaN is refused with a warning.
    void setValue(float v);
    // The same without raising onValueChanged.
    void setValueWithoutNotify(float v);
    // The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;

    bool interactableSelf() const override { return interactable; }
    void pointerPressed(const PointerData& p) override { setFromPointer(p); }
    void pointerDragged(const PointerData& p) override { setFromPointer(p); }
    void onEnable() override;

private:
    float constrain(float v) const;
    // Returns true when the stored value changed.
    bool store(float v);
    void setFromPointer(const PointerData& p);
    void updateVisuals();
};

}  // namespace velmora
