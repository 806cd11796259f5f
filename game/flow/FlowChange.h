#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class CanvasGroup;

// A button's move through the screens and the flow: push, replace or pop a screen, start,
// resume or leave the game, restart the next level. Set() is the same move for screens that
// decide in code. Main thread.
class FlowChange final : public Component {
public:
    enum class Change {
        Push = 0,
        Replace = 1,
        ReplaceAll = 2,
        Pop = 3,
        PopAll = 4,
        GameStart = 5,
        ResumeGame = 6,
        StopGameNoResult = 7,
        StartNextLevel = 8,
        PauseAndPush = 9,
    };

    std::string ID; // scene of the screen to open, for the moves that open one
    Change Type = Change::Push;
    AudioInstance m_SFX;           // played on press
    Ref<CanvasGroup> m_HideCanvas; // menu hidden under a pushed screen

    // Bound to the button: light haptic, the press sound, then Set(Type, ID, m_HideCanvas).
    void OnChange();
    // Performs one move. The moves that start a level read PlayerData's level and do nothing,
    // after an error, without a player record.
    static void Set(Change type, const std::string& ID = "", CanvasGroup* hideCanvas = nullptr);
    // Resets the table now and starts nextLevel at the end of this frame.
    static Routine ResetAndRestart(int nextLevel);
};

} // namespace pz
