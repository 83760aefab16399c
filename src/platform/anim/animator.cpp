// The animator: binding a controller, entering states, advancing clips (events, transitions,
// hooks) and setting tracks. Hooks and clip events run game code in the middle of all this, so
// every loop re-checks that the animator still runs and that its state did not change under it.
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/core/color_target.h"
#include "platform/core/engine.h"

namespace velmora {

namespace {

// Most state changes one layer makes in one advance; stops endless chains of empty states.
constexpr int kMaxHopsPerFrame = 8;
// Most loop passes whose events fire in one advance (a long frame over a short loop).
constexpr long kMaxEventPasses = 4;

// Marks a stretch in which hooks may run: the controller binding must not change under it.
struct Busy {
    // Keeps the previous flag so that guards can nest: when enterState ends inside advance, the
    // flag goes back to true, and only the outermost guard clears it.
    explicit Busy(bool& busy) : flag(busy), old(busy) { flag = true; }
    ~Busy() { flag = old; }
    bool& flag;
    bool old;
};

// currentStateName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoName;

}  // namespace

// The cast on play picks the overload that takes only a state name. As a registered operation it
// can also be called by a clip event, because callEvent looks at the animator's own component too.
void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        // Read-only mirror of layer 0's state for inspection; a value from a scene file is replaced.
        .field("state", &Animator::stateName_)
        .op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::play));
}

Animator::~Animator() {
    // The world's teardown destroys components without onDisable.
    if (system_ && slot_ >= 0) system_->remove(*this);
}

// Nothing is entered here. The restart is only marked, and the next sync carries it out, whether
// that comes from advance or from a call such as play or getBool.
void Animator::onEnable() {
    running_ = true;
    if (!keepStateOnDisable) restartPending_ = true;
    if (!system_) system_ = engine().system<AnimationSystem>();
    if (system_) system_->add(*this);
    else warnOnce("module", "Animator " + object().path() + ": the animation module is not installed");
}

// The layers, their times and the parameters stay as they are, which is what lets
// keepStateOnDisable resume. No state exit hooks run.
void Animator::onDisable() {
    running_ = false;
    if (system_) system_->remove(*this);
}

// ---- binding ------------------------------------------------------------------------------

void Animator::sync() {
    // A hook may assign a new controller or call play while a loop holds references into layers_
    // and bound_. Rebinding now would leave those dangling.
    if (busy_) return;
    if (controller.get() != bound_.get() || restartPending_) restart();
}

// Rebuilds all run data from the controller field. The old layers are dropped without exit hooks,
// and a null controller leaves no layers and no parameters.
void Animator::restart() {
    Busy busy(busy_);
    restartPending_ = false;
    // Shared ownership keeps the bound controller alive even if the field is changed while its
    // states are in use.
    bound_ = controller.shared();
    layers_.clear();
    params_.clear();
    stateName_.clear();
    if (!bound_) return;
    // params_ runs parallel to the controller's parameter list, so an index from findParameter or
    // a condition fits both.
    for (const AnimatorParameter& p : bound_->parameters) params_.push_back(p.defaultValue ? 1 : 0);
    // All layers exist before the first is entered, since enterState keeps a reference into this
    // vector while hooks run.
    layers_.resize(bound_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) enterState(l, bound_->layers[l].defaultState);
}

// Needs a bound controller and a layer that has entered a state; a state of -1 would index out of
// range.
const AnimatorState& Animator::stateOf(size_t layer) const { return bound_->layers[layer].states[layers_[layer].state]; }

AnimatorStateInfo Animator::info(size_t layer) const {
    const AnimatorState& s = stateOf(layer);
    AnimatorStateInfo i;
    i.state = &s;
    i.name = s.name;
    i.length = s.clip.length;
    i.speed = s.clip.speed;
    i.loop = s.clip.loop;
    // A clip of length 2 at time 5 gives 2.5. Length 0 gives 1, so the state reads as played
    // through and nothing is divided by zero.
    i.normalizedTime = s.clip.length > 0 ? static_cast<float>(layers_[layer].time / s.clip.length) : 1.0f;
    return i;
}

