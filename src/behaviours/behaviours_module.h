// Registration of the reusable scene behaviours: timed lifecycle (AutoDestroy, Destroy,
// AutoSoundPlay, AutoTimeScale, Invoke, SetActiveStatus), motion and colour (AnimationScript,
// AutoMoveAndRotate, MovementController, ColorBlinker, flasher, Emission, PoliceLights,
// OffsetMaterial, SkyRotation, UI_SlideIn, DrawGizmos, GizmoObject) and camera rigs
// (SmoothFollowCamera, CameraFollowScript, RG_RotateAround, CameraIndexChange, ObjectFollowCam,
// UpdatePosition, MoveTowards). docs/behaviours.md has one line on each.
#pragma once

namespace velmora {

class TypeRegistry;

// Registers every behaviour, the record Vector3andSpace and the enums Space, SlideType and Shape.
void registerBehaviourTypes(TypeRegistry& registry);

}  // namespace velmora
