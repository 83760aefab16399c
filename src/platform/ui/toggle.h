// An on/off switch: a click flips it and raises onValueChanged with the new state (a bool). The
// check mark object (graphic) is active exactly while the toggle is on.
#pragma once

#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_control.h"

namespace velmora {

class Toggle : public Component, public UiControl {
public:
    bool isOn = false;
    bool interactable = true;
    EventList onValueChanged;
    Ref<SceneObject> graphic;  // the check mark, shown when on

    static void describe(TypeBuilder<Toggle>& t);

    // Sets the state; raises onValueChanged only when it changes.
    void setIsOn(bool on);
    // Sets the state and the check mark without raising onValueChanged.
    void setIsOnWithoutNotify(bool on);

    bool interactableSelf() const override { return interactable; }
    void pointerClicked(const PointerData&) override;
    void onEnable() override;

private:
    void showGraphic();
};

}  // namespace velmora
