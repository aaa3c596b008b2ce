// Particles and trails as the renderer simulates them, without a window.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/engine/core/core_test_support.h"

namespace {

using namespace Engine;

// Time passes only through the Simulate calls, so each test picks its own steps and can work out
// the births and deaths by hand.
class ParticleSystemTest : public EngineTest::SceneFixture {
public:
    // With no spread, particles leave straight along the emitter's forward axis. A rate of 0 gives
    // an emitter that is playing but only makes what Emit asks for.
    ParticleSystem* MakeEmitter(float rate) {
        GameObject* go = GameObject::Create("Emitter");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = rate;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 4.0f;
        ps->spreadAngle = 0.0f;
        ps->Play();
        return ps;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
    ParticleSystem* ps = MakeEmitter(10.0f);
    ps->startLifetime = 0.5f;
    // Half a second at 10 per second makes five births. Lives last 0.4 to 0.6 s here, so only the
    // first one may already be gone.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.05f);
    // Lifetimes vary by a fifth either way: after 0.5 s of births at 10/s, four or five are alive.
    EXPECT_GE(ps->particleCount(), 4);
    EXPECT_LE(ps->particleCount(), 5);
    ps->Stop();
    // One second is longer than the longest possible life of 0.6 s, so nobody can be left unless
    // births went on.
    for (int i = 0; i < 20; ++i) ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 0) << "stopped: the last ones live out their lives";
}

TEST_F(ParticleSystemTest, ParticlesLeaveForwardAtTheirStartSpeed) {
    ParticleSystem* ps = MakeEmitter(0.0f);
    // A quarter turn about y points forward along +x. The distance then shows in x, and any
    // movement in z would mean that the rotation was ignored.
    ps->transform()->SetEulerAngles({0, 90, 0});
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->Particles().front();
    // Speeds vary by a fifth either way.
    EXPECT_GT(p.position.x, 4.0f * 0.5f * 0.79f);
    // The nominal distance is 4 * 0.5 = 2, so a fifth either way is 1.6 to 2.4. The factors 0.79
    // and 1.21 leave a little room for rounding.
    EXPECT_LT(p.position.x, 4.0f * 0.5f * 1.21f);
    EXPECT_NEAR(p.position.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, PauseFreezesStopEndsBirthsClearEmpties) {
    ParticleSystem* ps = MakeEmitter(20.0f);
    for (int i = 0; i < 5; ++i) ps->Simulate(0.05f);
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Pause();
    const Vector3 where = ps->Particles().front().position;
    // Long enough for six births at 20 per second, so a pause that only stopped movement would
    // show in the count.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), alive);
    EXPECT_EQ(ps->Particles().front().position, where);
    EXPECT_FALSE(ps->isPlaying());
    // Plays again first, so that Stop is tested on a running emitter and not on one that is
    // already frozen.
    ps->Play();
    ps->Stop();
    // One birth would be due in this step. No particle is old enough to die yet, so a death cannot
    // hide it.
    ps->Simulate(0.05f);
    EXPECT_LE(ps->particleCount(), alive) << "no births once stopped";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, InactiveEmittersBirthNothingAndLowDetailBirthsFewer) {
    ParticleSystem* hidden = MakeEmitter(100.0f);
    hidden->gameObject()->SetActive(false);
    hidden->Simulate(0.1f);
    EXPECT_EQ(hidden->particleCount(), 0);
    ParticleSystem* full = MakeEmitter(100.0f);
    ParticleSystem* thin = MakeEmitter(100.0f);
    full->Simulate(0.1f);
    thin->Simulate(0.1f, 0.25f);
    EXPECT_EQ(full->particleCount(), 10);
    // A quarter of 10 births is 2.5, and only whole particles appear.
    EXPECT_EQ(thin->particleCount(), 2);
    EXPECT_GT(thin->Particles().front().size, full->Particles().front().size) << "fewer, larger particles";
}

TEST_F(ParticleSystemTest, TrailsTakePointsAsTheyMoveAndDropThemWhenOld) {
    GameObject* go = GameObject::Create("Wheel");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0, 0, 0.2f * static_cast<float>(i)});
        trail->Simulate(0.1f);
    }
    // Steps of 0.2 m with a point once half a metre is passed: at 0, 0.6, 1.2 and 1.8 m.
    EXPECT_EQ(trail->positionCount(), 4);
    // Ends new points but not ageing. The four points were laid about 0.3 s apart, so another 0.5
    // s takes the older two past their 1 s, and the 1 s after that removes the rest.
    trail->emitting = false;
    trail->Simulate(0.5f);
    EXPECT_LT(trail->positionCount(), 4) << "the oldest points are past their time";
    trail->Simulate(1.0f);
    EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