// Runs the old state's exit hooks, switches the layer, looks up track targets, then runs the new
// state's enter hooks. A hook may call play and so re-enter this method; the innermost call wins
// and the outer one gives up.
void Animator::enterState(size_t layer, int state) {
    Busy busy(busy_);
    LayerRun& run = layers_[layer];
    // Taken before any hook runs. If this entry makes it 5 and a hook's play makes it 6, the check
    // after that hook sees the difference and returns.
    const unsigned serial = ++run.serial;
    // Exit hooks are skipped on the first entry, while the animator is stopped, and for a state
    // whose own enter hooks are still waiting.
    if (run.state >= 0 && running_ && !run.enterPending) {
        const AnimatorStateInfo old = info(layer);
        for (const auto& h : stateOf(layer).hooks) {
            h->onStateExit(*this, old, static_cast<int>(layer));
            if (run.serial != serial) return;  // the hook moved the layer elsewhere
        }
    }
    run.state = state;
    run.time = 0;
    run.eventCursor = -1;
    run.enterPending = false;
    if (layer == 0) stateName_ = stateOf(0).name;
    // Must come before the enter hooks and the early return: applyTracks indexes the targets by
    // the new state's tracks.
    resolveTargets(layer);
    // The state is set but its hooks are held back; stepLayer runs them once the animator advances
    // again.
    if (!running_) {
        run.enterPending = true;
        return;
    }
    const AnimatorStateInfo now = info(layer);
    for (const auto& h : stateOf(layer).hooks) {
        h->onStateEnter(*this, now, static_cast<int>(layer));
        if (run.serial != serial || !running_) return;
    }
}

// Finds each track's object and colour component once per state entry, so applyTracks needs no
// search per frame. A child added later is not picked up until the state is entered again.
void Animator::resolveTargets(size_t layer) {
    LayerRun& run = layers_[layer];
    const AnimatorState& s = stateOf(layer);
    run.targets.clear();
    // One slot per track, including those that fail below; an empty slot makes applyTracks skip
    // the track and keeps the indices aligned.
    run.targets.resize(s.clip.tracks.size());
    for (size_t i = 0; i < s.clip.tracks.size(); ++i) {
        const AnimationTrack& track = s.clip.tracks[i];
        SceneObject* o = object().find(track.path);
        if (!o) {
            warnOnce("path:" + track.path, "Animator " + object().path() + ": no child \"" + track.path +
                                               "\" for a track of state \"" + s.name + "\" in " + bound_->path);
            continue;
        }
        TrackTarget& t = run.targets[i];
        t.object = Ref<SceneObject>(o);
        if (track.property != TrackProperty::Color && track.property != TrackProperty::Alpha) continue;
        for (const auto& c : o->components()) {
            if (c->destroyQueued()) continue;
            // The first component that can take a colour wins; later ones on the same object are
            // not animated.
            if (auto* ct = dynamic_cast<ColorTarget*>(c.get())) {
                t.colorOwner = Ref<Component>(c.get());
                t.color = ct;
                break;
            }
        }
        if (!t.color)
            warnOnce("color:" + track.path, "Animator " + object().path() + ": " + o->path() +
                                                " has no component with an animatable colour (state \"" + s.name + "\")");
    }
}

// ---- advancing ----------------------------------------------------------------------------

void Animator::advance(float seconds) {
    sync();
    // Checked after sync, because a restart runs enter hooks and one of them may have disabled the
    // animator.
    if (!bound_ || !running_) return;
    Busy busy(busy_);
    const float dt = std::max(0.0f, seconds * speed);
    for (size_t l = 0; l < layers_.size(); ++l) {
        stepLayer(l, dt);
        if (!running_) return;
    }
    // Tracks wait until all layers have stepped, so they show the states the layers ended up in.
    // Layers are written in order, so a later layer overwrites an earlier one on the same
    // property.
    for (size_t l = 0; l < layers_.size(); ++l) {
        applyTracks(l);
        if (!running_) return;
    }
}

