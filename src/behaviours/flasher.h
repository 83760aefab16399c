// A flashing effect on whatever its object has, every frame, by p = the ping-pong of the game
// clock × speed: a sprite's colour from col1 to col2, a mesh's colour and a light's colour from
// red to yellow, a canvas group's alpha from 0.4 to 1.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class SpriteRenderer;
class MeshRenderer;
class Light;
class CanvasGroup;

class flasher : public Component {
public:
    float speed = 0;  // ping-pong cycles (0 → 1) per second of the game clock
    Color col1{1, 1, 1, 1};
    Color col2{1, 1, 1, 1};

    static void describe(TypeBuilder<flasher>& t);
    // The parts are looked up once, when the component starts.
    void onStart() override;
    void onUpdate() override;

private:
    Ref<SpriteRenderer> sprite_;
    Ref<MeshRenderer> mesh_;
    Ref<Light> light_;
    Ref<CanvasGroup> group_;
};

}  // namespace velmora
