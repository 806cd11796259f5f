// One full headless frame of a level table with its props in flight: the room, the table-top
// detector, eight props thrown off the table, the paw sweeping every physics step, the props'
// trick checks and flight recorders, and the prop spawner.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "content/props/PropContent.h"
#include "content/rooms/RoomContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/gameplay/Fracture.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PhysicsCollider.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/player/PlaySession.h"

namespace {

// Sweeps the paw back and forth across the back of the table, as a finger would.
class PawSweeper : public pz::Component {
public:
    pz::Ref<pz::PhysicsCollider> m_Paw;
    int m_Step = 0;

protected:
    void FixedUpdate() override {
        const float x = -1.0f + 0.02f * static_cast<float>(m_Step++ % 100);
        const pz::Vector3 reached = m_Paw->MoveTo({x, 0.1f, -0.5f}, 100.0f);
        m_Paw->GetGameObject().GetComponent<pz::Rigidbody>()->SetPosition(reached);
    }
};

struct Table {
    std::vector<pz::GameObject*> props;

    // Puts every prop back on the table top and throws it off the +x edge with some spin.
    void Throw() {
        for (size_t i = 0; i < props.size(); ++i) {
            const float f = static_cast<float>(i);
            auto* rb = props[i]->GetComponent<pz::Rigidbody>();
            rb->SetPosition({0.6f + 0.05f * f, 0.05f, -0.6f + 0.17f * f});
            rb->SetRotation(pz::Quaternion(1, 0, 0, 0));
            rb->SetVelocity({3.0f + 0.2f * f, 2.5f + 0.1f * f, 0.2f * (f - 3.5f)});
            rb->SetAngularVelocity({0.5f * f, 1.0f, 6.0f - f});
        }
    }
};

void BM_PropTableFrame(benchmark::State& state) {
    pz::Log::SetConsoleEnabled(false);
    pz::Engine engine;
    pz::PhysicsWorld physics;
    engine.AddSystem(&physics, 10);
    pz::content::RegisterPropContent();
    if (!pz::SceneManager::HasBuilder("PropBench"))
        pz::SceneManager::RegisterBuilder("PropBench", [](pz::Scene) {});
    pz::SceneManager::LoadScene("PropBench");

    pz::LevelSettings level;
    level.props = pz::content::PropTemplateNames();
    level.loopProps = true;
    pz::GameInstance::SetCurrentLevel(&level);
    pz::PlaySession::Current().Active = true;
    using E = pz::ScoreFeedback::Event;
    pz::GameObject::Create("Score")->AddComponent<pz::ScoreFeedback>()->m_Entries = {
        {E::Jab, "Jab", 0},
        {E::Teetering, "Teeter", 180},
        {E::Overhang, "Overhang", 0},
        {E::Ceiling, "Ceiling", 0},
        {E::Boomerang, "Back", 0}};

    pz::Resources::Instantiate(pz::content::RoomTemplateName("Kitchen"));
    pz::GameObject* top = pz::GameObject::Create("Table");
    pz::PropLayers::MarkTable(*top);
    top->GetTransform().SetPosition({0, -0.05f, 0});
    top->AddComponent<pz::BoxCollider>()->SetSize({2.4f, 0.1f, 1.6f});
    pz::content::CreateDetectionZone()->GetComponent<pz::ObjectDetector>()->Activate();

    pz::GameObject* spawnerObject = pz::GameObject::Create("PropSpawner");
    auto* spawner = spawnerObject->AddComponent<pz::PropRespawner>();
    pz::content::ConfigurePropRespawner(*spawner);
    spawner->SpawnerTransform = &spawnerObject->GetTransform();
    spawner->m_RespawnTime = 1e9f; // its per-frame check runs, but the thrown props are never replaced

    pz::GameObject* paw = pz::GameObject::Create("Paw");
    paw->GetTransform().SetPosition({-1.0f, 0.1f, -0.5f});
    paw->AddComponent<pz::Rigidbody>()->SetKinematic(true);
    auto* box = paw->AddComponent<pz::BoxCollider>();
    box->SetSize({0.12f, 0.12f, 0.12f});
    box->SetTrigger(true);
    paw->AddComponent<PawSweeper>()->m_Paw = paw->AddComponent<pz::PhysicsCollider>();

    Table table;
    for (const auto& name : pz::content::PropTemplateNames())
        table.props.push_back(pz::Resources::Instantiate(name));
    table.Throw();
    for (int i = 0; i < 10; ++i)
        engine.Tick(1.0 / 60.0);

    int frame = 0;
    int64_t inFlight = 0;
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        inFlight += pz::ObjectDetector::InFlight();
        // Half a second of flight, then the props are thrown again.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            table.Throw();
            state.ResumeTiming();
        }
    }
    // Share of the measured frames with props in flight: the load the figure stands for.
    state.counters["in_flight"] = static_cast<double>(inFlight) / static_cast<double>(std::max(frame, 1));
    pz::GameInstance::ResetForTests();
    engine.RemoveSystem(&physics);
}
BENCHMARK(BM_PropTableFrame)->Unit(benchmark::kMicrosecond);

