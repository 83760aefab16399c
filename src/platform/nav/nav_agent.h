// An agent that walks its scene object over the navigation mesh: setDestination plans a path
// at once, then every frame (Animation phase, scaled time) the object moves along it, speeding
// up and braking with `acceleration`, turning toward its travel, until it is within
// stoppingDistance of the end. Agents on inactive objects are not stepped at all.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/type_registry.h"
#include "platform/nav/nav_path.h"

namespace velmora {

class NavigationSystem;

class NavAgent : public Component {
public:
    // ---- settings -------------------------------------------------------------------------
    float speed = 3.5f;             // top speed, metres per second
    float angularSpeed = 360.0f;    // turning, degrees per second (0: does not turn)
    float acceleration = 8.0f;      // metres per second squared (0 or less: top speed at once, no braking)
    float stoppingDistance = 0.0f;  // stops this far (metres, along the path) before the end
    float radius = 0.5f;            // metres; the mesh is made for NavMeshSettings.agentRadius
    float height = 2.0f;            // metres; the mesh is made for NavMeshSettings.agentHeight
    // Metres above the path at which the object is carried (a hovering or flying agent); a
    // change moves the object up or down at its next step.
    float baseOffset = 0.0f;
    bool isStopped = false;         // holds still, keeping its path

    // ---- state, written by the agent ------------------------------------------------------
    Vec3 destination{0, 0, 0};      // as last asked for
    bool hasPath = false;           // a path is held (until resetPath, also after arrival)
    bool pathPending = false;       // asked before any mesh existed: planned at the next step
    NavPathStatus pathStatus = NavPathStatus::None;
    float remainingDistance = 0;    // metres along the path to its end; 0 without a path
    Vec3 velocity{0, 0, 0};         // world metres per second in the last step

    // Plans a path from the object's position to `target` (snapped onto the mesh). Returns false,
    // with one warning and the agent left idle, when no path can be had. Without a mesh yet (a
    // creation hook runs before the scene-loaded build) the request waits for the next step.
    bool setDestination(const Vec3& target);
    // Drops the path; the agent stands still.
    void resetPath();
    // Holds still with the path kept / moves on along it.
    void stop();
    void resume();
    // Within stoppingDistance of the end of the path held. An agent comes to rest a hair inside
    // it, so an arrived agent's remainingDistance is below its stoppingDistance (or 0).
    bool arrived() const { return hasPath && arrived_; }
    // The corners of the path held, start first.
    const std::vector<Vec3>& corners() const { return corners_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<NavAgent>& t);

private:
    friend class NavigationSystem;
    void step(float dt, NavigationSystem& nav);
    bool plan(NavigationSystem& nav);
    void goIdle(NavPathStatus status);
    float pathRemaining(const Vec3& position) const;
    void noteFailedPlan(const std::string& why);
    void turnToward(const Vec3& direction, float dt);
    // The object's position less the base offset in force: the point on the path.
    Vec3 feet() const;
    // Carries a changed baseOffset into the object's height.
    void keepBaseOffset();

    std::vector<Vec3> corners_;
    size_t next_ = 0;           // the corner being walked to
    bool arrived_ = false;
    float currentSpeed_ = 0;    // metres per second
    float appliedOffset_ = 0;   // the baseOffset the object's height holds
    uint32_t planGeneration_ = 0;
    int slot_ = -1;             // index in the system's active list
    bool warnedNotInstalled_ = false;
    // The current spell of failed path requests: how many, and when the last line about it went out.
    static constexpr double kFailedPlanReportSeconds = 5.0;
    long failedPlans_ = 0;
    double lastFailedPlanReport_ = 0;
};

}  // namespace velmora
