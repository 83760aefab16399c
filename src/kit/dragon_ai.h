// A dragon that chases its target over the navigation mesh and picks its animation every fifth
// physics step: a flying dragon by its height above the "Ground" (flying, landing, then running
// or breathing fire by the agent's remaining distance), a running one by distance alone.
#pragma once

#include <limits>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/type_registry.h"

namespace velmora {

class Animator;
class NavAgent;
class ParticleSystem;

// What one decision asks of the dragon.
enum class DragonMove { None, Fly, Land, FlameAttack, Run, BasicAttack };

// The flying dragon's choice for `height` above the ground and the agent's `remaining` and
// `stopping` distances. Above 4 (fixed) it flies; strictly between `landHeight` and `flyHeight`
// it lands; strictly below `landHeight` it attacks when remaining < stopping and runs when
// remaining > stopping; any other case (exactly 4, exactly `landHeight`, equal distances) is None.
DragonMove flyingDragonMove(float height, float flyHeight, float landHeight, float remaining, float stopping);
// The running dragon's choice: attack already when remaining <= stopping, else run.
DragonMove runningDragonMove(float remaining, float stopping);

class DragonAI : public Component {
public:
    bool CanFLy = false;
    Ref<SceneObject> curTarget;
    Ref<Animator> anim;     // found on start
    Ref<NavAgent> agent;    // found on start
    Ref<ParticleSystem> Flame;
    float height = std::numeric_limits<float>::infinity();  // last height measured above "Ground"
    float FlyHeight = 4;
    float LandHeight = 2;
    int count = 0;  // physics steps since start

    static void describe(TypeBuilder<DragonAI>& t);
    void onStart() override;
    void onPhysicsStep() override;

    void FlyingDragonCall();
    void RunningDragonCall();

private:
    void setFlame(bool on);
};

}  // namespace velmora
