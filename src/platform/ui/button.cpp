// Button: click events and state tint.
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_queries.h"
#include "platform/ui/ui_system.h"

namespace velmora {

// Counts the pointers holding the button and picks its tint from that count, while enabling and
// disabling add it to and remove it from the UI system.
void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("targetGraphic", &Button::targetGraphic);
}

Image* Button::targetImage() const {
    if (Image* img = targetGraphic.get()) return img;
    return getComponent<Image>();
}

Color Button::stateColor() const {
    // Disabled wins over pressed, even while pointers still hold the button.
    if (!isInteractableControl(*this)) return disabledColor;
    return pressCount_ > 0 ? pressedColor : normalColor;
}

void Button::pointerPressed(const PointerData&) { ++pressCount_; }

void Button::pointerReleased(const PointerData&) {
    // onDisable zeroes the count, so a release arriving after it must not reach -1: the next press
    // would then give 0 and not show as pressed.
    if (pressCount_ > 0) --pressCount_;
}

void Button::pointerClicked(const PointerData&) { onClick.invoke(); }

void Button::onEnable() {
    if (UiSystem* ui = engine().system<UiSystem>()) ui->addButton(*this);
}

void Button::onDisable() {
    // A pointer still down on it no longer counts once it comes back.
    pressCount_ = 0;
    if (UiSystem* ui = engine().system<UiSystem>()) ui->removeButton(*this);
}

}  // namespace velmora
