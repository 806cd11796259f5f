/*
 * Runs particle systems for fixed spans of time and checks how many particles live, where they are
 * and how they move. The fixture makes a system on a fresh object, and each test then sets it up
 * and drives it, either through engine frames or by calling the system's own Simulate. Playing and
 * being alive are checked apart: a stopped system can still have particles in flight.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class ParticleSystemTest : public test::EngineFixture {
protected:
    ParticleSystem* Make(const Vector3& at = {0, 1, 0}) {
        GameObject* go = GameObject::Create("Sparks");
        go->GetTransform().SetPosition(at);
        return go->AddComponent<ParticleSystem>();
    }

    // Seeds the shared generator before the system exists, so everything drawn during the run
    // follows from the seed. The particles are copied out before the object is destroyed, and the
    // last Step lets that destruction finish before another run begins.
    std::vector<ParticleSystem::Particle> Run(uint32_t seed) {
        Random::InitState(seed);
        ParticleSystem* ps = Make();
        ps->Config().RateOverTime = 30;
        ps->Play();
        Step(20);
        auto out = ps->Particles();
        Destroy(&ps->GetGameObject());
        Step();
        return out;
    }
};
} // namespace

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto first = Run(7);
    auto second = Run(7);
    auto other = Run(8);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].velocity, second[i].velocity);
        EXPECT_EQ(first[i].age, second[i].age);
    }
    EXPECT_NE(first.front().position, other.front().position);
}

TEST_F(ParticleSystemTest, BurstPlaysOutAndStops) {
    ParticleSystem* ps = Make();
    ps->SetBurstCount(12);
    ps->SetLifetime(0.5f, 0.5f);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // The burst leaves within Play itself, before any frame has run.
    EXPECT_EQ(ps->Particles().size(), 12u);
    Simulate(0.4);
    EXPECT_EQ(ps->Particles().size(), 12u);
    // Past both the lifetime and the one-second cycle, everything is gone.
    Simulate(0.7);
    EXPECT_TRUE(ps->Particles().empty());
    EXPECT_FALSE(ps->IsPlaying());

    // Playing again emits a new burst at once, which gives Stop some live particles to leave
    // behind. Stop(true) removes them as well.
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive()); // stopping lets live particles finish
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingEmitsEveryCycleAndDisablingClears) {
    ParticleSystem* ps = Make();
    auto& c = ps->Config();
    c.Looping = true;
    c.Duration = 0.5f;
    c.BurstCount = 5;
    // Lifetimes far longer than the test mean that only the cap can limit the count: 5 at the
    // start, 10 after one cycle, then 12 where a third burst would make 15.
    c.LifetimeMin = c.LifetimeMax = 10;
    c.MaxParticles = 12;
    ps->Play();
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->Particles().size(), 10u);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->Particles().size(), 12u); // capped
    EXPECT_TRUE(ps->IsPlaying());
    ps->SetEnabled(false);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, MotionFollowsGravityAndShape) {
    ParticleSystem* ps = Make({0, 2, 0});
    ps->SetShape(ParticleSystem::Shape::Cone, 0.0f, 20.0f);
    ps->SetSpeed(2, 2);
    ps->SetGravity(0);
    ps->SetLifetime(5, 5);
    ps->Emit(50);
    for (const auto& p : ps->Particles()) {
        // Cone around the transform's forward (+z): within 20 degrees of it.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vector3(0, 0, 1)),
                  std::cos(20 * Math::Deg2Rad) - 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    }
    // Clears the first 50 particles, so that index 0 below is the one emitted next.
    ps->Stop(true);
    ps->SetSpeed(0, 0);
    ps->SetGravity(1);
    ps->SetShape(ParticleSystem::Shape::Sphere, 0.0f);
    ps->Emit(1);
    // Speed is updated before position, so the first step already moves the particle. The drop is
    // 9.81 * 0.0025 * 55 = 1.349, ending at y = 0.651; moving first would give a factor of 45 and
    // fail.
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.05f);
    // Semi-implicit Euler over 10 steps of 0.05 s: y drop = g * dt^2 * (1 + ... + 10).
    EXPECT_NEAR(ps->Particles()[0].position.y, 2.0f - 9.81f * 0.0025f * 55, 1e-4f);
    EXPECT_EQ(ps->Particles()[0].position.x, 0.0f);
}
