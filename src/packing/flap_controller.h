// Closes the box's flaps one per press of the box-lid button: the inner box first turns to
// present the next flap, the flap swings shut, and half way through the box is handed to the
// first taping, then turned over and moved into place for the gifts.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class AudioSource;

struct Flap {
    Ref<SceneObject> Door;  // the flap; carries its closing sound
    Vec3 FlapCloseTrans{0};  // the flap's local Euler angles when closed (degrees)
    Vec3 BoxRotation{0};     // the inner box's local Euler angles that present this flap

    static void describe(TypeBuilder<Flap>& t) {
        t.field("Door", &Flap::Door).field("FlapCloseTrans", &Flap::FlapCloseTrans).field("BoxRotation", &Flap::BoxRotation);
    }
};

class FlapController : public Component {
public:
    int count = 0;
    Ref<SceneObject> Box;
    Ref<SceneObject> InnerBox;
    Ref<SceneObject> TapeOnBackSide;
    Ref<SceneObject> BoxHavingGifts;
    Ref<SceneObject> InputButton;
    bool IsBoxTime = false;
    bool IsCompleted = false;
    bool IsTapping = false;  // a move started by a press is pending or running: presses are ignored
    float BoxRotationTime = 1.0f;
    Vec3 BoxRotationValues{0};
    Vec3 BoxPositionValues{0};
    float TimeOfFlaping = 0.5f;
    Ref<AudioSource> BoxFlip;
    Ref<AudioSource> BoxPlace;
    std::vector<Flap> flap;

    static void describe(TypeBuilder<FlapController>& t);
    void onStart() override;
    void onEnable() override;

    void CloseTheFlap();
    void OnCameraPosition();

    static constexpr float kBusyAlpha = 0.45f;  // the lid button's look while a press is ignored

private:
    void setTapping(bool busy);
    void flapClosed();
    void boxTurned();
    void boxPlaced();
};

}  // namespace velmora
