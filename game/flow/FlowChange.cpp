/*
 * Turns one button press, or a direct call to Set, into calls on Gameflow. OnChange gives the
 * feedback and passes the button's own settings to Set, which picks the move. Moves that start a
 * level first get the player's record through Player; starting the next level also needs
 * ResetAndRestart, a routine that spans the end of a frame.
 */
#include "game/flow/FlowChange.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/meta/HapticFeedbackManager.h"
#include "game/player/PlayerData.h"
#include "game/runtime/RoutineStarter.h"

namespace pz {
namespace {
// The type is used just for the error text; a null result tells the caller to skip the move.
const PlayerData* Player(FlowChange::Change type) {
    const PlayerData* player = PlayerData::Instance();
    if (!player)
        Log::Error("FlowChange " + std::to_string(static_cast<int>(type)) +
                   ": no player record, so there is no level to start.");
    return player;
}
} // namespace

void FlowChange::OnChange() {
    // Feedback comes first, since the move may close the screen that holds this button.
    HapticFeedbackManager::Feedback(HapticFeedbackManager::FeedbackType::LightImpact);
    m_SFX.Play("AudioSource");
    Set(Type, ID, m_HideCanvas.Get());
}

void FlowChange::Set(Change type, const std::string& ID, CanvasGroup* hideCanvas) {
    switch (type) {
    case Change::Push:
        Gameflow::PushScreen(ID, hideCanvas);
        break;
    case Change::Replace:
        Gameflow::ChangeScreen(ID, false);
        break;
    case Change::ReplaceAll:
        Gameflow::ChangeScreen(ID, true);
        break;
    case Change::Pop:
        Gameflow::PopScreen(true);
        break;
    case Change::PopAll:
        Gameflow::PopAllScreens();
        break;
    case Change::GameStart:
        // The record is checked before any screen is popped, so a missing one leaves the screens
        // as they are.
        if (const PlayerData* player = Player(type)) {
            Gameflow::PopAllScreens();
            Gameflow::StartActionPhase(player->Level);
        }
        break;
    case Change::ResumeGame:
        Gameflow::PopAllScreens();
        Gameflow::ResumeGame();
        break;
    case Change::StopGameNoResult:
        Gameflow::ExitGameplay();
        break;
    case Change::StartNextLevel:
        if (const PlayerData* player = Player(type))
            RoutineStarter::Launch(ResetAndRestart(player->Level));
        break;
    case Change::PauseAndPush:
        Gameflow::PauseGame();
        Gameflow::PushScreen(ID, hideCanvas);
        break;
    default:
        Log::Error("FlowChange: unknown change " + std::to_string(static_cast<int>(type)) + ".");
        break;
    }
}

Routine FlowChange::ResetAndRestart(int nextLevel) {
    Gameflow::ResetGame();
    // The reset and the start are kept apart by the end of the frame.
    co_await WaitForEndOfFrame();
    Gameflow::StartActionPhase(nextLevel);
}

} // namespace pz
