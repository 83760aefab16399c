// Registration of the reusable scene behaviours: timed lifecycle (AutoDestroy, Destroy,
// AutoSoundPlay, AutoTimeScale, Invoke, SetActiveStatus), motion and colour (AnimationScript,
// AutoMoveAndRotate, MovementController, ColorBlinker, flasher, Emission, PoliceLights,
// OffsetMaterial, SkyRotation, UI_SlideIn, DrawGizmos, GizmoObject) and camera rigs
// (SmoothFollowCamera, CameraFollowScript, RG_RotateAround, CameraIndexChange, ObjectFollowCam,
// UpdatePosition, MoveTowards). docs/behaviours.md has one line on each.
#pragma once

#include "platform/core/module.h"

namespace velmora {

class TypeRegistry;

// Registers every behaviour, the record Vector3andSpace and the enums Space, SlideType and Shape.
void registerBehaviourTypes(TypeRegistry& registry);

namespace modules {
extern const Module behaviours;  // this module's line in the module table
}  // namespace modules

}  // namespace velmora
