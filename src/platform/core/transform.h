// The placement of a scene object: local position, rotation and scale relative to its parent,
// and the world placement derived from the parent chain.
#pragma once

#include "platform/core/math.h"

namespace velmora {

class SceneObject;

enum class Space { Local, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; ++version_; }
    void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); ++version_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; ++version_; }
    Vec3 localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& d) { setLocalRotation(quatFromEulerDegrees(d)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
    void setPosition(const Vec3& worldPosition);
    void setRotation(const Quat& worldRotation);
    void setEulerAngles(const Vec3& d) { setRotation(quatFromEulerDegrees(d)); }

    Mat4 localMatrix() const;
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& localDir) const { return rotation() * localDir; }

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 up() const { return rotation() * kVecUp; }
    Vec3 right() const { return rotation() * kVecRight; }

    void translate(const Vec3& delta, Space space = Space::Local);
    // Adds Euler degrees about local (or world) axes.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Local);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = kVecUp);

    // Bumps on every change of the local placement (physics uses it to follow moved objects).
    unsigned version() const { return version_; }

private:
    SceneObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    unsigned version_ = 0;
};

}  // namespace velmora
