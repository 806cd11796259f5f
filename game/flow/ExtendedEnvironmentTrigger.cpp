#include "game/flow/ExtendedEnvironmentTrigger.h"

#include "game/gameplay/LevelManager.h"

namespace pz {

void ExtendedEnvironmentTrigger::BindTableclothEvent(pz::Event<bool>* startOfGameplay) {
    s_TableclothGameplay = startOfGameplay;
}

void ExtendedEnvironmentTrigger::OnFirstStart() {
    EnvironmentTrigger::OnFirstStart();
    m_Subscriptions += LevelManager::OnActivateGame.Subscribe([this] { OnActivateGame(); });
    if (s_TableclothGameplay)
        m_Subscriptions += s_TableclothGameplay->Subscribe([this](bool on) { OnTableclothGameplay(on); });
}

void ExtendedEnvironmentTrigger::OnActivateGame() {
    TriggerAll(std::string("ActivateGame"));
}

void ExtendedEnvironmentTrigger::OnTableclothGameplay(bool tablecloth) {
    TriggerAll(std::string(tablecloth ? "ActivateTableclothCamera" : "DeactivateTableclothCamera"));
}

} // namespace pz
