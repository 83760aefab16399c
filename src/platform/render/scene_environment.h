// The scene's surroundings: the sky (a material drawn behind everything, or a plain colour),
// the ambient light colour, and how contact shadows sit: on each object's lowest point, or on
// a fixed ground height (fading as the object rises above it); and an optional distance fog that
// melts far surfaces into the background.
#pragma once

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/render/material.h"

namespace velmora {

class SceneEnvironment : public Component {
public:
    AssetRef<Material> skyMaterial;            // none: the screen is cleared to skyColor
    Color skyColor{0.98f, 0.87f, 0.74f, 1};
    Color ambientColor{0.50f, 0.46f, 0.44f, 1};
    float shadowStrength = 0.45f;              // darkness at a shadow's centre, 0..1
    bool shadowsOnGround = false;              // false: under each object's lowest point
    float groundHeight = 0;                    // world y of the ground when shadowsOnGround
    Color fogColor{0.98f, 0.87f, 0.74f, 1};
    float fogStart = 0;                        // world units from the camera; fog only when
    float fogEnd = 0;                          // fogEnd > fogStart

    static void describe(TypeBuilder<SceneEnvironment>& t);

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    int renderSlot_ = -1;
};

}  // namespace velmora
