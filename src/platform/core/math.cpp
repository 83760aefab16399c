// Euler-angle conversions for the Z-X-Y convention of math.h.
#include "platform/core/math.h"

#include <algorithm>
#include <cmath>

namespace velmora {

Quat quatFromEulerDegrees(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Values a hair under 360 print as 360; fold them onto 0.
    if (a >= 359.9999f) a = 0.0f;
    return a;
}

Vec3 eulerDegreesFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of Ry*Rx*Rz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(q);
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::fabs(sinX) < 0.99999f) {
        x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: X is +-90 degrees; put the whole remaining turn into Y.
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat quatAngleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-8f) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 u = glm::length(up) < 1e-6f ? Vec3(0, 1, 0) : glm::normalize(up);
    // Looking straight along `up` leaves no plane to place up in: take another axis.
    if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
    return glm::quatLookAtLH(f, u);
}

Quat lerpRotation(const Quat& from, const Quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The shorter of the two ways: q and -q are the same rotation.
    const Quat target = glm::dot(from, to) < 0 ? -to : to;
    const Quat q = from * (1.0f - t) + target * t;
    return glm::length(q) < 1e-8f ? to : glm::normalize(q);
}

Quat slerpRotation(const Quat& from, const Quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}

}  // namespace velmora
