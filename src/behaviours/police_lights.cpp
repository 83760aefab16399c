// The police light pattern.
#include "behaviours/police_lights.h"

#include "behaviours/interpolation.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"

namespace velmora {

// Advances the light pattern from one per-frame hook, with timer and lightNum as its whole memory
// between frames. Both start at 0, so the first active frame moves straight to step 1 and lights
// red. Clearing activeLight leaves both untouched, so switching it back on resumes at the step
// where it stopped.
void PoliceLights::describe(TypeBuilder<PoliceLights>& t) {
    t.field("activeLight", &PoliceLights::activeLight)
        .field("time", &PoliceLights::time)
        .field("RedLights", &PoliceLights::RedLights)
        .field("BlueLights", &PoliceLights::BlueLights)
        .field("timer", &PoliceLights::timer)
        .field("lightNum", &PoliceLights::lightNum);
}

void PoliceLights::switchAll(const std::vector<Ref<Light>>& lights, bool on) {
    for (const Ref<Light>& l : lights)
        if (Light* light = l.get()) light->setEnabled(on);
}

void PoliceLights::onUpdate() {
    if (!activeLight) {
        switchAll(RedLights, false);
        switchAll(BlueLights, false);
        return;
    }
    // With time 20 and frames of 0.02 s, timer loses 0.4 a frame: 1, 0.6, 0.2, 0, so a step lasts
    // three frames. The exact test against 0 relies on moveTowards stopping at its target. At most
    // one step passes per frame.
    timer = interp::moveTowards(timer, 0, engine().time().deltaTime() * time);
    if (timer == 0) {
        lightNum = lightNum >= 12 ? 1 : lightNum + 1;
        timer = 1;
    }
    switch (lightNum) {
        case 1:
        case 3:
            switchAll(RedLights, true);
            switchAll(BlueLights, false);
            break;
        case 5:
        case 7:
            switchAll(BlueLights, true);
            switchAll(RedLights, false);
            break;
        case 2:
        case 4:
        case 6:
        case 8:
            switchAll(BlueLights, false);
            switchAll(RedLights, false);
            break;
        default:  // 9 to 12: the pause, nothing changes
            break;
    }
}

}  // namespace velmora
