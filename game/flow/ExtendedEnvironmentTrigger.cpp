/*
 * Translates two events owned elsewhere into named triggers of the base class. The pointers are
 * static and shared by all instances, so binding must come before an instance first starts.
 */
#include "game/flow/ExtendedEnvironmentTrigger.h"

namespace pz {

void ExtendedEnvironmentTrigger::BindTableclothEvent(pz::Event<bool>* startOfGameplay) {
    s_TableclothGameplay = startOfGameplay;
}

void ExtendedEnvironmentTrigger::BindActivateGameEvent(pz::Event<>* activateGame) {
    s_ActivateGame = activateGame;
}

void ExtendedEnvironmentTrigger::OnFirstStart() {
    EnvironmentTrigger::OnFirstStart();
    // An event that was not bound is skipped. Both subscriptions join the base class's set, so its
    // OnDestroy ends them too.
    if (s_ActivateGame)
        m_Subscriptions += s_ActivateGame->Subscribe([this] { OnActivateGame(); });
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
