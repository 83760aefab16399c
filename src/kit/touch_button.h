// An on-screen button for touch play that holds a named input button (by default "Jump") for as
// long as a finger presses its UI rect.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_control.h"

namespace velmora {

class TouchButton : public Component, public UiControl {
public:
    std::string button = "Jump";
    bool held = false;

    static void describe(TypeBuilder<TouchButton>& t);
    void pointerPressed(const PointerData& p) override;
    void pointerReleased(const PointerData& p) override;
    void onDisable() override;
};

}  // namespace velmora
