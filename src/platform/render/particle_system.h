// A particle system: particles emitted from its object (in bursts or at a rate), moving under
// gravity and drag, changing size and fading over their lifetime, drawn as camera-facing quads.
// Simulated at FramePhase::Animation in scaled time, with engine.random(), so a run with the same
// seed repeats exactly. Presets give the confetti and the puff of the game.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace velmora {

enum class ParticlePreset { Custom, Confetti, Puff };
// Confetti: flat rectangles that spin and flutter. SoftDisc: round, with soft edges (puffs).
enum class ParticleShape { Square, SoftDisc };

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;       // seconds
    float lifetime = 1;  // seconds
    float size = 0.1f;   // world units at birth
    float rotation = 0;  // degrees about the view axis
    float spin = 0;      // degrees per second
    Color color;
};

class ParticleSystem : public Component {
public:
    // Not Custom: its values replace the parameters below when the component is created.
    ParticlePreset preset = ParticlePreset::Custom;
    bool playOnEnable = true;
    bool looping = false;
    float duration = 1.0f;      // seconds of emission per cycle
    float emissionRate = 10;    // particles per second while emitting
    int burstCount = 0;         // particles emitted at once at the start of each cycle
    int maxParticles = 300;
    float lifetime = 1.5f;      // seconds
    float startSpeed = 3;       // world units per second
    float startSize = 0.2f;     // world units
    float endSize = 1.0f;       // size at the end of life, as a factor of the start size
    float randomness = 0.25f;   // relative spread of lifetime, speed and size, 0..1
    float spreadAngle = 25;     // degrees around the object's up axis (180: every direction)
    float emitRadius = 0;       // world units around the object's position
    float gravity = 1;          // multiples of 9.81 m/s² downwards (negative rises)
    float drag = 0;             // share of speed lost per second
    float spin = 0;             // largest spin, degrees per second
    bool fadeOut = true;        // alpha falls over the last 40% of life
    std::vector<Color> colors{Color{}};  // each particle takes one at random
    ParticleShape shape = ParticleShape::SoftDisc;

    static void describe(TypeBuilder<ParticleSystem>& t);

    // Starts a cycle of emission (with its burst); particles already alive go on.
    void play();
    // Ends emission; particles alive live out their lifetime.
    void stop();
    // Emits `count` particles now (up to maxParticles alive), playing or not.
    void burst(int count);
    // Removes every particle.
    void clear();
    void applyPreset(ParticlePreset p);

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // The size and alpha factor of a particle now.
    float currentSize(const Particle& p) const;
    float currentAlpha(const Particle& p) const;

    // Advances by `dt` scaled seconds: moves and ages particles, drops expired ones, emits.
    void simulate(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderWorld;
    void spawn();
    int renderSlot_ = -1;
    bool emitting_ = false;
    // Double, so that many small frame steps add up to whole particles and whole cycles.
    double cycleTime_ = 0;
    double emitCarry_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace velmora
