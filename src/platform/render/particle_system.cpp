// Particle emission and simulation.
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velmora {

// Spawns particles from the component's parameters and steps them in simulate(). play() opens a
// cycle with a burst, then simulate() moves the living, drops the expired and emits by rate until
// the cycle's time runs out, when it either loops or stops emitting. Speed, lifetime, start size,
// spin and colour are fixed per particle at spawn, while gravity, drag, endSize and fadeOut are
// read live, so changing those affects particles already in flight.
void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("preset", &ParticleSystem::preset)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("randomness", &ParticleSystem::randomness)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("emitRadius", &ParticleSystem::emitRadius)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("spin", &ParticleSystem::spin)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("colors", &ParticleSystem::colors)
        .field("shape", &ParticleSystem::shape)
        .op("Play", &ParticleSystem::play)
        .op("Stop", &ParticleSystem::stop)
        .op("Burst", &ParticleSystem::burst)
        .op("Clear", &ParticleSystem::clear);
}

// Custom only records the choice and leaves the parameters alone. The other presets overwrite all
// of them except playOnEnable.
void ParticleSystem::applyPreset(ParticlePreset p) {
    preset = p;
    switch (p) {
    case ParticlePreset::Custom:
        break;
    case ParticlePreset::Confetti:
        looping = false;
        duration = 0.1f;
        // With no rate, everything comes from the burst in play(); the short duration merely ends
        // the emitting state soon after.
        emissionRate = 0;
        burstCount = 80;
        maxParticles = 400;
        lifetime = 2.6f;
        startSpeed = 7.5f;
        startSize = 0.14f;
        endSize = 1.0f;
        randomness = 0.45f;
        spreadAngle = 38;
        emitRadius = 0.1f;
        gravity = 0.45f;
        drag = 1.3f;
        spin = 620;
        fadeOut = true;
        colors = {{1.00f, 0.42f, 0.55f, 1}, {1.00f, 0.80f, 0.25f, 1}, {0.36f, 0.85f, 0.66f, 1},
                  {0.35f, 0.68f, 1.00f, 1}, {1.00f, 0.58f, 0.25f, 1}, {0.72f, 0.55f, 1.00f, 1}};
        shape = ParticleShape::Square;
        break;
    case ParticlePreset::Puff:
        looping = false;
        duration = 0.1f;
        emissionRate = 0;
        burstCount = 14;
        maxParticles = 64;
        lifetime = 0.75f;
        startSpeed = 1.6f;
        startSize = 0.35f;
        endSize = 2.2f;
        randomness = 0.35f;
        spreadAngle = 95;
        emitRadius = 0.15f;
        // Negative gravity makes the puff rise: simulate() turns -0.04 into about +0.39 units/s²
        // along Y.
        gravity = -0.04f;
        drag = 3.0f;
        spin = 90;
        fadeOut = true;
        colors = {{1, 1, 1, 0.85f}, {0.93f, 0.91f, 0.88f, 0.85f}};
        shape = ParticleShape::SoftDisc;
        break;
    }
}

void ParticleSystem::onCreate() {
    if (preset != ParticlePreset::Custom) applyPreset(preset);
}

void ParticleSystem::onEnable() {
    if (auto* w = engine().system<RenderWorld>()) w->add(*this);
    if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
    if (auto* w = engine().system<RenderWorld>()) w->remove(*this);
    // An inactive system keeps nothing alive: it is simulated no more.
    emitting_ = false;
    particles_.clear();
}

