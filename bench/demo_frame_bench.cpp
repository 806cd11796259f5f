// One full headless frame of the Demo scene (physics, frame hooks, UI, routines; no drawing).
#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

namespace {

void BM_DemoHeadlessFrame(benchmark::State& state) {
    pz::Log::SetConsoleEnabled(false);
    pz::Engine engine;
    pz::PhysicsWorld physics;
    pz::UISystem ui;
    engine.AddSystem(&ui, pz::UISystem::Order);
    engine.AddSystem(&physics, 10);
    pz::content::RegisterAll();
    pz::SceneManager::LoadScene("Demo");
    for (int i = 0; i < 30; ++i) engine.Tick(1.0 / 60.0); // props in the air
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    engine.RemoveSystem(&physics);
    engine.RemoveSystem(&ui);
}
BENCHMARK(BM_DemoHeadlessFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
