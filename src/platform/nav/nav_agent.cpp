// Path planning and following for one agent.
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/nav/navigation_system.h"

namespace velmora {

namespace {

// Arrival within this much (metres) of the stopping point: float steps never land exactly.
constexpr float kArriveEpsilon = 1e-3f;
// An agent comes to rest this far (metres) inside its stopping distance, so that once it has
// arrived its remaining distance reads below the stopping distance, never equal to it.
constexpr float kStopInside = 2e-3f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A setting read defensively: scene files and automation may write anything into it.
float nonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

// The distance from the end of the path at which the agent comes to rest.
float stopPoint(float stoppingDistance) { return std::max(nonNegative(stoppingDistance) - kStopInside, 0.0f); }

std::string text(const Vec3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
    return buf;
}

}  // namespace

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed)
        .field("angularSpeed", &NavAgent::angularSpeed)
        .field("acceleration", &NavAgent::acceleration)
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
        .field("baseOffset", &NavAgent::baseOffset)
        .field("isStopped", &NavAgent::isStopped)
        .field("destination", &NavAgent::destination)
        .field("hasPath", &NavAgent::hasPath)
        .field("pathPending", &NavAgent::pathPending)
        .field("pathStatus", &NavAgent::pathStatus)
        .field("remainingDistance", &NavAgent::remainingDistance)
        .field("velocity", &NavAgent::velocity)
        .op("ResetPath", &NavAgent::resetPath)
        .op("Stop", &NavAgent::stop)
        .op("Resume", &NavAgent::resume);
}

void NavAgent::onEnable() {
    if (NavigationSystem* nav = engine().system<NavigationSystem>()) nav->addAgent(*this);
}