// Calling this while already emitting restarts the cycle and bursts again; the fraction of a
// particle carried over is discarded.
void ParticleSystem::play() {
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    burst(burstCount);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::burst(int count) {
    // The cap is checked for each particle, so a burst of 80 with 395 alive and a limit of 400
    // adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
    // The generator is the engine's shared one, so adding, removing or reordering draws here
    // changes every later result for the same seed.
    Random& rnd = engine().random();
    const Transform& t = object().transform();
    const float r = std::clamp(randomness, 0.0f, 1.0f);
    // Scales by a factor between 1 - r and 1 + r: a lifetime of 1.5 at randomness 0.25 gives 1.125
    // to 1.875.
    auto vary = [&](float v) { return v * (1.0f + r * rnd.range(-1.0f, 1.0f)); };

    // A direction inside the cone about the object's up axis, spread evenly over the cap.
    const Vec3 up = glm::normalize(t.up());
    // The cross product with Y shrinks to nothing when up is nearly vertical and could not be
    // normalized, so X stands in there.
    const Vec3 side = std::abs(up.y) < 0.99f ? glm::normalize(glm::cross(up, Vec3(0, 1, 0))) : Vec3(1, 0, 0);
    const Vec3 side2 = glm::cross(up, side);
    const float maxAngle = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // Area on a sphere's cap grows with 1 - cos, so drawing the cosine evenly, rather than the
    // angle, avoids crowding at the axis. A spread of 180 covers cosines from 1 to -1.
    const float cosA = 1.0f - rnd.value() * (1.0f - std::cos(maxAngle));
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const float phi = rnd.range(0.0f, 6.2831853f);
    const Vec3 dir = up * cosA + (side * std::cos(phi) + side2 * std::sin(phi)) * sinA;

    Particle p;
    p.position = t.position();
    if (emitRadius > 0) {
        // The offsets fill a cube of half-edge emitRadius along the world axes.
        const Vec3 offset{rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)};
        p.position += offset * emitRadius;
    }
    p.velocity = dir * std::max(0.0f, vary(startSpeed));
    // The floor keeps lifetime above zero, as currentSize() and currentAlpha() divide by it.
    p.lifetime = std::max(0.01f, vary(lifetime));
    p.size = std::max(0.0f, vary(startSize));
    p.rotation = rnd.range(0.0f, 360.0f);
    p.spin = rnd.range(-spin, spin);
    p.color = colors.empty() ? Color{} : colors[static_cast<size_t>(rnd.range(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 g{0, -9.81f * gravity, 0};
    // With drag 3 and dt 0.04, 0.88 of the velocity remains. The clamp makes a long step stop the
    // particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Expired particles go before emission, so their places under maxParticles are free in this
    // same step. New ones are first moved in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    constexpr double kSlack = 1e-6;  // frame steps like 0.04 are not exact in binary
    cycleTime_ += dt;
    emitCarry_ += static_cast<double>(std::max(0.0f, emissionRate)) * dt;
    // At rate 10 and dt 0.04 the carry goes 0.4, 0.8, 1.2: one spawn, 0.2 kept. The carry is spent
    // even at the cap, so no backlog pours out later.
    while (emitCarry_ >= 1.0 - kSlack) {
        emitCarry_ -= 1.0;
        if (static_cast<int>(particles_.size()) < maxParticles) spawn();
    }
    if (cycleTime_ >= duration - kSlack) {
        if (looping) {
            // Subtracting keeps the overshoot: 1.02 with duration 1 leaves 0.02. The minimum makes
            // time go down even for a zero duration. At most one cycle ends per step.
            cycleTime_ -= std::max(static_cast<double>(duration), 1e-3);
            burst(burstCount);
        } else {
            emitting_ = false;
        }
    }
}

float ParticleSystem::currentSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Linear from 1 to endSize: a puff of size 0.35 with endSize 2.2 is 0.56 at half life and 0.77
    // at the end.
    return p.size * (1.0f + (endSize - 1.0f) * t);
}

float ParticleSystem::currentAlpha(const Particle& p) const {
    if (!fadeOut) return 1.0f;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // At t = 0.8 the factor is 1 - 0.2 / 0.4 = 0.5.
    return t < 0.6f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.6f) / 0.4f);
}

}  // namespace velmora
