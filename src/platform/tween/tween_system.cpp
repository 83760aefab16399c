// The tween pass and the tweens' values. Tweens live in one vector, stepped in place; a slot
// table with generations maps handles to them, so the vector can be compacted after the pass.
#include "platform/tween/tween_system.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"

namespace velmora {

using detail::TweenKind;

namespace {

// Float frame times do not add up exactly (25 frames of 0.02f fall short of 0.5): a tween
// this close to its end counts as ended, so it does not linger a frame for a rounding error.
constexpr float kEndSlack = 1e-5f;
// Completions that start tweens which end at once could chain for ever inside one frame;
// past this many chained starts the rest wait for the next frame.
constexpr size_t kMaxChainedPerFrame = 100000;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string describe(const char* what, const SceneObject& o) { return std::string("tween ") + what + " of " + o.path(); }

// Reads the start value; for rotations also the shortest-way setup.
void begin(detail::TweenData& t, SceneObject& o) {
    t.started = true;
    Transform& tr = o.transform();
    switch (t.kind) {
    case TweenKind::MoveLocal:
        t.from = tr.localPosition();
        break;
    case TweenKind::ScaleLocal:
        t.from = tr.localScale();
        break;
    case TweenKind::Jump:
        t.from = tr.position();
        break;
    case TweenKind::TurnLocal:
        t.qFrom = tr.localRotation();
        break;
    case TweenKind::RotateLocal: {
        t.qFrom = tr.localRotation();
        // q and -q are the same rotation; taking the target in the start's hemisphere makes
        // the slerp go the short way (170 to -170 degrees: 20 degrees through 180).
        float c = glm::dot(t.qFrom, t.qTo);
        if (c < 0) {
            t.qTo = -t.qTo;
            c = -c;
        }
        c = std::fmin(c, 1.0f);
        t.rotCos = c;
        t.rotAngle = std::acos(c);
        const float s = std::sin(t.rotAngle);
        t.rotInvSin = s > 1e-4f ? 1.0f / s : 0.0f;
        break;
    }
    }
}

// Puts the value at linear progress `u` (0..1) of the current loop, direction applied.
void applyAt(const detail::TweenData& t, SceneObject& o, float u) {
    if (t.loopMode == LoopMode::Yoyo && (t.loopIndex & 1)) u = 1.0f - u;
    const float p = applyEase(t.ease, u);
    Transform& tr = o.transform();
    switch (t.kind) {
    case TweenKind::MoveLocal:
        tr.setLocalPosition(t.from + (t.to - t.from) * p);
        break;
    case TweenKind::ScaleLocal:
        tr.setLocalScale(t.from + (t.to - t.from) * p);
        break;
    case TweenKind::RotateLocal:
        if (t.rotInvSin > 0) {
            // Slerp written out so that overshooting eases (p outside 0..1) extrapolate along
            // the same great circle.
            // sin((1-p)A) = sin A cos pA - cos A sin pA: one sincos instead of two sines.
            const float sp = std::sin(p * t.rotAngle), cp = std::cos(p * t.rotAngle);
            const float b = sp * t.rotInvSin;
            const float a = cp - t.rotCos * b;
            tr.setLocalRotation(t.qFrom * a + t.qTo * b);
        } else {
            tr.setLocalRotation(t.qFrom * (1.0f - p) + t.qTo * p);
        }
        break;
    case TweenKind::TurnLocal:
        tr.setLocalRotation(t.qFrom * glm::angleAxis(glm::radians(t.amount * p), t.to));
        break;
    case TweenKind::Jump: {
        // The ease moves along the line; the hops follow plain time, one parabola per jump.
        Vec3 pos = t.from + (t.to - t.from) * p;
        const float f = u * static_cast<float>(t.jumps);
        const float s = f - std::floor(f);
        pos.y += t.amount * 4.0f * s * (1.0f - s);
        tr.setPosition(pos);
        break;
    }
    }
}

// Puts the exact end value: the target, or the start after an even number of yoyo loops.
void applyEnd(const detail::TweenData& t, SceneObject& o) {
    const bool atTarget = !(t.loopMode == LoopMode::Yoyo && t.loops > 0 && t.loops % 2 == 0);
    Transform& tr = o.transform();
    switch (t.kind) {
    case TweenKind::MoveLocal:
        tr.setLocalPosition(atTarget ? t.to : t.from);
        break;
    case TweenKind::ScaleLocal:
        tr.setLocalScale(atTarget ? t.to : t.from);
        break;
    case TweenKind::RotateLocal:
        tr.setLocalRotation(atTarget ? t.qTo : t.qFrom);
        break;
    case TweenKind::TurnLocal:
        tr.setLocalRotation(atTarget ? t.qFrom * glm::angleAxis(glm::radians(t.amount), t.to) : t.qFrom);
        break;
    case TweenKind::Jump:
        tr.setPosition(atTarget ? t.to : t.from);
        break;
    }
}

// Advances a started tween by `dt` seconds; returns the seconds left over when its last loop
// ended (then the end value is set), or -1 while it runs on.
float advance(detail::TweenData& t, SceneObject& o, float dt) {
    if (t.duration <= 0) {
        applyEnd(t, o);
        return dt;
    }
    t.time += dt;
    if (t.time >= t.duration - kEndSlack) {
        // Whole loops passed in this step (several when a frame outlasts a short loop).
        const double passed = std::floor((t.time + kEndSlack) / t.duration);
        if (t.loops > 0 && t.loopIndex + passed >= t.loops) {
            const int remaining = t.loops - t.loopIndex;
            const float leftover = t.time - static_cast<float>(remaining) * t.duration;
            t.loopIndex = t.loops - 1;
            applyEnd(t, o);
            return std::fmax(leftover, 0.0f);
        }
        t.time = std::fmax(t.time - static_cast<float>(passed) * t.duration, 0.0f);
        // Only the parity matters once it runs for ever; keep the count small.
        const long long next = t.loopIndex + static_cast<long long>(passed);
        t.loopIndex = t.loops > 0 ? static_cast<int>(next) : static_cast<int>(next & 1);
    }
    applyAt(t, o, t.time / t.duration);
    return -1.0f;
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}
TweenSystem::~TweenSystem() = default;

float TweenSystem::frameDelta(bool unscaled) const {
    return unscaled ? engine_.time().unscaledDeltaTime() : engine_.time().deltaTime();
}

TweenSystem::Tween* TweenSystem::start(SceneObject* o, const char* what, float seconds, TweenKind kind) {
    if (!o) {
        engine_.log().warning(std::string("tween ") + what + ": no target object; nothing moves");
        return nullptr;
    }
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        engine_.log().warning(describe(what, *o) + ": bad duration " + std::to_string(seconds) + "; it ends at once");
        seconds = 0;
    }
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].index = static_cast<uint32_t>(tweens_.size());
    Tween& t = tweens_.emplace_back();
    t.target = o;
    t.kind = kind;
    t.duration = seconds;
    t.slot = slot;
    t.bornFrame = engine_.time().frameCount();
    t.carry = carry_;
    t.carryUnscaled = carryUnscaled_;
    ++liveCount_;
    return &t;
}

