// Toggle: state changes and the check mark.
#include "platform/ui/toggle.h"

#include "platform/core/scene_object.h"

namespace velmora {

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.field("isOn", &Toggle::isOn)
        .field("interactable", &Toggle::interactable)
        .field("onValueChanged", &Toggle::onValueChanged)
        .field("graphic", &Toggle::graphic)
        .op("SetIsOn", &Toggle::setIsOn);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::pointerClicked(const PointerData&) { setIsOn(!isOn); }

// The state may have been set by a scene file before the toggle came alive.
void Toggle::onEnable() { showGraphic(); }

void Toggle::showGraphic() {
    SceneObject* g = graphic.get();
    // Never switch off the toggle itself or its parents through a misdirected reference.
    if (g && !object().isDescendantOf(g) && g != &object()) g->setActive(isOn);
}

}  // namespace velmora
