// One headless frame of a level's flight area with N hoops or N barriers swinging along their
// paths, a pickup-sized trigger beside each, and eight balls falling through them, re-thrown
// every half second. N = 100 and 1000 go past the level rules' bound (the record is built here, not loaded).
// Arg 2 is 1 for the game's layers (fixtures never pair with the trigger layer) and 0 for the
// fixtures pairing with every trigger, as they did before: the ratio of the two is the saving.
// Arg 3 is 1 for the grid of fixed size and 0 for fixtures at a fixed spacing.
// The pairs counter is what the narrowphase looked at per physics step.
//
// Measured in one run (release, microseconds a frame, pairs a step), fixtures pairing with every
// trigger against fixtures that do not, hoops on the dense grid:
//   n      1            5            10           100            1000
//   before 5.5 (12)     18.8 (55)    64.7 (174)   11454 (11.5k)  1771726 (1085k)
//   after  4.2 (11)     7.6 (20)     13.1 (36)    144 (320)      6157 (2.3k)
// barriers on the dense grid: before 4.3, 7.9, 15.5, 477, 50788; after 3.0, 4.2, 6.2, 39, 552.
// At a fixed spacing the after figures per hoop are 3.2, 1.7, 1.9, 0.65 and 0.67 us (barriers
// 2.7, 0.9, 0.8, 0.21, 0.17): flat. On the dense grid the pairs stay linear (2.3 a hoop at 1000),
// and what remains above linear there is the broadphase visiting the overlapping boxes of
// fixtures before it filters them out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/modes/ModeContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/gameplay/Barrier.h"
#include "game/gameplay/CasketballHoop.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/player/PlaySession.h"

namespace {

constexpr int kBalls = 8;

// Position i of n on a square grid from x = 1.5, y = -1: filling a side of 2 m when dense (the
// more fixtures, the more each overlaps), else 0.8 m apart (each overlaps only its neighbours).
bool g_Dense = true;
pz::Vector3 GridPoint(int i, int n) {
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    const float step = g_Dense ? 2.0f / static_cast<float>(side) : 0.8f;
    return {1.5f + step * (0.5f + static_cast<float>(i % side)),
            -1.0f + step * (0.5f + static_cast<float>(i / side)), 0.0f};
}

void BM_FixturesFrame(benchmark::State& state) {
    const bool hoops = state.range(0) == 0;
    const int n = static_cast<int>(state.range(1));
    const bool separated = state.range(2) != 0;
    g_Dense = state.range(3) != 0;
    pz::Log::SetConsoleEnabled(false);
    pz::Engine engine;
    pz::PhysicsWorld physics;
    engine.AddSystem(&physics, 10);
    pz::content::RegisterModeContent();
    if (!pz::SceneManager::HasBuilder("FixturesBench"))
        pz::SceneManager::RegisterBuilder("FixturesBench", [](pz::Scene) {});
    pz::SceneManager::LoadScene("FixturesBench");

    pz::LevelSettings level;
    level.CatsketBallTarget = 0; // nets only score: the level is never won
    for (int i = 0; i < n; ++i) {
        const pz::Vector3 at = GridPoint(i, n);
        if (hoops) {
            pz::LevelSettings::StarSetup h;
            h.location = {at.x, at.y};
            h.movement = {0.3f, 0.0f};
            h.cycleDuration = 3.0f + 0.01f * static_cast<float>(i % 7);
            level.casketballHoops.push_back(h);
        } else {
            pz::LevelSettings::BarrierSetup b;
            b.location = at;
            b.dimensions = {0.3f, 0.1f, 0.6f};
            b.movement = {0.0f, 0.3f, 0.0f};
            b.cycleDuration = 3.0f + 0.01f * static_cast<float>(i % 7);
            level.barriers.push_back(b);
        }
    }
    pz::GameInstance::SetCurrentLevel(&level);
    pz::PlaySession::Current().Active = true;
    for (int i = 0; i < n; ++i) {
        pz::GameObject* go = pz::Resources::Instantiate(hoops ? "CasketballHoop" : "Barrier");
        go->GetTransform().SetPosition(GridPoint(i, n));
        if (hoops) {
            go->GetComponent<pz::CasketballHoop>()->SetId(i);
        } else {
            go->GetTransform().SetLocalScale(level.barriers[static_cast<size_t>(i)].dimensions);
            go->GetComponent<pz::Barrier>()->Set(i);
        }
    }
    // Both the hoop's scoring volume and the pickups stand on the trigger layer: one pickup-sized
    // trigger per fixture, on the grid too, as a level hangs stars and coins among its fixtures.
    for (int i = 0; i < n; ++i) {
        pz::GameObject* pickup = pz::GameObject::Create("Pickup");
        pickup->SetLayer(pz::Physics::IgnoreRaycastLayer);
        pickup->GetTransform().SetPosition(GridPoint(i, n) + pz::Vector3(0.1f, 0.2f, 0.0f));
        auto* trigger = pickup->AddComponent<pz::SphereCollider>();
        trigger->SetTrigger(true);
        trigger->SetRadius(0.15f);
    }
    if (!separated)
        pz::Physics::IgnoreLayerCollision(pz::PropLayers::Fixtures(), pz::Physics::IgnoreRaycastLayer, false);

    std::vector<pz::Rigidbody*> balls;
    for (int i = 0; i < kBalls; ++i) {
        pz::GameObject* ball = pz::GameObject::Create("Ball");
        ball->SetLayer(pz::PropLayers::Objects());
        ball->AddComponent<pz::SphereCollider>()->SetRadius(0.07f);
        auto* rb = ball->AddComponent<pz::Rigidbody>();
        rb->SetMass(0.25f);
        ball->AddComponent<pz::StatsAccumulator>();
        balls.push_back(rb);
    }
    auto throwBalls = [&] {
        for (int i = 0; i < kBalls; ++i) {
            const float f = static_cast<float>(i);
            balls[static_cast<size_t>(i)]->SetPosition({1.6f + 0.25f * f, 1.2f, 0.0f});
            balls[static_cast<size_t>(i)]->SetVelocity({0.1f * (f - 3.5f), 0.0f, 0.0f});
        }
    };
    throwBalls();
    for (int i = 0; i < 10; ++i)
        engine.Tick(1.0 / 60.0);

    int frame = 0;
    int64_t pairs = 0;
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        pairs += physics.PairsInLastStep();
        if (++frame % 30 == 0) {
            state.PauseTiming();
            throwBalls();
            state.ResumeTiming();
        }
    }
    state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(std::max(frame, 1));
    state.counters["nets"] = pz::PlaySession::Current().Nets;
    pz::PlaySession::Current().Nets = 0;
    pz::GameInstance::ResetForTests();
    engine.RemoveSystem(&physics);
}
BENCHMARK(BM_FixturesFrame)
    ->ArgNames({"barriers", "n", "separated", "dense"})
    ->ArgsProduct({{0, 1}, {1, 5, 10, 100, 1000}, {0, 1}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