TweenHandle TweenSystem::moveLocal(TweenTarget obj, const Vec3& target, float seconds) {
    if (obj.get() && !finite(target)) {
        engine_.log().warning(describe("moveLocal", *obj.get()) + ": target is not finite; nothing moves");
        return {};
    }
    Tween* t = start(obj.get(), "moveLocal", seconds, TweenKind::MoveLocal);
    if (!t) return {};
    t->to = target;
    return handleOf(*t);
}

TweenHandle TweenSystem::rotateLocal(TweenTarget obj, const Vec3& degrees, float seconds) {
    if (obj.get() && !finite(degrees)) {
        engine_.log().warning(describe("rotateLocal", *obj.get()) + ": angles are not finite; nothing turns");
        return {};
    }
    Tween* t = start(obj.get(), "rotateLocal", seconds, TweenKind::RotateLocal);
    if (!t) return {};
    t->to = degrees;
    t->qTo = glm::normalize(quatFromEulerDegrees(degrees));
    return handleOf(*t);
}

TweenHandle TweenSystem::turnLocal(TweenTarget obj, const Vec3& localAxis, float degrees, float seconds) {
    SceneObject* o = obj.get();
    Vec3 axis(0, 0, 1);
    if (o) {
        const float len = glm::length(localAxis);
        if (!std::isfinite(degrees) || !finite(localAxis)) {
            engine_.log().warning(describe("turnLocal", *o) + ": axis or angle is not finite; nothing turns");
            return {};
        }
        if (len < 1e-6f) {
            // Still runs its time and completes, so a chain waiting on it goes on.
            engine_.log().warning(describe("turnLocal", *o) + ": zero axis; it turns by nothing");
            degrees = 0;
        } else {
            axis = localAxis / len;
        }
    }
    Tween* t = start(o, "turnLocal", seconds, TweenKind::TurnLocal);
    if (!t) return {};
    t->to = axis;
    t->amount = degrees;
    return handleOf(*t);
}

