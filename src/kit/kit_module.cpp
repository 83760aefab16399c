// The kit's type table.
#include "kit/kit_module.h"

#include "kit/ai_look_updated.h"
#include "kit/ceiling_crane_controller.h"
#include "kit/check_triggers.h"
#include "kit/controller.h"
#include "kit/dragon_ai.h"
#include "kit/dragon_altitude.h"
#include "kit/fail_check.h"
#include "kit/fly_ai.h"
#include "kit/ik_control.h"
#include "kit/ik_limbs.h"
#include "kit/move_to_point.h"
#include "kit/ray_cast.h"
#include "kit/smooth_look_at.h"
#include "kit/squash_on_touch.h"
#include "kit/stealth.h"
#include "kit/touch_button.h"
#include "kit/touch_stick.h"
#include "kit/wave_spawner.h"
#include "kit/way_points.h"
#include "platform/anim/state_hook.h"

namespace velmora {

// Enters the kit's components, records, enum and state hook in the type registry, each under a
// text name. The module constant below carries this function as a pointer, so the types become
// known when the holder of the module calls it.
void registerKitTypes(TypeRegistry& r) {
    r.addComponent<AILookUpdated>("AILookUpdated");
    r.addComponent<SmoothLookAt>("SmoothLookAt");
    r.addComponent<FlyAI>("FlyAI");
    r.addComponent<RayCast>("RayCast");
    r.addComponent<DragonAI>("DragonAI");
    r.addComponent<DragonAltitude>("DragonAltitude");
    // Stealth derives from StateHook and not from Component, so it goes through the hook's own
    // registration function.
    registerStateHook<Stealth>(r, "Stealth");
    r.addComponent<Controller>("Controller");
    // IKControl holds this struct by value in its IKPoints field; it is a record, not a component
    // that could sit on an object.
    r.addRecord<IKPointsClass>("IKPointsClass");
    r.addComponent<IKControl>("IKControl");
    r.addComponent<IKLimbs>("IKLimbs");
    r.addComponent<CheckTriggers>("CheckTriggers");
    r.addComponent<FailCheck>("FailCheck");
    r.addComponent<moveToPoint>("moveToPoint");
    r.addComponent<WayPoints>("WayPoints");
    // The names are paired with the values by hand, so a new SpawnState value needs its own entry
    // here.
    r.addEnum<SpawnState>("SpawnState", {{"SPAWNING", SpawnState::SPAWNING}, {"WAITING", SpawnState::WAITING}, {"COUNTING", SpawnState::COUNTING}});
    r.addRecord<Wave>("Wave");
    r.addComponent<WaveSpawner>("WaveSpawner");
    r.addComponent<SquashOnTouch>("SquashOnTouch");
    r.addComponent<CeilingCraneController>("CeilingCraneController");
    r.addComponent<TouchStick>("TouchStick");
    r.addComponent<TouchButton>("TouchButton");
}

// A const object at namespace scope is local to its file by default. The extern declaration in the
// header is what lets other files refer to this one.
const Module modules::kit{
    .name = "kit",
    .registerTypes = registerKitTypes,
};

}  // namespace velmora