// Moves one layer through its time for this advance. Each hop adds time, fires the events passed
// and takes at most one transition; the time left over feeds the next hop.
void Animator::stepLayer(size_t layer, float seconds) {
    // This reference stays valid across hooks because advance holds the busy flag, which keeps
    // sync from rebuilding layers_.
    LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    if (run.enterPending) {
        // Entered while the animator was not running: its enter hooks are due now.
        run.enterPending = false;
        const unsigned serial = run.serial;
        const AnimatorStateInfo now = info(layer);
        for (const auto& h : stateOf(layer).hooks) {
            h->onStateEnter(*this, now, static_cast<int>(layer));
            // Only the remaining enter hooks are dropped. If a hook played another state, the hops
            // below carry on with that one.
            if (run.serial != serial || !running_) break;
        }
        if (!running_) return;
    }
    double dt = seconds;
    for (int hop = 0; hop < kMaxHopsPerFrame; ++hop) {
        // Read again on each hop, since the previous one may have ended in a different state.
        const unsigned serial = run.serial;
        const AnimatorState& s = stateOf(layer);
        const double before = run.time;
        run.time += dt * s.clip.speed;
        fireEvents(layer);
        if (!running_) return;
        if (run.serial != serial) {  // an event's operation played another state
            // The played state starts at 0 and gets none of this frame's remaining time, but the
            // next hop still fires its events at 0 and checks its transitions.
            dt = 0;
            continue;
        }
        // Counted on the state's clock, so it is divided by the clip speed before the next hop.
        // With length 1, speed 2 and dt 0.6 the time reaches 1.2, leftover is 0.2 and the next
        // state receives 0.1 seconds.
        double leftover = 0;
        const AnimatorTransition* t = pickTransition(layer, before, leftover);
        if (!t) {
            // Update hooks run only in the hop that settles on a state; a state left by a
            // transition in this hop gets none.
            if (s.hooks.empty()) return;
            const AnimatorStateInfo now = info(layer);
            for (const auto& h : s.hooks) {
                h->onStateUpdate(*this, now, static_cast<int>(layer));
                if (run.serial != serial || !running_) return;
            }
            return;
        }
        // Time past the exit point carries into the next state, so chains of clips keep time.
        dt = s.clip.speed > 0 ? leftover / s.clip.speed : 0;
        enterState(layer, t->to);
        if (!running_) return;
    }
}

// Tries the layer's any-state transitions first, then those of the current state, each in list
// order. Only the first that holds is taken, so the order in the controller sets the priority.
const AnimatorTransition* Animator::pickTransition(size_t layer, double before, double& leftover) const {
    const LayerRun& run = layers_[layer];
    const AnimatorLayer& l = bound_->layers[layer];
    const AnimationClip& clip = l.states[run.state].clip;
    auto holds = [&](const AnimatorTransition& t) {
        // All conditions must match; a transition with none passes straight to the exit time
        // check.
        for (const TransitionCondition& c : t.conditions)
            if ((params_[c.parameter] != 0) != c.equals) return false;
        leftover = 0;
        if (!t.exitTime) return true;
        const double length = clip.length, now = run.time;
        // An empty clip is over at once, so everything this hop added is passed on.
        if (length <= 0) {
            leftover = now - before;
            return true;
        }
        if (clip.loop) {
            // A pass must have ended during this advance.
            const double end = std::floor(now / length) * length;
            if (end <= before) return false;
            leftover = now - end;
            return true;
        }
        if (now < length) return false;
        // The condition may turn true long after the clip ended. With length 1, going from 3 to
        // 3.1 leaves 0.1, not 2.1: time spent waiting is not handed on.
        leftover = now - std::max(length, before);
        return true;
    };
    // A transition into the current state is ignored; otherwise a condition that stays true would
    // enter the state again and again.
    for (const AnimatorTransition& t : l.anyState)
        if (t.to != run.state && holds(t)) return &t;
    for (const AnimatorTransition& t : l.states[run.state].transitions)
        if (holds(t)) return &t;
    return nullptr;
}

// Fires the keys after the old cursor and up to the current time, the end included, so adjoining
// advances neither repeat nor lose a key on their border.
void Animator::fireEvents(size_t layer) {
    LayerRun& run = layers_[layer];
    const AnimatorState& s = stateOf(layer);
    const double from = run.eventCursor, to = run.time;
    // Moved before any operation is called: one that plays another state resets the cursor to -1,
    // and a later write here would undo that.
    run.eventCursor = to;
    if (s.clip.events.empty() || to <= from) return;
    const unsigned serial = run.serial;
    if (!s.clip.loop) {
        for (const ClipEvent& e : s.clip.events) {
            if (e.time <= from || e.time > to) continue;
            callEvent(e, s);
            // The layer has left this state or the animator has stopped, so the old clip's
            // remaining events are dropped.
            if (run.serial != serial || !running_) return;
        }
        return;
    }
    const double length = s.clip.length;
    const long last = static_cast<long>(std::floor(to / length));
    // The starting cursor of -1 counts as pass 0. With length 0.5, going from 0.2 to 3.1 makes
    // last 6 and first 3, so passes 3 to 6 fire and the events of earlier ones are skipped.
    const long first = std::max(static_cast<long>(std::floor(std::max(from, 0.0) / length)), last - kMaxEventPasses + 1);
    for (long pass = first; pass <= last; ++pass)
        for (const ClipEvent& e : s.clip.events) {
            // Turns the key's time within a pass into state time: a key at 0.5 in pass 3 of a clip
            // of length 2 is due at 6.5.
            const double at = pass * length + e.time;
            if (at <= from || at > to) continue;
            callEvent(e, s);
            if (run.serial != serial || !running_) return;
        }
}

