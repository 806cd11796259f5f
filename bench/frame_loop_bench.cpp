// What a frame costs when the scene holds objects that have nothing to do this frame: a small
// working scene (a camera, a light, 20 props whose components run every frame and physics step),
// then the same scene beside 2,000 inactive objects, or beside 2,000 active objects whose
// components need no per-frame call. The frame loop should cost about the same in all three;
// the drawn variant checks the same for the renderer (SDL's offscreen driver).
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

// Stands for a gameplay component: it works every frame and every physics step.
class Spinner : public pz::Component {
public:
    float m_Angle = 0;

protected:
    void Update() override {
        m_Angle += 1.0f;
        GetTransform().SetEulerAngles({0, m_Angle, 0});
    }
    void FixedUpdate() override { m_Angle += 0.5f; }
};

// Stands for data and reactions only (a pickup's settings, an event listener): no per-frame work.
class Marker : public pz::Component {
public:
    int m_Value = 0;

protected:
    void OnEnable() override { ++m_Value; }
};

enum Extra { kNone = 0, kInactive = 1, kActiveIdle = 2 };

struct Stage {
    std::shared_ptr<pz::Mesh> mesh = pz::Mesh::Box({0.3f, 0.3f, 0.3f});
    std::shared_ptr<pz::Material> material =
        std::make_shared<pz::Material>("Prop", pz::Color{0.9f, 0.4f, 0.3f, 1});

    void Build(int extra, int count) {
        if (!pz::SceneManager::HasBuilder("FrameLoopBench"))
            pz::SceneManager::RegisterBuilder("FrameLoopBench", [](pz::Scene) {});
        pz::SceneManager::LoadScene("FrameLoopBench");
        pz::GameObject* cam = pz::GameObject::Create("Camera");
        cam->SetTag(pz::Camera::kMainCameraTag);
        cam->GetTransform().SetPosition({0, 3, -6});
        cam->GetTransform().SetEulerAngles({25, 0, 0});
        cam->AddComponent<pz::Camera>();
        pz::GameObject::Create("Sun")->AddComponent<pz::Light>()->GetTransform().SetEulerAngles({50, -30, 0});
        for (int i = 0; i < 20; ++i) {
            pz::GameObject* go = pz::GameObject::Create("Prop");
            go->GetTransform().SetPosition({static_cast<float>(i % 10) * 0.4f - 2, 0.2f, 0});
            go->AddComponent<pz::MeshRenderer>(mesh, material);
            go->AddComponent<Spinner>();
        }
        pz::GameObject* shelf = pz::GameObject::Create("Shelf");
        for (int i = 0; i < count; ++i) {
            pz::GameObject* go = pz::GameObject::Create("Stored" + std::to_string(i), &shelf->GetTransform());
            go->GetTransform().SetPosition({static_cast<float>(i % 40) * 0.1f, 1, 0});
            go->AddComponent<Marker>();
            if (extra == kInactive) {
                // A pooled prop: drawn and working when in play, switched off while stored.
                go->AddComponent<pz::MeshRenderer>(mesh, material);
                go->AddComponent<Spinner>();
                go->SetActive(false);
            }
        }
    }
};

void BM_FrameLoop(benchmark::State& state) {
    pz::Log::SetConsoleEnabled(false);
    pz::Engine engine;
    Stage stage;
    const int extra = static_cast<int>(state.range(0));
    stage.Build(extra, extra == kNone ? 0 : 2000);
    for (int i = 0; i < 3; ++i)
        engine.Tick(1.0 / 60.0);
    for (auto _ : state)
        engine.Tick(1.0 / 60.0);
}
BENCHMARK(BM_FrameLoop)
    ->ArgName("none0_inactive1_idle2")
    ->Arg(kNone)
    ->Arg(kInactive)
    ->Arg(kActiveIdle)
    ->Unit(benchmark::kMicrosecond);

void BM_DrawnFrame(benchmark::State& state) {
    pz::Log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = pz::Window::Open("bench", 540, 960, &error, true);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    pz::Engine engine;
    Stage stage;
    const int extra = static_cast<int>(state.range(0));
    stage.Build(extra, extra == kNone ? 0 : 2000);
    pz::RenderSystem render;
    engine.AddSystem(&render, 100);
    for (int i = 0; i < 3; ++i)
        engine.Tick(1.0 / 60.0);
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
        window->SwapBuffers();
    }
    state.counters["draw_calls"] = render.LastDrawCalls();
    engine.RemoveSystem(&render);
}
BENCHMARK(BM_DrawnFrame)
    ->ArgName("none0_inactive1_idle2")
    ->Arg(kNone)
    ->Arg(kInactive)
    ->Arg(kActiveIdle)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