TweenHandle TweenSystem::scaleLocal(TweenTarget obj, const Vec3& target, float seconds) {
    if (obj.get() && !finite(target)) {
        engine_.log().warning(describe("scaleLocal", *obj.get()) + ": target is not finite; nothing scales");
        return {};
    }
    Tween* t = start(obj.get(), "scaleLocal", seconds, TweenKind::ScaleLocal);
    if (!t) return {};
    t->to = target;
    return handleOf(*t);
}

TweenHandle TweenSystem::jump(TweenTarget obj, const Vec3& target, float height, int jumps, float seconds) {
    SceneObject* o = obj.get();
    if (o && (!finite(target) || !std::isfinite(height))) {
        engine_.log().warning(describe("jump", *o) + ": target or height is not finite; nothing moves");
        return {};
    }
    if (o && jumps < 0) {
        engine_.log().warning(describe("jump", *o) + ": negative jump count " + std::to_string(jumps) + "; it slides");
        jumps = 0;
    }
    Tween* t = start(o, "jump", seconds, TweenKind::Jump);
    if (!t) return {};
    t->to = target;
    t->amount = height;
    t->jumps = jumps;
    return handleOf(*t);
}

TweenSystem::Tween* TweenSystem::find(const TweenHandle& h) {
    if (h.system_ != this || h.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.slot_];
    if (s.generation != h.generation_) return nullptr;
    Tween& t = tweens_[s.index];
    return t.dead ? nullptr : &t;
}

void TweenSystem::release(Tween& t) {
    t.dead = true;
    t.onComplete = nullptr;  // frees what the action captured now, not at compaction
    t.completionOwner = Owner::permanent();
    ++slots_[t.slot].generation;
    freeSlots_.push_back(t.slot);
    --liveCount_;
    hasDead_ = true;
}

void TweenSystem::finish(size_t index, float leftover) {
    Tween& t = tweens_[index];
    // Moved out first: the action may start tweens, and the vector they are appended to may
    // move the very function being called.
    std::function<void()> fn = std::move(t.onComplete);
    const bool ownerThere = t.completionOwner.alive();
    SceneObject* o = t.target.get();
    const bool unscaled = t.unscaled;
    release(t);
    if (!fn || !ownerThere) return;
    // An object under a parent queued for destruction goes at the end of the frame with it.
    for (const SceneObject* p = o; p; p = p->parent())
        if (p->destroyQueued()) return;
    const float savedCarry = carry_;
    const bool savedUnscaled = carryUnscaled_;
    carry_ = leftover;
    carryUnscaled_ = unscaled;
    fn();
    carry_ = savedCarry;
    carryUnscaled_ = savedUnscaled;
}

void TweenSystem::step(size_t index, float dt) {
    Tween& t = tweens_[index];
    SceneObject* o = t.target.get();
    if (!o || o->destroyQueued()) {
        release(t);  // dies with its target, without completing
        return;
    }
    if (t.delayLeft > 0) {
        if (dt < t.delayLeft - kEndSlack) {
            t.delayLeft -= dt;
            return;
        }
        dt = std::fmax(dt - t.delayLeft, 0.0f);
        t.delayLeft = 0;
    }
    if (!t.started) begin(t, *o);
    const float leftover = advance(t, *o, dt);
    if (leftover >= 0) finish(index, leftover);
}

void TweenSystem::killAt(size_t index, bool complete) {
    Tween& t = tweens_[index];
    if (t.dead) return;
    SceneObject* o = t.target.get();
    if (!complete || !o) {
        release(t);
        return;
    }
    if (!t.started) begin(t, *o);
    applyEnd(t, *o);
    finish(index, 0.0f);
}

