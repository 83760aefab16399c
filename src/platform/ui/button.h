// A push button: raises onClick when a pointer that went down on it comes up over it. Its state
// (normal, pressed, disabled) tints its target image: the image's own colour times the state
// colour, so the image keeps its colour and animations of it still work.
#pragma once

#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_control.h"

namespace velmora {

class Button : public Component, public UiControl {
public:
    bool interactable = true;
    EventList onClick;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Image> targetGraphic;  // null: the Image on the same object

    static void describe(TypeBuilder<Button>& t);

    // The image this button tints, or null.
    Image* targetImage() const;
    // The tint for the current state: disabled when not interactable (own flag or a canvas
    // group), pressed while a pointer holds it, normal otherwise.
    Color stateColor() const;
    bool isPressed() const { return pressCount_ > 0; }

    bool interactableSelf() const override { return interactable; }
    void pointerPressed(const PointerData&) override;
    void pointerReleased(const PointerData&) override;
    void pointerClicked(const PointerData&) override;

    void onEnable() override;
    void onDisable() override;

private:
    int pressCount_ = 0;  // pointers holding the button down
};

}  // namespace velmora
