// Particle systems: bursts emit exactly what is asked (within the cap), particles live their
// lifetime in scaled time and no longer, emission follows its rate and cycle, runs repeat with
// the same seed, and an inactive system holds and costs nothing.
#include <gtest/gtest.h>

#include "render_test_support.h"

using namespace velmora;

namespace {

// A system with no randomness in lifetime, speed or size, not playing by itself.
ParticleSystem& quietSystem(Engine& e, const char* name = "Particles") {
    SceneObject& o = e.world().createObject(name);
    auto* ps = o.addComponent<ParticleSystem>();
    ps->stop();
    ps->randomness = 0;
    ps->emissionRate = 0;
    ps->lifetime = 0.5f;
    return *ps;
}

}  // namespace

TEST(Particles, BurstEmitsTheCountUpToTheCap) {
    test::RenderFixture f;
    ParticleSystem& ps = quietSystem(f.e());
    ps.maxParticles = 40;
    ps.burst(30);
    EXPECT_EQ(ps.particles().size(), 30u);
    ps.burst(30);
    EXPECT_EQ(ps.particles().size(), 40u);
    ps.clear();
    EXPECT_FALSE(ps.isAlive());
}

TEST(Particles, LiveTheirLifetimeInScaledTime) {
    test::RenderFixture f;
    ParticleSystem& ps = quietSystem(f.e());
    ps.startSpeed = 0;
    ps.gravity = 1;
    const float startY = ps.object().transform().position().y;
    ps.burst(10);
    for (int i = 0; i < 4; ++i) f.e().frame(0.1);
    ASSERT_EQ(ps.particles().size(), 10u);
    EXPECT_LT(ps.particles()[0].position.y, startY);  // falling
    EXPECT_LT(ps.currentAlpha(ps.particles()[0]), 1.0f);  // fading in its last part

    // Frozen time freezes them.
    f.e().time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) f.e().frame(0.1);
    EXPECT_EQ(ps.particles().size(), 10u);
    EXPECT_NEAR(ps.particles()[0].age, 0.4f, 1e-5f);

    f.e().time().setTimeScale(1);
    f.e().frame(0.1);
    f.e().frame(0.1);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isAlive());
}

TEST(Particles, EmitAtTheirRateForOneCycleOrLoop) {
    test::RenderFixture f;
    ParticleSystem& once = quietSystem(f.e(), "Once");
    ParticleSystem& loop = quietSystem(f.e(), "Loop");
    for (ParticleSystem* ps : {&once, &loop}) {
        ps->lifetime = 100;
        ps->emissionRate = 10;
        ps->duration = 1;
        ps->burstCount = 5;
    }
    loop.looping = true;
    once.play();
    loop.play();
    EXPECT_EQ(once.particles().size(), 5u);  // the burst that opens a cycle
    for (int i = 0; i < 50; ++i) f.e().frame(0.04);  // 2 s
    EXPECT_EQ(once.particles().size(), 5u + 10u);
    EXPECT_FALSE(once.isEmitting());
    EXPECT_EQ(loop.particles().size(), 2 * (5u + 10u) + 5u);  // two cycles and the third's burst
    EXPECT_TRUE(loop.isEmitting());
}

TEST(Particles, RepeatExactlyWithTheSameSeed) {
    auto run = [](uint64_t seed) {
        test::RenderFixture f(seed);
        SceneObject& o = f.e().world().createObject("Confetti");
        auto* ps = o.addComponent<ParticleSystem>();
        ps->applyPreset(ParticlePreset::Confetti);
        ps->play();
        for (int i = 0; i < 30; ++i) f.e().frame(1.0 / 60.0);
        std::vector<float> out;
        for (const Particle& p : ps->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation, p.color.r});
        return out;
    };
    const auto a = run(42), b = run(42), c = run(43);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Particles, AnInactiveSystemHoldsAndCostsNothing) {
    test::RenderFixture f;
    ParticleSystem& ps = quietSystem(f.e());
    ps.burst(10);
    ASSERT_EQ(f.world().particleSystems().size(), 1u);
    ps.object().setActive(false);
    EXPECT_TRUE(f.world().particleSystems().empty());
    EXPECT_TRUE(ps.particles().empty());

    // Coming back plays again when it plays on enable (the presets' way of being triggered).
    ps.applyPreset(ParticlePreset::Puff);
    ps.object().setActive(true);
    EXPECT_EQ(f.world().particleSystems().size(), 1u);
    EXPECT_EQ(ps.particles().size(), static_cast<size_t>(ps.burstCount));
}
