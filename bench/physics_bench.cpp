// Steps the same world of props through our physics layer and through Bullet directly, and prints
// how much the layer costs on top of Bullet: props falling and piling up (awake), and the same
// pile once it has come to rest (settled: every body asleep, as most props are most of a level).
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeUtil.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 100; // two seconds: the props fall, land and pile up
constexpr float kBox = 0.3f, kRadius = 0.15f;
constexpr int kMaxSettleSteps = 500; // ten seconds of game time for the pile to fall asleep

// Where prop i starts: layers of 10 x 10, alternately boxes and balls.
btVector3 PropPosition(int i) {
    const int layer = i / 100, row = (i / 10) % 10, column = i % 10;
    return btVector3(-2.25f + column * 0.5f + (layer % 2) * 0.1f, 0.5f + layer * 0.5f, -2.25f + row * 0.5f);
}
bool IsBox(int i) {
    return i % 2 == 0;
}

// A game-like listener on every prop: contact reports are part of what the layer costs.
class ImpactCounter final : public pz::Component {
public:
    void OnCollisionEnter(const pz::Collision&) override { ++m_Impacts; }
    int m_Impacts = 0;
};

// The scene in our layer: a ground box and the props, each with a listener.
struct LayerScene {
    std::unique_ptr<pz::Engine> engine = std::make_unique<pz::Engine>();
    std::unique_ptr<pz::PhysicsWorld> world;
    std::vector<pz::Rigidbody*> bodies;

    explicit LayerScene(int props) {
        if (!pz::SceneManager::HasBuilder("Bench"))
            pz::SceneManager::RegisterBuilder("Bench", [](pz::Scene) {});
        pz::SceneManager::LoadScene("Bench");
        world = std::make_unique<pz::PhysicsWorld>();
        engine->AddSystem(world.get());
        pz::GameObject* ground = pz::GameObject::Create("Ground");
        ground->GetTransform().SetPosition(pz::Vector3(0, -0.5f, 0));
        ground->AddComponent<pz::BoxCollider>()->SetSize(pz::Vector3(20, 1, 20));
        for (int i = 0; i < props; ++i) {
            pz::GameObject* go = pz::GameObject::Create("Prop");
            const btVector3 p = PropPosition(i);
            go->GetTransform().SetPosition(pz::Vector3(p.x(), p.y(), p.z()));
            if (IsBox(i))
                go->AddComponent<pz::BoxCollider>()->SetSize(pz::Vector3(kBox));
            else
                go->AddComponent<pz::SphereCollider>()->SetRadius(kRadius);
            bodies.push_back(go->AddComponent<pz::Rigidbody>());
            go->AddComponent<ImpactCounter>();
        }
        world->SyncTransforms(); // builds the Bullet side outside the timed part
    }
    ~LayerScene() {
        world.reset();
        engine.reset();
    }
    void Step() { world->PhysicsStep(kStep); }
    bool Asleep() const {
        for (const pz::Rigidbody* rb : bodies)
            if (!rb->IsSleeping())
                return false;
        return true;
    }
    int PutToSleep() {
        int woken = 0;
        for (pz::Rigidbody* rb : bodies)
            if (!rb->IsSleeping()) {
                rb->Sleep();
                ++woken;
            }
        return woken;
    }
};

// The same scene built straight on Bullet with the settings the layer gives its bodies.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(10, 0.5f, 10)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BulletScene(int props) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Margins as the layer computes them, to the last bit, so both worlds simulate alike.
        groundShape.setMargin(pz::ShapeUtil::Margin(0.5f));
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground.setFriction(0.6f);
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        ground.forceActivationState(ISLAND_SLEEPING);
        for (int i = 0; i < props; ++i) {
            if (IsBox(i)) {
                auto* box = new btBoxShape(btVector3(kBox / 2, kBox / 2, kBox / 2));
                box->setMargin(pz::ShapeUtil::Margin(kBox / 2));
                shapes.emplace_back(box);
            } else {
                shapes.emplace_back(new btSphereShape(kRadius));
            }
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
            pz::ConfigureBody(info);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), PropPosition(i));
            info.m_friction = 0.6f;
            info.m_rollingFriction = pz::RollingFrictionOf(*shapes.back());
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BulletScene() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
    bool Asleep() const {
        for (const auto& b : bodies)
            if (b->getActivationState() != ISLAND_SLEEPING)
                return false;
        return true;
    }
    // As Rigidbody::Sleep does.
    int PutToSleep() {
        int woken = 0;
        for (auto& b : bodies)
            if (b->getActivationState() != ISLAND_SLEEPING) {
                b->setLinearVelocity(btVector3(0, 0, 0));
                b->setAngularVelocity(btVector3(0, 0, 0));
                b->setActivationState(ISLAND_SLEEPING);
                ++woken;
            }
        return woken;
    }
};

