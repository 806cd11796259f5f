// The UI's share of a frame: a HUD-sized tree (a scaled screen canvas, a safe-area panel, rows of
// panels with icons, labels and nested badges) stepped by the frame loop, headless and drawn.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

namespace {

pz::RectTransform& RectOf(pz::GameObject* go) {
    return static_cast<pz::RectTransform&>(go->GetTransform());
}

pz::GameObject* Element(const std::string& name, pz::GameObject* parent, pz::Vector2 anchorMin,
                        pz::Vector2 anchorMax, pz::Vector2 size) {
    pz::GameObject* go = pz::GameObject::CreateWith<pz::RectTransform>(name, &parent->GetTransform());
    RectOf(go).SetAnchors(anchorMin, anchorMax);
    RectOf(go).SetSizeDelta(size);
    return go;
}

// About 250 elements, five levels deep under the canvas.
void BuildHud() {
    pz::GameObject* canvas = pz::GameObject::CreateWith<pz::RectTransform>("HUD");
    auto* c = canvas->AddComponent<pz::Canvas>();
    c->SetReferenceResolution({1080, 1920});
    c->SetMatchWidthOrHeight(0.5f);
    pz::GameObject* safe = Element("SafeArea", canvas, {0, 0}, {1, 1}, {0, 0});
    for (int row = 0; row < 12; ++row) {
        pz::GameObject* panel =
            Element("Row" + std::to_string(row), safe, {0, row / 12.0f}, {1, (row + 1) / 12.0f}, {-40, -10});
        panel->AddComponent<pz::Image>()->SetCornerRadius(20);
        for (int col = 0; col < 4; ++col) {
            const float x = col / 4.0f;
            pz::GameObject* cell =
                Element("Cell" + std::to_string(col), panel, {x, 0}, {x + 0.25f, 1}, {-10, -10});
            cell->AddComponent<pz::Image>()->SetSprite("coin");
            pz::GameObject* label = Element("Label", cell, {0, 0}, {1, 0.5f}, {0, 0});
            label->AddComponent<pz::Text>()->SetText("LEFT: " + std::to_string(row * 4 + col));
            pz::GameObject* badge = Element("Badge", cell, {1, 1}, {1, 1}, {40, 40});
            badge->AddComponent<pz::Image>()->SetSprite("circle");
            Element("Count", badge, {0, 0}, {1, 1}, {0, 0})->AddComponent<pz::Text>()->SetText("3");
        }
    }
}

struct Rig {
    pz::Engine engine;
    pz::UISystem ui;
    Rig() {
        pz::Log::SetConsoleEnabled(false);
        pz::Screen::SetSize(720, 1280);
        engine.AddSystem(&ui, pz::UISystem::Order);
        BuildHud();
        for (int i = 0; i < 3; ++i)
            engine.Tick(1.0 / 60.0);
    }
    ~Rig() { engine.RemoveSystem(&ui); }
};

// A headless frame: nothing asks for the draw list.
void BM_UIHeadlessFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        rig.engine.Tick(1.0 / 60.0);
}
BENCHMARK(BM_UIHeadlessFrame)->Unit(benchmark::kMicrosecond);

// A drawn frame: the renderer asks for the draw list once.
void BM_UIDrawnFrame(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.engine.Tick(1.0 / 60.0);
        benchmark::DoNotOptimize(rig.ui.DrawList().commands.size());
    }
}
BENCHMARK(BM_UIDrawnFrame)->Unit(benchmark::kMicrosecond);

// A pointer sample over the HUD: the raycast that finds the control under it.
void BM_UIRaycast(benchmark::State& state) {
    Rig rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(pz::UI::Raycast({200, 700}));
}
BENCHMARK(BM_UIRaycast)->Unit(benchmark::kMicrosecond);

// The screen turns: every size below the canvas changes and the whole tree is laid out again.
void BM_UIRelayoutAfterResize(benchmark::State& state) {
    Rig rig;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        pz::Screen::SetSize(wide ? 1280 : 720, wide ? 720 : 1280);
        pz::UI::UpdateLayout();
    }
    pz::Screen::SetSize(720, 1280);
}
BENCHMARK(BM_UIRelayoutAfterResize)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
