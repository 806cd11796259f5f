#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace pz {

class GameObject;
class Text;

// The pause screen: the game is paused (Gameflow::PauseGame) exactly while it is open, whoever
// closes it: its resume button, the key that opened it, or the flow moving on. It holds the
// sound, music and vibration switches. Main thread.
class PauseScreen final : public Component {
public:
    static constexpr const char* SceneName = "Pause";

    // Editor values.
    Ref<GameObject> m_GDPRButton;
    Ref<Text> m_ResetSaveLabel; // the reset button's caption: it asks for the second tap

    // Pauses and opens the pause screen over the HUD, while a level is being played: refused
    // (with a log line) before the first input, once the attempt is ending, or when already
    // paused. True when the game is now paused by it.
    static bool Pause(const char* reason);
    // Closes the pause screen, which resumes the game. False when it is not open.
    static bool Resume();
    // Escape or P: pause while playing, resume while paused.
    static void TogglePause();
    static bool IsPaused() { return s_Paused; }

    // Bound to buttons.
    void OnClickResume();
    void OnClickGDPR();
    // The reset button: a first tap only asks for a second, which starts over (OnResetSave). A
    // player's whole progress is never lost to one stray tap.
    void OnClickResetSave();
    bool ResetSaveArmed() const { return m_ResetSaveArmed; }
    // Starts over from a fresh player record (the first-time experience replays when enabled).
    void OnResetSave();

    static void ResetForTests() { s_Paused = false; }

protected:
    void OnFirstStart() override; // the consent button only where a consent form is required
    void OnDestroy() override;    // a screen gone without closing still resumes the game

private:
    static void EndPause();

    static inline bool s_Paused = false;
    bool m_ResetSaveArmed = false;
    Subscription m_LeaveScene;
};

} // namespace pz
