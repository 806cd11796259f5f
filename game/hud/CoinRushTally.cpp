/*
 * Mirrors the session's collected coins into a label on levels with a non-empty coinRush. A reset
 * unfreezes and shows the tally, Update keeps it current, and success or failure freezes it until
 * the next reset.
 */
#include "game/hud/CoinRushTally.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"

namespace pz {

namespace {
Ref<CoinRushTally> s_Tally;
} // namespace

Transform* CoinRushTally::FlightTarget() {
    // A hidden tally gives null too, so callers must handle having no target.
    CoinRushTally* tally = s_Tally.Get();
    return tally && tally->Shown() ? tally->m_Icon.Get() : nullptr;
}

void CoinRushTally::OnFirstStart() {
    s_Tally = this;
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] {
        const LevelSettings* level = GameInstance::CurrentLevel();
        m_Frozen = false;
        Show(level && !level->coinRush.empty());
        Refresh();
    });
    const auto freeze = [this] {
        // Refresh comes before the freeze, so coins collected since the last Update are still
        // counted.
        Refresh();
        m_Frozen = true;
    };
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe(freeze);
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe(freeze);
    Show(false);
}

void CoinRushTally::OnDestroy() {
    // Cleared only if it still points here, so a tally started later keeps its place.
    if (s_Tally.Get() == this)
        s_Tally = nullptr;
    m_Subscriptions.Clear();
}

void CoinRushTally::Update() {
    if (!m_Frozen)
        Refresh();
}

bool CoinRushTally::Shown() const {
    return m_Layout && m_Layout->ActiveSelf();
}

void CoinRushTally::Refresh() {
    if (m_CountLabel)
        m_CountLabel->SetText(std::to_string(PlaySession::Current().CollectedCoins));
}

void CoinRushTally::Show(bool visible) {
    if (m_Layout)
        m_Layout->SetActive(visible);
}

} // namespace pz