// One frame of a table whose props stand at rest on it, as between two shots: arg 0 lets them
// sleep (the frame the game sees), arg 1 wakes them every frame, so each body's overhang is
// checked again as it was before sleeping bodies kept their answer. The ratio of the two is the
// saving. Measured in one run each (release, medians of three): before sleeping bodies kept their
// answer, arg 0 took 16.9 us against 22.2 us for BM_PropTableFrame (0.76 of it); after, 1.34 us
// against 22.6 us (0.06): a frame of resting props is about 12 times cheaper. The overhang check
// as one closest-hit ray on the table's layer (no collider list, bounds only once the body stands
// on the table), against two sorted ray casts over every layer: arg 1 went from 32.2 us to 29.4 us
// of CPU (0.91, medians of three runs each, interleaved), arg 0 and BM_PropTableFrame unchanged.
void BM_RestingPropsFrame(benchmark::State& state) {
    const bool keepAwake = state.range(0) != 0;
    pz::Log::SetConsoleEnabled(false);
    pz::Engine engine;
    pz::PhysicsWorld physics;
    engine.AddSystem(&physics, 10);
    pz::content::RegisterPropContent();
    if (!pz::SceneManager::HasBuilder("PropBench"))
        pz::SceneManager::RegisterBuilder("PropBench", [](pz::Scene) {});
    pz::SceneManager::LoadScene("PropBench");
    pz::LevelSettings level;
    pz::GameInstance::SetCurrentLevel(&level);
    pz::PlaySession::Current().Active = true;
    pz::GameObject::Create("Score")->AddComponent<pz::ScoreFeedback>();
    pz::Resources::Instantiate(pz::content::RoomTemplateName("Kitchen"));
    pz::GameObject* top = pz::GameObject::Create("Table");
    pz::PropLayers::MarkTable(*top);
    top->GetTransform().SetPosition({0, -0.05f, 0});
    top->AddComponent<pz::BoxCollider>()->SetSize({2.4f, 0.1f, 1.6f});

    // Every prop stands on its own spot of the table top, well away from the edges.
    std::vector<pz::Rigidbody*> bodies;
    const std::vector<std::string>& names = pz::content::PropTemplateNames();
    for (size_t i = 0; i < names.size(); ++i) {
        pz::GameObject* prop = pz::Resources::Instantiate(names[i]);
        const float f = static_cast<float>(i);
        if (auto* rb = prop->GetComponent<pz::Rigidbody>()) {
            rb->SetPosition(
                {-0.8f + 0.4f * static_cast<float>(i % 5), 0.02f, -0.5f + 0.5f * std::floor(f / 5.0f)});
            bodies.push_back(rb);
        }
    }
    // Five seconds to settle and fall asleep.
    for (int i = 0; i < 300; ++i)
        engine.Tick(1.0 / 60.0);
    int64_t asleep = 0, frames = 0;
    for (auto _ : state) {
        if (keepAwake)
            for (pz::Rigidbody* rb : bodies)
                rb->WakeUp();
        engine.Tick(1.0 / 60.0);
        for (const pz::Rigidbody* rb : bodies)
            asleep += rb->IsSleeping() ? 1 : 0;
        ++frames;
    }
    state.counters["asleep"] =
        static_cast<double>(asleep) /
        static_cast<double>(std::max<int64_t>(frames, 1) * std::max<size_t>(bodies.size(), 1));
    pz::GameInstance::ResetForTests();
    engine.RemoveSystem(&physics);
}
BENCHMARK(BM_RestingPropsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of a table where every breakable prop has just broken: the pieces burst, fall on the
// table top and the floor, and settle (a second and a half), then fresh props break again. The
// pieces' convex hull colliders dominate the step: their support searches run for every contact.
void BM_BrokenPropsFrame(benchmark::State& state) {
    pz::Log::SetConsoleEnabled(false);
    pz::Engine engine;
    pz::PhysicsWorld physics;
    engine.AddSystem(&physics, 10);
    pz::content::RegisterPropContent();
    if (!pz::SceneManager::HasBuilder("PropBench"))
        pz::SceneManager::RegisterBuilder("PropBench", [](pz::Scene) {});
    pz::SceneManager::LoadScene("PropBench");
    pz::LevelSettings level;
    pz::GameInstance::SetCurrentLevel(&level);
    pz::PlaySession::Current().Active = true;
    pz::GameObject::Create("Score")->AddComponent<pz::ScoreFeedback>();
    pz::Resources::Instantiate(pz::content::RoomTemplateName("Kitchen"));
    pz::GameObject* top = pz::GameObject::Create("Table");
    pz::PropLayers::MarkTable(*top);
    top->GetTransform().SetPosition({0, -0.05f, 0});
    top->AddComponent<pz::BoxCollider>()->SetSize({2.4f, 0.1f, 1.6f});

    std::vector<pz::GameObject*> props;
    int64_t pieces = 0;
    const auto breakAll = [&] {
        for (pz::GameObject* prop : props)
            pz::Destroy(prop);
        props.clear();
        engine.Tick(1.0 / 60.0);
        const std::vector<std::string>& names = pz::content::BreakablePropNames();
        for (size_t i = 0; i < names.size(); ++i) {
            pz::GameObject* prop = pz::Resources::Instantiate(names[i]);
            if (auto* rb = prop->GetComponent<pz::Rigidbody>())
                rb->SetPosition({-0.9f + 0.45f * static_cast<float>(i % 5), 0.3f,
                                 -0.4f + 0.4f * static_cast<float>(i / 5)});
            props.push_back(prop);
        }
        engine.Tick(1.0 / 60.0);
        for (pz::GameObject* prop : props)
            if (auto* fracture = prop->GetComponent<pz::Fracture>())
                fracture->FractureProp();
        engine.Tick(1.0 / 60.0);
        for (pz::GameObject* prop : props)
            pieces += static_cast<int64_t>(prop->GetComponentsInChildren<pz::ConvexHullCollider>().size());
    };
    breakAll();
    int frame = 0, rounds = 1;
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        if (++frame % 90 == 0) {
            state.PauseTiming();
            breakAll();
            ++rounds;
            state.ResumeTiming();
        }
    }
    state.counters["pieces"] = static_cast<double>(pieces) / static_cast<double>(rounds);
    for (pz::GameObject* prop : props)
        pz::Destroy(prop);
    engine.Tick(1.0 / 60.0);
    pz::GameInstance::ResetForTests();
    engine.RemoveSystem(&physics);
}
BENCHMARK(BM_BrokenPropsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
