// A drag-to-orbit camera: it circles `target` at `distance`, the player's drag turning its yaw
// and pitch (pitch kept within yMinLimit..yMaxLimit); while nobody drags it turns by itself at
// rotationSpeed. Dragging (the class-wide isDrag) starts on a pointer drag of the event pass and
// ends on a release that moved less than 5 pixels on either axis, on two or more touches, or at
// the first StartCounting repetition 0.02 s after a longer swipe.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class RG_RotateAround : public Component {
public:
    Ref<SceneObject> target;
    float distance = 10;
    float xSpeed = 250;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float rotationSpeed = 0;

    // True while the player drags the view; shared by every instance.
    static inline bool isDrag = false;

    static void describe(TypeBuilder<RG_RotateAround>& t);
    // Wraps an angle once into -360..360, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void onStart() override;
    void onLateUpdate() override;
    void onEventPass() override;
    // Repeated every 0.02 s after a long swipe; ends the drag once 0.01 s of frame time passed.
    void StartCounting();

private:
    void place();

    float x = 0;        // yaw, degrees
    float y = 0;        // pitch, degrees
    float counter = 0;  // seconds
    Vec3 mouseUpPosition{0, 0, 0};
    Vec3 mouseDownPosition{0, 0, 0};
    float xMouseMoved = 0;  // pixels
    float yMouseMoved = 0;
};

}  // namespace velmora
