// The behaviours' type table.
#include "behaviours/behaviours_module.h"

#include "behaviours/animation_script.h"
#include "behaviours/auto_destroy.h"
#include "behaviours/auto_move_and_rotate.h"
#include "behaviours/auto_sound_play.h"
#include "behaviours/auto_time_scale.h"
#include "behaviours/camera_follow_script.h"
#include "behaviours/camera_index_change.h"
#include "behaviours/color_blinker.h"
#include "behaviours/destroy.h"
#include "behaviours/draw_gizmos.h"
#include "behaviours/emission.h"
#include "behaviours/flasher.h"
#include "behaviours/gizmo_object.h"
#include "behaviours/invoke.h"
#include "behaviours/move_towards.h"
#include "behaviours/movement_controller.h"
#include "behaviours/object_follow_cam.h"
#include "behaviours/offset_material.h"
#include "behaviours/police_lights.h"
#include "behaviours/rg_rotate_around.h"
#include "behaviours/set_active_status.h"
#include "behaviours/sky_rotation.h"
#include "behaviours/smooth_follow_camera.h"
#include "behaviours/ui_slide_in.h"
#include "behaviours/update_position.h"

namespace velmora {

// Fills the type table with the behaviours' enums, one record and the components, each under the
// text name beside it. Nothing here calls the function; the module constant at the end carries its
// address, so the types enter the table only when a holder of that module calls registerTypes. The
// text names are written by hand and are separate from the C++ names, so renaming a class leaves
// its registered name as it was.
void registerBehaviourTypes(TypeRegistry& r) {
    // Space::Local goes by the text name "Self", so the text and the enumerator differ here; a
    // search for one will not find the other.
    r.addEnum<Space>("Space", {{"World", Space::World}, {"Self", Space::Local}});
    r.addEnum<SlideType>("SlideType", {{"FromBottom", SlideType::FromBottom},
                                       {"FromTop", SlideType::FromTop},
                                       {"FromLeft", SlideType::FromLeft},
                                       {"FromRight", SlideType::FromRight}});
    // "Sphare" is spelt alike in the enumerator and the text. The text is the registered name, so
    // respelling it changes what the value is looked up by.
    r.addEnum<Shape>("Shape", {{"Cube", Shape::Cube}, {"Sphare", Shape::Sphare}});
    r.addRecord<Vector3andSpace>("Vector3andSpace");

    // Timed lifecycle.
    r.addComponent<AutoDestroy>("AutoDestroy");
    r.addComponent<Destroy>("Destroy");
    r.addComponent<AutoSoundPlay>("AutoSoundPlay");
    r.addComponent<AutoTimeScale>("AutoTimeScale");
    r.addComponent<Invoke>("Invoke");
    r.addComponent<SetActiveStatus>("SetActiveStatus");
    // Motion and colour.
    r.addComponent<AnimationScript>("AnimationScript");
    r.addComponent<AutoMoveAndRotate>("AutoMoveAndRotate");
    r.addComponent<MovementController>("MovementController");
    r.addComponent<ColorBlinker>("ColorBlinker");
    // The text follows the class name's lower-case first letter, unlike its neighbours.
    r.addComponent<flasher>("flasher");
    r.addComponent<Emission>("Emission");
    r.addComponent<PoliceLights>("PoliceLights");
    r.addComponent<OffsetMaterial>("OffsetMaterial");
    r.addComponent<SkyRotation>("SkyRotation");
    r.addComponent<UI_SlideIn>("UI_SlideIn");
    r.addComponent<DrawGizmos>("DrawGizmos");
    r.addComponent<GizmoObject>("GizmoObject");
    // Camera rigs.
    r.addComponent<SmoothFollowCamera>("SmoothFollowCamera");
    r.addComponent<CameraFollowScript>("CameraFollowScript");
    r.addComponent<RG_RotateAround>("RG_RotateAround");
    r.addComponent<CameraIndexChange>("CameraIndexChange");
    r.addComponent<ObjectFollowCam>("ObjectFollowCam");
    r.addComponent<UpdatePosition>("UpdatePosition");
    r.addComponent<MoveTowards>("MoveTowards");
}

// The qualified name needs the extern declaration in the header, which also gives this const
// external linkage. Module members not named in the braces keep their defaults.
const Module modules::behaviours{
    .name = "behaviours",
    .registerTypes = registerBehaviourTypes,
};

}  // namespace velmora
