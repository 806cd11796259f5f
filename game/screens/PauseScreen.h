#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace pz {

class GameObject;
class Text;

// The pause screen: the game is paused (Gameflow::PauseGame) exactly while it is open, whoever
// closes it: its resume button, the key that opened it, or the flow moving on. It holds the
// sound, music and vibration switches; the development rows (the level selector) show only
// while the debug tools are open. Main thread.
class PauseScreen final : public Component {
public:
    static constexpr const char* SceneName = "Pause";

    // Editor values.
    Ref<GameObject> m_GDPRButton;
    Ref<Text> m_ResetSaveLabel;                     // the reset button's caption: it asks for the second tap
    std::vector<Ref<GameObject>> m_DevelopmentRows; // hidden from players

    // Set by the debug tools while they are open: the development rows show.
    static void SetDevelopmentToolsOpen(bool open) { s_DevelopmentToolsOpen = open; }
    static bool DevelopmentToolsOpen() { return s_DevelopmentToolsOpen; }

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

    static void ResetForTests() {
        s_Paused = false;
        s_DevelopmentToolsOpen = false;
    }

protected:
    void OnFirstStart() override; // the consent button only where a consent form is required
    void OnDestroy() override;    // a screen gone without closing still resumes the game
    void Update() override;       // the development rows follow the debug tools

private:
    static void EndPause();

    // Owned by the pause screen: set while one is open (Pause), cleared when it resumes the game
    // (Resume, or its object destroyed without closing).
    static inline bool s_Paused = false;
    bool m_ResetSaveArmed = false;
    // The debug tools are open (their owner: SetDevelopmentToolsOpen); the rows follow it.
    static inline bool s_DevelopmentToolsOpen = false;
    Subscription m_LeaveScene;
};

} // namespace pz
