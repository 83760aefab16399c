// Vector and rotation maths shared by every module: glm types and the Euler-angle convention.
// Euler angles are in degrees and applied Z first, then X, then Y (rotation = Ry * Rx * Rz),
// the convention the scene files and the automation interface use.
#pragma once

#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat quatFromEulerDegrees(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of quatFromEulerDegrees.
Vec3 eulerDegreesFromQuat(const Quat& q);
// Rotation by `degrees` about `axis` (need not be normalised).
Quat quatAngleAxis(float degrees, const Vec3& axis);

// The rotation whose forward (+Z) points along `forward` with its up as near `up` as it can be;
// identity for a zero direction.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
// Linear interpolation of rotations, normalised, by the shortest way; t is clamped to 0..1.
Quat lerpRotation(const Quat& from, const Quat& to, float t);
// Spherical interpolation of rotations by the shortest way; t is clamped to 0..1.
Quat slerpRotation(const Quat& from, const Quat& to, float t);

inline constexpr Vec3 kVecForward{0, 0, 1};
inline constexpr Vec3 kVecUp{0, 1, 0};
inline constexpr Vec3 kVecRight{1, 0, 0};

}  // namespace velmora
