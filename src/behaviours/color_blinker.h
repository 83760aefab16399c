// Fades its renderer's colour from Color1 to Color2 over FadeDuration seconds of the game clock,
// then back, and so on. The first fade is timed from clock 0, so an object that starts later
// than FadeDuration into the game shows Color2 on its first frame and fades back from there.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class MeshRenderer;
class SpriteRenderer;

class ColorBlinker : public Component {
public:
    float FadeDuration = 1;  // seconds of the game clock
    Color Color1{0.5f, 0.5f, 0.5f, 1};
    Color Color2{1, 1, 1, 1};

    static void describe(TypeBuilder<ColorBlinker>& t);
    void onStart() override;
    void onUpdate() override;

private:
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    float lastColorChangeTime = 0;  // game clock
    Ref<MeshRenderer> mesh_;        // its own material copy is blinked
    Ref<SpriteRenderer> sprite_;    // else a sprite's colour
};

}  // namespace velmora
