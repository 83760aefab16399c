// Police lights: every frame, a step counter runs 1 to 12 at `time` steps per scaled second and
// switches the red and blue lights in a red, red, blue, blue pattern followed by a pause of four
// steps. With activeLight cleared every light goes off.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Light;

class PoliceLights : public Component {
public:
    bool activeLight = true;
    float time = 20;  // steps per scaled second
    std::vector<Ref<Light>> RedLights;
    std::vector<Ref<Light>> BlueLights;

    static void describe(TypeBuilder<PoliceLights>& t);
    void onUpdate() override;

private:
    static void switchAll(const std::vector<Ref<Light>>& lights, bool on);

    float timer = 0;      // counts down from 1 to the next step
    int32_t lightNum = 0;  // the step, 1..12 once running
};

}  // namespace velmora
