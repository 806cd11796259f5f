/*
 * Draws a window on each overlay draw and turns its button presses into calls to Cheats. The
 * enabler is looked up once at first start, but its state is asked on every draw, so hiding the
 * panel takes effect at the next one.
 */
#include "game/debug/CheatPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/debugui/DebugOverlay.h"
#include "engine/debugui/DebugUI.h"
#include "game/debug/CheatMenuEnabler.h"
#include "game/debug/Cheats.h"
#include "game/flow/GameInstance.h"
#include "game/player/PlayerData.h"

namespace pz {

void CheatPanel::OnFirstStart() {
    m_Enabler = GetComponent<CheatMenuEnabler>();
    m_Level = GameInstance::Level();
    // The callback reaches the panel through a Ref and skips the draw when that yields null.
    m_Subscriptions += DebugOverlay::OnDraw.Subscribe([self = Ref<CheatPanel>(this)] {
        if (CheatPanel* panel = self.Get())
            panel->Draw();
    });
}

void CheatPanel::Draw() {
    const CheatMenuEnabler* enabler = m_Enabler.Get();
    if (!enabler || !enabler->IsEnabled())
        return;
    if (DebugUI::Begin("Cheats", {320, 10, 210, 230})) {
        if (const PlayerData* player = PlayerData::Instance())
            DebugUI::Text("level " + std::to_string(GameInstance::Level()) + ", " +
                          std::to_string(player->Currency) + " coins, " + std::to_string(player->Keys) +
                          " keys");
        if (DebugUI::Button("Win level"))
            Cheats::WinLevel();
        if (DebugUI::Button(("+" + std::to_string(kCoins) + " coins").c_str()))
            Cheats::AddCoins(kCoins);
        DebugUI::SameLine();
        if (DebugUI::Button("+1 key"))
            Cheats::AddKeys(1);
        DebugUI::Separator();
        DebugUI::InputInt("level", m_Level);
        // JumpToLevel refuses negative levels, so the typed number is held at 0 or above.
        if (m_Level < 0)
            m_Level = 0;
        if (DebugUI::Button("Jump to level"))
            Cheats::JumpToLevel(m_Level);
        DebugUI::Separator();
        if (DebugUI::Button("Reset save"))
            Cheats::ResetSave();
    }
    // Stands outside the Begin test, so the two calls stay paired whatever Begin returns.
    DebugUI::End();
}

} // namespace pz
