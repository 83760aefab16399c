// A faint line on the box along the whole path the tape will take, corners included, so that a
// corner reads as a corner and the end as the end. It sits on a taping stage, under the tape
// strips, which cover it as they are laid. The path comes from the stage itself: the roll's
// start and heading, and each active corner marker with the heading it turns the roll to.
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"

namespace velmora {

class TapePathGuide : public Component {
public:
    Ref<SceneObject> Segment;    // a box mesh under this object, cloned once per straight part
    float seamLength = 1.2f;     // world units of the whole seam (docs/levels.md)
    float cornerOffset = 0.06f;  // how far past its corner a marker sits along the incoming part
    float width = 0.035f;        // across the seam
    float depth = 0.003f;        // below the roll's centre line, so the tape covers the guide

    static void describe(TypeBuilder<TapePathGuide>& t);
    void onStart() override;
};

}  // namespace velmora