// Calls the named operation on every enabled component of the animator's own object that has it;
// children are not searched.
void Animator::callEvent(const ClipEvent& e, const AnimatorState& s) {
    SceneObject& o = object();
    bool received = false;
    // By index: an operation may add components.
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (c->destroyQueued() || !c->isActiveAndEnabled()) continue;
        const OperationInfo* op = c->type().operation(e.op);
        if (!op) continue;
        // Set before the argument is converted, so a receiver with the wrong argument type gives
        // that warning alone and not the one about a missing receiver.
        received = true;
        OpArg arg;
        if (!convertArg(e.arg, op->arg, arg)) {
            warnOnce("arg:" + e.op, "Animator " + o.path() + ": clip event \"" + e.op + "\" of state \"" + s.name +
                                        "\": " + c->type().name + "." + e.op + " takes " + argKindName(op->arg));
            continue;
        }
        op->call(c->type().self(c), arg);
        // Only a stop ends the loop. After a state change the other components still receive this
        // event, and fireEvents then notices the new serial.
        if (!running_) return;
    }
    if (!received)
        warnOnce("event:" + e.op, "Animator " + o.path() + ": clip event \"" + e.op + "\" of state \"" + s.name +
                                      "\" has no receiver (no enabled component of the object has that operation)");
}

void Animator::applyTracks(size_t layer) {
    LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    const AnimatorState& s = stateOf(layer);
    const AnimationClip& clip = s.clip;
    if (clip.tracks.empty()) return;
    const double length = clip.length;
    // A looping clip wraps, so time 5 at length 2 samples at 1. A clip that does not loop is held
    // at its length and keeps its last pose.
    const float at = length <= 0 ? 0.0f
                     : clip.loop ? static_cast<float>(std::fmod(run.time, length))
                                 : static_cast<float>(std::min(run.time, length));
    const unsigned serial = run.serial;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        TrackTarget& target = run.targets[i];
        SceneObject* o = target.object.get();
        if (!o) continue;
        const Vec4 v = track.sample(at);
        Transform& tr = o->transform();
        // Unchanged values are not written: a write marks the transform as moved.
        switch (track.property) {
            case TrackProperty::LocalPosition:
                if (tr.localPosition() != Vec3(v)) tr.setLocalPosition(Vec3(v));
                break;
            case TrackProperty::LocalEulerAngles: tr.setLocalEulerAngles(Vec3(v)); break;
            case TrackProperty::LocalScale:
                if (tr.localScale() != Vec3(v)) tr.setLocalScale(Vec3(v));
                break;
            case TrackProperty::Color:
                if (target.colorOwner.get()) {
                    const Color c{v.x, v.y, v.z, v.w};
                    if (target.color->animatedColor() != c) target.color->setAnimatedColor(c);
                }
                break;
            case TrackProperty::Alpha:
                if (target.colorOwner.get()) {
                    // Reads the current colour back and replaces only its alpha, so red, green and
                    // blue keep what another track or the game gave them.
                    Color c = target.color->animatedColor();
                    if (c.a != v.x) {
                        c.a = v.x;
                        target.color->setAnimatedColor(c);
                    }
                }
                break;
            case TrackProperty::Active:
                // Values above 0.5 mean active; exactly 0.5 means inactive. The comparison avoids
                // a setActive call in frames where nothing changes.
                if (o->activeSelf() != (v.x > 0.5f)) {
                    // Runs other components' hooks at once; they may stop this animator or change its state.
                    o->setActive(v.x > 0.5f);
                    // After a state change run.targets has been rebuilt for another clip, so this
                    // loop's track indices no longer match it.
                    if (!running_ || run.serial != serial) return;
                }
                break;
        }
    }
}

