// The walking character's movement, slide and step effect.
#include "kit/controller.h"

#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"

namespace velmora {

namespace {

// A vector member of a template's root ("position", "scale"), or `fallback` when absent.
Vec3 templateVec(const Json& root, const char* key, const Vec3& fallback) {
    const auto it = root.find(key);
    if (it == root.end() || !it->is_array() || it->size() != 3) return fallback;
    for (const Json& v : *it)
        if (!v.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Degrees between straight up and `normal`.
float angleFromUp(const Vec3& normal) {
    return glm::degrees(std::acos(std::clamp(glm::dot(kVecUp, glm::normalize(normal)), -1.0f, 1.0f)));
}

}  // namespace

void Controller::describe(TypeBuilder<Controller>& t) {
    t.field("moveSpeed", &Controller::moveSpeed)
        .field("slideSpeed", &Controller::slideSpeed)
        .field("healFX", &Controller::healFX)
        .field("con", &Controller::con)
        .field("moveDirection", &Controller::moveDirection)
        .field("jumpSpeed", &Controller::jumpSpeed)
        .field("gravity", &Controller::gravity)
        .field("isHealing", &Controller::isHealing)
        .field("fx", &Controller::fx)
        .field("isOnSlope", &Controller::isOnSlope)
        .field("hitNormal", &Controller::hitNormal)
        .field("hitPoint", &Controller::hitPoint)
        .op("RemoveHealFX", &Controller::RemoveHealFX);
}

void Controller::onStart() { con = getComponent<CharacterController>(); }

void Controller::onUpdate() {
    CharacterController* c = con.get();
    if (!c) return;
    Engine& e = engine();
    const float dt = e.time().deltaTime();
    if (c->isGrounded()) {
        Vec3 d(e.input().axis("Horizontal"), 0, e.input().axis("Vertical"));
        if (glm::length(d) > 0) d = glm::normalize(d);
        Transform& own = transform();
        own.lookAt(own.position() + d);  // no turn for no input
        moveDirection = d * moveSpeed;
        if (e.input().buttonHeld("Jump")) moveDirection.y = jumpSpeed;
    }
    moveDirection.y -= gravity * dt;

    isOnSlope = glm::length(hitNormal) > 0 && angleFromUp(hitNormal) > c->slopeLimit;
    Vec3 slide(0);
    if (isOnSlope) slide = -glm::cross(glm::cross(hitNormal, kVecUp), hitNormal) * slideSpeed;
    touchedWall_ = false;
    c->move((moveDirection + slide) * dt);
    // A face left behind slides the character no more: without this, the downhill push of the
    // last steep "Wall" would carry it across flat ground until it touched another "Wall".
    if (!touchedWall_) hitNormal = Vec3(0);
}

void Controller::onControllerHit(const ControllerHit& hit) {
    if (!hit.object || !hit.object->compareTag("Wall")) return;
    if (hit.object->name() == "Step3" && !isHealing) {
        SceneObject* at = nullptr;
        for (const auto& child : object().children())
            if (child->name() == "FXPos") {
                at = child.get();
                break;
            }
        if (healFX && at) {
            // A template file is {"root": OBJECT}.
            const Json& file = healFX->root;
            const Json& root = file.is_object() && file.contains("root") ? file["root"] : file;
            SceneObject* made = engine().instantiate(*healFX, at->transform().position(), at->transform().rotation(), at);
            if (made) {
                // Keep the template's own placement under FXPos.
                made->transform().setLocalPosition(templateVec(root, "position", Vec3(0)));
                made->transform().setLocalEulerAngles(templateVec(root, "rotation", Vec3(0)));
            }
            fx = made;
        }
        isHealing = true;
        schedule("RemoveHealFX", kHealSeconds);
    }
    hitNormal = hit.normal;
    hitPoint = hit.point;
    touchedWall_ = true;
}

void Controller::RemoveHealFX() {
    if (SceneObject* f = fx.get()) engine().destroy(*f);
    fx.reset();
    isHealing = false;
}

}  // namespace velmora
