#pragma once

#include "engine/core/Event.h"

namespace pz {
class ScriptedInputSource;
}

namespace pz::app {

// Tells the run's input script what the game is doing, so that a script can play a whole session
// whatever its outcomes: "ready N" when raw level N is set up for an attempt (the player may
// touch), "won N" or "lost N" when the attempt ends. A script's `on ready 3` section plays at the
// next attempt at level 3, timed from it.
class ScriptCues {
public:
    // Raises the cues on `script` until destroyed; the script must outlive this object.
    explicit ScriptCues(ScriptedInputSource& script);
    ScriptCues(const ScriptCues&) = delete;
    ScriptCues& operator=(const ScriptCues&) = delete;

private:
    // The subscriptions are members: they end with this object, never calling it after.
    Subscription m_Ready, m_End;
};

} // namespace pz::app