// Does not sync: it uses the controller bound earlier, so one assigned since then gets its pass
// only after the next sync.
void Animator::runIK() {
    if (!bound_ || !bound_->hasIKPass || !running_) return;
    Busy busy(busy_);
    SceneObject& o = object();
    for (size_t l = 0; l < bound_->layers.size(); ++l) {
        if (!bound_->layers[l].ikPass) continue;
        // Indexed, with the size read each time, because an onIK hook may add components.
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            if (c->destroyQueued() || !c->isActiveAndEnabled()) continue;
            c->onIK(static_cast<int>(l));
            if (!running_) return;
        }
    }
}

// ---- the public face ------------------------------------------------------------------------

void Animator::warnOnce(const std::string& key, const std::string& message) {
    // Keys are kept for the component's whole life, so a restart or a new controller does not
    // bring the same warning back.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    engine().log().warning(message);
}

bool Animator::layerOk(int layer, const char* what) {
    // Silent without a controller: the queries then return their empty values, and play has
    // already logged its own warning.
    if (!bound_) return false;
    if (layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[layer].state >= 0) return true;
    engine().log().warning("Animator " + object().path() + ": " + what + ": no layer " + std::to_string(layer) + " in " +
                           bound_->path);
    return false;
}

void Animator::play(const std::string& state) {
    // A pending restart must happen first; otherwise a play right after enabling would be undone
    // by the default states at the next advance.
    sync();
    if (!bound_) {
        engine().log().warning("Animator " + object().path() + ": cannot play \"" + state + "\": no controller");
        return;
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        const int s = bound_->layers[l].findState(state);
        if (s < 0) continue;
        // On a running animator the exit and enter hooks run inside this call, before play
        // returns.
        if (layers_[l].state != s) enterState(l, s);
        return;
    }
    engine().log().warning("Animator " + object().path() + ": no state \"" + state + "\" in " + bound_->path);
}

void Animator::play(const std::string& state, int layer) {
    sync();
    // Tested ahead of layerOk, which would return false here without logging anything.
    if (!bound_) {
        engine().log().warning("Animator " + object().path() + ": cannot play \"" + state + "\": no controller");
        return;
    }
    if (!layerOk(layer, "play")) return;
    const int s = bound_->layers[layer].findState(state);
    if (s < 0) {
        engine().log().warning("Animator " + object().path() + ": no state \"" + state + "\" in layer " +
                               std::to_string(layer) + " of " + bound_->path);
        return;
    }
    if (layers_[layer].state != s) enterState(static_cast<size_t>(layer), s);
}

// The name is returned by reference out of the bound controller, so a caller that keeps it across
// a controller change needs a copy.
const std::string& Animator::currentStateName(int layer) {
    sync();
    return layerOk(layer, "currentStateName") ? stateOf(static_cast<size_t>(layer)).name : kNoName;
}

bool Animator::isInState(std::string_view state, int layer) {
    sync();
    return layerOk(layer, "isInState") && stateOf(static_cast<size_t>(layer)).name == state;
}

float Animator::normalizedTime(int layer) {
    sync();
    return layerOk(layer, "normalizedTime") ? info(static_cast<size_t>(layer)).normalizedTime : 0.0f;
}

int Animator::layerCount() {
    // Even this query may bind a new controller and thereby run enter hooks.
    sync();
    return static_cast<int>(layers_.size());
}

void Animator::setBool(const std::string& name, bool value) {
    // Comes before the write because a restart resets parameters: a value set right after enabling
    // would otherwise fall back to its default.
    sync();
    const int p = bound_ ? bound_->findParameter(name) : -1;
    if (p < 0) {
        engine().log().warning("Animator " + object().path() + ": no bool parameter \"" + name + "\" in " +
                               (bound_ ? bound_->path : std::string("(no controller)")));
        return;
    }
    params_[p] = value ? 1 : 0;
}

bool Animator::getBool(const std::string& name) {
    sync();
    const int p = bound_ ? bound_->findParameter(name) : -1;
    if (p < 0) {
        engine().log().warning("Animator " + object().path() + ": no bool parameter \"" + name + "\" in " +
                               (bound_ ? bound_->path : std::string("(no controller)")));
        return false;
    }
    return params_[p] != 0;
}

// Goals and weights are stored apart from the layers. A restart or a disable leaves them alone, so
// they hold until a component sets them again.
void Animator::setIKPositionWeight(IKGoal goal, float weight) { ik_[index(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f); }

void Animator::setIKRotationWeight(IKGoal goal, float weight) { ik_[index(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f); }

}  // namespace velmora
