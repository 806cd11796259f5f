#pragma once

#include "game/flow/EnvironmentTrigger.h"

namespace pz {

// An environment trigger that also fires "ActivateGame" when the first input activates the
// level, and "ActivateTableclothCamera" / "DeactivateTableclothCamera" at every table start-up
// of a table-cloth level or of any other.
class ExtendedEnvironmentTrigger final : public EnvironmentTrigger {
public:
    // The table-cloth controller's start-of-gameplay event (argument: a table-cloth level),
    // handed in once at start-up by the code that owns it; triggers started before do not hear it.
    static void BindTableclothEvent(pz::Event<bool>* startOfGameplay);
    // The level manager's activation event (it stands above the flow), bound the same way.
    static void BindActivateGameEvent(pz::Event<>* activateGame);

    void OnActivateGame();                      // fires "ActivateGame"
    void OnTableclothGameplay(bool tablecloth); // fires the camera trigger for that kind of level

protected:
    void OnFirstStart() override; // the base subscriptions, then activation and table cloth

private:
    static inline pz::Event<bool>* s_TableclothGameplay = nullptr;
    static inline pz::Event<>* s_ActivateGame = nullptr;
};

} // namespace pz