int TweenSystem::killTweensOf(TweenTarget obj, bool complete) {
    SceneObject* o = obj.get();
    if (!o) return 0;
    int killed = 0;
    // Only the tweens that exist now: those started by the completions below live on.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead || tweens_[i].target.get() != o) continue;
        killAt(i, complete);
        ++killed;
    }
    return killed;
}

bool TweenSystem::isTweening(TweenTarget obj) const {
    SceneObject* o = obj.get();
    if (!o) return false;
    for (const Tween& t : tweens_)
        if (!t.dead && t.target.get() == o) return true;
    return false;
}

void TweenSystem::compact() {
    if (!hasDead_) return;
    size_t w = 0;
    for (size_t r = 0; r < tweens_.size(); ++r) {
        if (tweens_[r].dead) continue;
        if (w != r) tweens_[w] = std::move(tweens_[r]);
        slots_[tweens_[w].slot].index = static_cast<uint32_t>(w);
        ++w;
    }
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(w), tweens_.end());
    hasDead_ = false;
}

void TweenSystem::update() {
    struct PassGuard {
        TweenSystem& s;
        ~PassGuard() {
            s.inPass_ = false;
            s.compact();
        }
    } guard{*this};
    inPass_ = true;
    const uint64_t frame = engine_.time().frameCount();
    const float scaledDt = engine_.time().deltaTime();
    const float unscaledDt = engine_.time().unscaledDeltaTime();

    // The tweens that existed when the pass began. One started earlier in this frame (by a
    // frame hook, say) takes its first step next frame: it starts at this frame's clock.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        const Tween& t = tweens_[i];
        if (t.dead || t.bornFrame == frame) continue;
        step(i, t.unscaled ? unscaledDt : scaledDt);
    }

    // Tweens started by completions during this pass run now, on the time their predecessor
    // left unused, so a chain ends when its durations add up to, not a frame later per link.
    size_t chained = 0;
    for (size_t i = n; i < tweens_.size(); ++i) {
        const Tween& t = tweens_[i];
        if (t.dead) continue;
        if (++chained > kMaxChainedPerFrame) {
            engine_.log().warning("tween pass: too many tweens chained in one frame; the rest go on next frame");
            break;
        }
        float dt = t.carry;
        if (t.unscaled != t.carryUnscaled) {
            // Carried between clocks as the same share of the frame.
            const float fromDt = t.carryUnscaled ? unscaledDt : scaledDt;
            const float toDt = t.unscaled ? unscaledDt : scaledDt;
            dt = fromDt > 0 ? t.carry / fromDt * toDt : 0.0f;
        }
        step(i, dt);
    }
}

// ---- handle ---------------------------------------------------------------------------------

bool TweenHandle::isAlive() const { return system_ && system_->find(*this); }

void TweenHandle::kill(bool complete) const {
    if (!system_) return;
    if (TweenSystem::Tween* t = system_->find(*this)) system_->killAt(system_->slots_[t->slot].index, complete);
}

TweenHandle TweenHandle::ease(Ease e) const {
    if (system_)
        if (TweenSystem::Tween* t = system_->find(*this)) t->ease = e;
    return *this;
}

TweenHandle TweenHandle::delay(float seconds) const {
    if (!system_) return *this;
    TweenSystem::Tween* t = system_->find(*this);
    if (!t || t->started) return *this;
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        if (SceneObject* o = t->target.get())
            system_->engine_.log().warning(describe("delay", *o) + ": bad delay " + std::to_string(seconds) + "; no delay");
        seconds = 0;
    }
    t->delayLeft = seconds;
    return *this;
}

TweenHandle TweenHandle::unscaled(bool on) const {
    if (system_)
        if (TweenSystem::Tween* t = system_->find(*this)) t->unscaled = on;
    return *this;
}

TweenHandle TweenHandle::loops(int count, LoopMode mode) const {
    if (system_)
        if (TweenSystem::Tween* t = system_->find(*this)) {
            t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
            t->loopMode = mode;
        }
    return *this;
}

TweenHandle TweenHandle::onComplete(Owner owner, std::function<void()> fn) const {
    if (system_)
        if (TweenSystem::Tween* t = system_->find(*this)) {
            t->onComplete = std::move(fn);
            t->completionOwner = std::move(owner);
        }
    return *this;
}

}  // namespace velmora
