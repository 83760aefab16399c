// Component state, timed routines and scheduled calls of one component.
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace velmora {

// Gives a component its shortcuts to the services around it. The state kept here is small: the
// enabled flag and the ids of its routines, while the engine's routine and call schedulers do the
// timing. Nearly everything goes through object_, which must be set before these methods are used.
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Told after the flag has changed, so the world sees the new value through enabled().
    object_->world().componentEnabledChanged(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    // Only the object's activity counts here; a disabled component on an active object can still
    // start routines.
    if (!object_->activeInHierarchy()) {
        engine().log().warning("timed routine not started: " + object_->path() + " is inactive");
        return {};
    }
    return engine().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }

void Component::stopAllRoutines() {
    // stop() edits routines_ through finish(); work on a copy.
    const std::vector<RoutineId> ids = routines_;
    for (const RoutineId& id : ids) engine().routines().stop(id);
}

void Component::schedule(const std::string& op, float delay) { engine().calls().add(*this, op, delay, 0.0f); }
void Component::scheduleRepeating(const std::string& op, float delay, float interval) {
    engine().calls().add(*this, op, delay, interval);
}
void Component::cancelScheduled(const std::string& op) { engine().calls().cancel(*this, op); }
void Component::cancelAllScheduled() { engine().calls().cancelAll(*this); }
bool Component::isScheduled(const std::string& op) const { return engine().calls().isScheduled(*this, op); }

}  // namespace velmora
