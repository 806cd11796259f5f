/*
 * Keeps the debug tools in step with the development overlay by polling it each frame. Update
 * compares the overlay's state with m_Open and calls Apply on a change, then lets PlaceClicker
 * keep the right-click aid in the topmost scene while open. The cheat panel and the chart are
 * found once, at first start.
 */
#include "game/debug/DebugTools.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/debugui/DebugOverlay.h"
#include "game/debug/CheatMenuEnabler.h"
#include "game/debug/FrameTimeChart.h"
#include "game/debug/VPNButtonClicker.h"
#include "game/screens/PauseScreen.h"

namespace pz {
namespace {
constexpr const char* kClickerName = "VPNButtonClicker";
} // namespace

void DebugTools::OnFirstStart() {
    m_Cheats = GetGameObject().GetComponentInChildren<CheatMenuEnabler>(true);
    m_Chart = GetGameObject().GetComponentInChildren<FrameTimeChart>(true);
    // m_Open already starts false, so Update alone would see no change; this call puts the chart
    // and the pause screen in the closed state.
    Apply(false);
}

void DebugTools::Update() {
    const DebugOverlay* overlay = DebugOverlay::Current();
    const bool open = overlay && overlay->IsOpen();
    if (open != m_Open)
        Apply(open);
    // Checked every frame, not just on a change, so a panel that switched itself off is shown
    // again while the overlay is open.
    if (CheatMenuEnabler* cheats = m_Cheats.Get(); cheats && cheats->IsEnabled() != open)
        cheats->SetEnabled(open); // the panel hides itself when it first starts
    if (open)
        PlaceClicker();
}

void DebugTools::OnDestroy() {
    // The pause screen's flag is static and would otherwise stay set after this component is gone.
    if (m_Open)
        PauseScreen::SetDevelopmentToolsOpen(false);
    if (VPNButtonClicker* clicker = m_Clicker.Get())
        Destroy(&clicker->GetGameObject());
}

void DebugTools::Apply(bool open) {
    m_Open = open;
    PauseScreen::SetDevelopmentToolsOpen(open); // the pause card's level selector
    if (FrameTimeChart* chart = m_Chart.Get())
        chart->SetEnabled(open);
    if (!open) {
        if (VPNButtonClicker* clicker = m_Clicker.Get())
            Destroy(&clicker->GetGameObject());
        m_Clicker = nullptr;
        m_ClickerScene = {};
    }
}

void DebugTools::PlaceClicker() {
    const int count = SceneManager::SceneCount();
    if (count == 0)
        return;
    const Scene top = SceneManager::GetSceneAt(count - 1);
    VPNButtonClicker* clicker = m_Clicker.Get();
    // A clicker destroyed along with its scene reads as null here, so a new one is made.
    if (clicker && top == m_ClickerScene)
        return;
    if (clicker)
        Destroy(&clicker->GetGameObject());
    m_ClickerScene = top;
    // The clicker acts only from the topmost scene, so it moves into each screen that opens and
    // leaves with it.
    const Scene active = SceneManager::GetActiveScene();
    // The new object is created in the active scene, so the top scene is made active just for the
    // creation.
    SceneManager::SetActiveScene(top);
    GameObject* object = GameObject::Create(kClickerName);
    SceneManager::SetActiveScene(active);
    m_Clicker = object->AddComponent<VPNButtonClicker>();
}

} // namespace pz
