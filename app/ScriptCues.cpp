/*
 * Turns the start and end of an attempt into text cues on the input script, reading the raw level
 * number at the moment the event fires.
 */
#include "app/ScriptCues.h"

#include <string>

#include "engine/input/ScriptedInputSource.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz::app {

ScriptCues::ScriptCues(ScriptedInputSource& script) {
    // The lambdas keep this plain pointer.
    ScriptedInputSource* target = &script;
    m_Ready = Gameflow::OnActionPhaseReset.Subscribe(
        [target] { target->Cue("ready " + std::to_string(GameInstance::Level())); });
    m_End = Gameflow::OnActionPhaseEnd.Subscribe([target](bool levelSuccess) {
        target->Cue((levelSuccess ? "won " : "lost ") + std::to_string(GameInstance::Level()));
    });
}

} // namespace pz::app
