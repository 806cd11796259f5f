/*
 * Draws the cheat window on the debug overlay's draw event and turns its buttons into cheat calls.
 * OnFirstStart has to run first: it finds the enabler that gates drawing and makes the
 * subscription. Levels are one-based on screen and zero-based in the game.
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

int CheatPanel::PlayerLevelNumber(int rawLevel) {
    return rawLevel + 1;
}

int CheatPanel::RawLevel(int playerLevelNumber) {
    return playerLevelNumber - 1;
}

std::string CheatPanel::Summary() {
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        return "";
    return "LEVEL " + std::to_string(PlayerLevelNumber(GameInstance::Level())) + ", " +
           std::to_string(player->Currency) + " coins, " + std::to_string(player->Keys) + " keys";
}

void CheatPanel::OnFirstStart() {
    m_Enabler = GetComponent<CheatMenuEnabler>();
    // Set once as a starting value; the summary reads the current level on each draw, but this
    // field keeps what was typed.
    m_Level = PlayerLevelNumber(GameInstance::Level());
    // The callback holds a Ref and checks it, so a draw after the panel is gone does nothing.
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
        if (PlayerData::Instance())
            DebugUI::Text(Summary());
        if (DebugUI::Button("Win level"))
            Cheats::WinLevel();
        if (DebugUI::Button(("+" + std::to_string(kCoins) + " coins").c_str()))
            Cheats::AddCoins(kCoins);
        DebugUI::SameLine();
        if (DebugUI::Button("+1 key"))
            Cheats::AddKeys(1);
        DebugUI::Separator();
        DebugUI::InputInt("level", m_Level);
        // Corrected before the jump button is handled, so RawLevel never yields a negative level:
        // typing 0 jumps to raw level 0.
        if (m_Level < 1)
            m_Level = 1;
        if (DebugUI::Button("Jump to level"))
            Cheats::JumpToLevel(RawLevel(m_Level));
        DebugUI::Separator();
        if (DebugUI::Button("Reset save"))
            Cheats::ResetSave();
    }
    DebugUI::End();
}

} // namespace pz