void NavAgent::onDisable() {
    if (NavigationSystem* nav = engine().system<NavigationSystem>()) nav->removeAgent(*this);
    velocity = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::onDestroy() {
    if (NavigationSystem* nav = engine().system<NavigationSystem>()) nav->removeAgent(*this);
}

bool NavAgent::setDestination(const Vec3& target) {
    NavigationSystem* nav = engine().system<NavigationSystem>();
    if (!nav) {
        if (!warnedNotInstalled_)
            engine().log().warning("navigation: agent " + object().path() +
                                   " was given a destination, but navigation is not installed; it stays idle");
        warnedNotInstalled_ = true;
        goIdle(NavPathStatus::Invalid);
        return false;
    }
    if (!finite(target)) {
        nav->warnOnce("navigation: agent " + object().path() + ": the destination " + text(target) +
                      " is not a finite point; it stays idle");
        goIdle(NavPathStatus::Invalid);
        return false;
    }
    destination = target;
    isStopped = false;
    if (!nav->hasMesh()) {
        goIdle(NavPathStatus::None);
        pathPending = true;
        return true;
    }
    return plan(*nav);
}

bool NavAgent::plan(NavigationSystem& nav) {
    planGeneration_ = nav.generation();
    const Vec3 position = feet();
    NavPath path = nav.findPath(position, destination);
    if (path.status == NavPathStatus::Invalid) {
        noteFailedPlan(path.error);
        goIdle(NavPathStatus::Invalid);
        return false;
    }
    if (failedPlans_ > 0) {
        engine().log().warning("navigation: agent " + object().path() + ": a path was found again; " +
                               std::to_string(failedPlans_) + " request(s) had failed");
        failedPlans_ = 0;
    }
    corners_ = std::move(path.corners);
    // The path starts at the object's position snapped onto the mesh: walk there first only
    // when the object stands off the mesh.
    const Vec2 offStart(corners_[0].x - position.x, corners_[0].z - position.z);
    next_ = glm::length(offStart) > 0.01f ? 0 : 1;
    hasPath = true;
    pathPending = false;
    pathStatus = path.status;
    arrived_ = false;
    remainingDistance = pathRemaining(position);
    if (remainingDistance - stopPoint(stoppingDistance) <= kArriveEpsilon) {
        arrived_ = true;
        currentSpeed_ = 0;
        remainingDistance = std::min(remainingDistance, stopPoint(stoppingDistance));
    }
    return true;
}

// A chasing agent asks for a path every frame: one line when a spell of failed requests starts,
// a reminder with the count at most every kFailedPlanReportSeconds, and the count when a path is
// found again.
void NavAgent::noteFailedPlan(const std::string& why) {
    const double now = engine().time().unscaledTime();
    if (failedPlans_++ == 0) {
        engine().log().warning("navigation: agent " + object().path() + ": " + why + "; it stays idle");
    } else if (now - lastFailedPlanReport_ >= kFailedPlanReportSeconds) {
        engine().log().warning("navigation: agent " + object().path() + ": still no path after " +
                               std::to_string(failedPlans_) + " request(s): " + why + "; it stays idle");
    } else {
        return;
    }
    lastFailedPlanReport_ = now;
}

void NavAgent::goIdle(NavPathStatus status) {
    corners_.clear();
    next_ = 0;
    arrived_ = false;
    hasPath = false;
    pathPending = false;
    pathStatus = status;
    remainingDistance = 0;
    velocity = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::resetPath() { goIdle(NavPathStatus::None); }

void NavAgent::stop() {
    isStopped = true;
    velocity = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::resume() { isStopped = false; }

float NavAgent::pathRemaining(const Vec3& position) const {
    if (next_ >= corners_.size()) return 0;
    float sum = glm::length(corners_[next_] - position);
    for (size_t i = next_ + 1; i < corners_.size(); ++i) sum += glm::length(corners_[i] - corners_[i - 1]);
    return sum;
}

void NavAgent::step(float dt, NavigationSystem& nav) {
    if (pathPending) {
        if (nav.hasMesh()) {
            plan(nav);
        } else {
            nav.warnOnce("navigation: agent " + object().path() + ": there is no navigation mesh; it stays idle");
            goIdle(NavPathStatus::Invalid);
        }
    } else if (hasPath && planGeneration_ != nav.generation()) {
        plan(nav);  // the mesh was rebuilt under the path
    }
    keepBaseOffset();
    velocity = Vec3(0);
    const float top = nonNegative(speed);
    if (!hasPath || arrived_ || isStopped || !(dt > 0) || top <= 0) {
        currentSpeed_ = 0;
        return;
    }

    const float stopAt = stopPoint(stoppingDistance);
    const Vec3 start = feet();
    const float toStop = pathRemaining(start) - stopAt;
    const float accel = nonNegative(acceleration);
    if (accel > 0) {
        // Speed up toward the top speed, but never faster than can still brake to the stop.
        currentSpeed_ = std::min({currentSpeed_ + accel * dt, top, std::sqrt(2.0f * accel * std::max(toStop, 0.0f))});
    } else {
        currentSpeed_ = top;
    }

    // Walk `travel` metres along the corners, possibly past several in one step.
    float travel = std::clamp(currentSpeed_ * dt, 0.0f, std::max(toStop, 0.0f));
    Vec3 p = start;
    Vec3 heading(0);
    while (travel > 0 && next_ < corners_.size()) {
        const Vec3 to = corners_[next_] - p;
        const float d = glm::length(to);
        if (d <= travel) {
            p = corners_[next_++];
            travel -= d;
            if (d > 1e-6f) heading = to;
        } else {
            p += to * (travel / d);
            heading = to;
            travel = 0;
        }
    }
    transform().setPosition(p + Vec3(0, appliedOffset_, 0));
    velocity = (p - start) / dt;
    turnToward(heading, dt);

    remainingDistance = pathRemaining(p);
    if (remainingDistance - stopAt <= kArriveEpsilon) {
        arrived_ = true;
        currentSpeed_ = 0;
        remainingDistance = std::min(remainingDistance, stopAt);
    }
}

Vec3 NavAgent::feet() const { return transform().position() - Vec3(0, appliedOffset_, 0); }

void NavAgent::keepBaseOffset() {
    const float wanted = std::isfinite(baseOffset) ? baseOffset : 0.0f;
    if (wanted == appliedOffset_) return;
    transform().setPosition(transform().position() + Vec3(0, wanted - appliedOffset_, 0));
    appliedOffset_ = wanted;
}

void NavAgent::turnToward(const Vec3& direction, float dt) {
    const Vec2 flat(direction.x, direction.z);
    const float maxTurn = nonNegative(angularSpeed) * dt;
    if (glm::length(flat) < 1e-6f || maxTurn <= 0) return;
    const Quat target = quatAngleAxis(glm::degrees(std::atan2(flat.x, flat.y)), kVecUp);
    const Quat current = transform().rotation();
    const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(current, target)))));
    transform().setRotation(angle <= maxTurn ? target : glm::slerp(current, target, maxTurn / angle));
}

}  // namespace velmora
