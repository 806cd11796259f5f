// Frame cost of the renderer on SDL's offscreen driver: a table-sized scene of props with
// shadows and contact shadows on a table top, particles and a HUD-sized UI list, on the game's
// 720 x 1280 screen at each quality level (High is the full look; compare the levels' times within
// one run), with each frame kept in a readable screen-sized copy (kept=1, as for a screenshot) or
// drawn straight into the window's buffer (kept=0, the window's usual path); menu=1 puts an opaque
// full-screen backdrop with a dialog over it, as the consent and the menus do. cpu_ms is the whole
// process's CPU time a frame, the software rasteriser's threads included (the time column counts
// the calling thread only): under load it moves far less than the wall time. Before and after a
// change, run the bench of both builds one after the other and compare the two columns' ratios.
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UIDrawList.h"

using namespace pz;

namespace {
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
} // namespace

static void BM_RenderFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = Window::Open("bench", 720, 1280, &error, true);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    window->PinScreenSize(720, 1280);
    const auto level = static_cast<RenderQuality::Level>(state.range(1));
    const bool kept = state.range(2) != 0;
    const bool menu = state.range(3) != 0;
    state.SetLabel(std::string(RenderQuality::Name(level)) + (kept ? " kept" : " direct") +
                   (menu ? " menu" : ""));
    Engine engine;
    SceneManager::RegisterBuilder("RenderBench", [](Scene) {});
    SceneManager::LoadScene("RenderBench");
    engine.Tick(1.0 / 60);

    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 3, -6});
    cam->GetTransform().SetEulerAngles({25, 0, 0});
    cam->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
    auto box = Mesh::Box({0.3f, 0.3f, 0.3f});
    auto sphere = Mesh::Sphere(0.15f);
    auto material = std::make_shared<Material>("Prop", Color{0.9f, 0.4f, 0.3f, 1});
    material->SetVectorArray(Material::kPaletteColors, {{1, 0.8f, 0.6f, 1}, {0.6f, 0.3f, 0.5f, 1}});
    const int props = static_cast<int>(state.range(0));
    for (int i = 0; i < props; ++i) {
        GameObject* go = GameObject::Create("Prop");
        go->GetTransform().SetPosition({(i % 10) * 0.4f - 2, 0.2f + (i / 10) * 0.35f, 0});
        go->AddComponent<MeshRenderer>(i % 2 ? box : sphere, material);
        go->AddComponent<ContactShadow>()->SetRadius(0.15f);
    }
    // The table top they stand on, which takes their contact shadows.
    GameObject* table = GameObject::Create("Table");
    table->GetTransform().SetPosition({0, 0, 0});
    table->AddComponent<MeshRenderer>(Mesh::Box({5.0f, 0.1f, 3.0f}), material);
    auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    sparks->Config().Looping = true;
    sparks->Config().RateOverTime = 200;
    sparks->Play();
    UIDrawList ui;
    for (int i = 0; i < 20; ++i) {
        UIDrawCommand rect;
        rect.rect = {10.0f + i * 25, 900, 22, 22};
        rect.cornerRadius = 6;
        rect.sprite = i % 2 ? "coin" : "";
        ui.commands.push_back(rect);
    }
    if (menu) {
        UIDrawCommand backdrop;
        backdrop.rect = {0, 0, 720, 1280};
        backdrop.color = {0.25f, 0.18f, 0.15f, 1};
        ui.commands.push_back(backdrop);
        UIDrawCommand dialog;
        dialog.rect = {53, 247, 613, 787};
        dialog.cornerRadius = 37;
        dialog.color = {0.95f, 0.9f, 0.8f, 1};
        ui.commands.push_back(dialog);
    }
    UIDrawCommand text;
    text.kind = UIDrawCommand::Kind::Text;
    text.rect = {0, 800, 540, 60};
    text.text = "Level 12  1 250 coins";
    ui.commands.push_back(text);

    RenderSystem render;
    render.SetQuality(level);
    render.SetKeepFrame(kept);
    render.SetUIProvider([&] { return &ui; });
    engine.AddSystem(&render);
    engine.Tick(1.0 / 60); // the programs and targets are made in the first frame
    window->SwapBuffers();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        engine.Tick(1.0 / 60);
        window->SwapBuffers();
    }
    state.counters["cpu_ms"] =
        (ProcessCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render.LastDrawCalls();
    engine.RemoveSystem(&render);
}
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{10, 100},
                   {static_cast<int>(RenderQuality::Level::High),
                    static_cast<int>(RenderQuality::Level::Medium),
                    static_cast<int>(RenderQuality::Level::Low)},
                   {1, 0},
                   {0, 1}})
    ->ArgNames({"props", "level", "kept", "menu"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