// Props dropped and piling up: every body awake for most of the run.
template <typename Scene> void BM_Awake(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(props);
        state.ResumeTiming();

        for (int s = 0; s < kSteps; ++s)
            scene->Step();

        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

// The pile after it has fallen asleep. Settling takes far longer than the timed part, so each
// size settles once, before the runs, and is kept; stepping a sleeping pile leaves it as it is.
template <typename Scene> std::map<int, std::unique_ptr<Scene>>& SettledScenes() {
    static std::map<int, std::unique_ptr<Scene>> settled;
    return settled;
}

template <typename Scene> void Settle(int props, const char* name) {
    auto scene = std::make_unique<Scene>(props);
    int steps = 0;
    for (; steps < kMaxSettleSteps && !scene->Asleep(); ++steps)
        scene->Step();
    // A big pile keeps a few bodies rocking for a long time, and one of them keeps its whole
    // island awake; what still moves after the settling time is put to sleep where it is.
    if (const int rocking = scene->PutToSleep())
        std::fprintf(stderr, "%s, %d props: %d still moving after %d steps, put to sleep\n", name, props,
                     rocking, steps);
    SettledScenes<Scene>()[props] = std::move(scene);
}

template <typename Scene> void BM_Settled(benchmark::State& state) {
    Scene& scene = *SettledScenes<Scene>().at(static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (int s = 0; s < kSteps; ++s)
            scene.Step();
    if (!scene.Asleep())
        state.SkipWithError("the settled pile woke up");
}

// Prints the usual table and keeps every round's time of each benchmark. CPU time: on a busy
// machine, waiting for a core is not the layer's cost.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                m_Times[r.run_name.function_name + "/" + r.run_name.args].push_back(r.GetAdjustedCPUTime());
    }
    std::map<std::string, std::vector<double>> m_Times;
};

} // namespace

int main(int argc, char** argv) {
    pz::PhysicsWorld settings; // installs the contact rules both worlds share
    benchmark::Initialize(&argc, argv);
    const int sizes[] = {20, 200, 2000};
    // Each layer scene brings its own engine and world; they stay current in the order made,
    // and the awake runs make and drop theirs on top.
    for (int props : sizes) {
        Settle<LayerScene>(props, "layer");
        Settle<BulletScene>(props, "bullet");
    }
    // Layer and Bullet runs alternate, so that load from elsewhere falls on both alike.
    for (int round = 0; round < 9; ++round)
        for (int props : sizes) {
            benchmark::RegisterBenchmark("Layer_Awake", BM_Awake<LayerScene>)
                ->Arg(props)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Bullet_Awake", BM_Awake<BulletScene>)
                ->Arg(props)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Layer_Settled", BM_Settled<LayerScene>)
                ->Arg(props)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("Bullet_Settled", BM_Settled<BulletScene>)
                ->Arg(props)
                ->Unit(benchmark::kMillisecond);
        }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Layer and Bullet rounds ran in pairs; other load falls on both of a pair alike, so the
    // median of the pairs' ratios is the figure, with the fastest rounds' ratio beside it.
    std::printf("\ncase      props   layer ms   bullet ms   fastest   median   (spread of the pairs)\n");
    for (const char* kind : {"Awake", "Settled"})
        for (int props : sizes) {
            const std::string arg = std::string("_") + kind + "/" + std::to_string(props);
            const auto layer = reporter.m_Times.find("Layer" + arg);
            const auto bullet = reporter.m_Times.find("Bullet" + arg);
            if (layer == reporter.m_Times.end() || bullet == reporter.m_Times.end())
                continue;
            const std::vector<double>& l = layer->second;
            const std::vector<double>& b = bullet->second;
            std::vector<double> ratios;
            for (size_t i = 0; i < std::min(l.size(), b.size()); ++i)
                ratios.push_back(l[i] / b[i]);
            if (ratios.empty())
                continue;
            std::sort(ratios.begin(), ratios.end());
            const double fastestLayer = *std::min_element(l.begin(), l.end());
            const double fastestBullet = *std::min_element(b.begin(), b.end());
            std::printf("%-8s  %5d   %8.3f   %9.3f   %7.3f   %6.3f   (%.3f to %.3f)\n", kind, props,
                        fastestLayer, fastestBullet, fastestLayer / fastestBullet, ratios[ratios.size() / 2],
                        ratios.front(), ratios.back());
        }
    benchmark::Shutdown();
    // Last made, first dropped.
    for (auto it = SettledScenes<LayerScene>().rbegin(); it != SettledScenes<LayerScene>().rend(); ++it)
        it->second.reset();
    SettledScenes<BulletScene>().clear();
    return 0;
}
