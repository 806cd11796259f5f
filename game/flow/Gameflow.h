#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Scene.h"
#include "game/player/PlaySession.h"
#include "game/runtime/Bootstrap.h"

namespace pz {

class CanvasGroup;
class ObjectiveDatabase;
class DailyRewardDatabase;
class CustomizationDatabase;

// The hub of the game: the boot sequence, the stack of screens (scenes loaded additively above
// the game scenes) and the action phase, one level attempt, whose static events nearly every
// other subsystem listens to. The attempt's own state (level, counters, score) is the play
// session's (PlaySession); the flow opens and ends it. Main thread only. The static operations
// act on Instance(), the one flow, set by Init from the boot systems.
class Gameflow : public QelBootstrap::BootstrapSystem {
public:
    static Gameflow* Instance() { return s_Instance; }

    // Raised on the main thread; listeners may open or close screens but must not destroy the flow.
    static Event<> OnActionPhaseStart;
    static Event<> OnActionPhaseReset;
    static Event<bool> OnActionPhaseEnd; // levelSuccess
    static Event<> OnActionPhaseSuccess;
    static Event<> OnActionPhaseFailure;
    static Event<> OnFirstTimeUserExperience;
    static Event<> OnPauseGame;
    static Event<> OnResumeGame;
    static Event<Scene> OnLeaveScene;
    // Raised by ShowLevelIntro for a level that is not the first-time one; the level intro
    // banner (a screen, above the flow) shows itself when it hears it.
    static Event<> OnShowLevelIntro;

    // Editor values.
    std::string m_BootScene = "Boot";
    std::string m_LoadingScreen = "Loading";
    std::string m_GameScene = "Game";
    std::string m_GameUIScene = "GameUI";
    std::string m_FrontEndScene = "FrontEnd";
    std::string m_ResultScreenScene = "ResultScreen";
    std::string m_FailureScreenScene = "ResultFail";
    bool m_UseFTUE = true;
    bool m_ResetSave = false;

    ~Gameflow() override;

    // Becomes Instance and launches the boot sequence through the routine starter.
    void Init() override;

    // The loading screen has finished; the boot sequence waits for it before adding "GameUI".
    static bool LoadingDone() { return s_LoadingDone; }
    static void OnLoadingDone();

    // The screen stack. Push loads screen id above the others and hides hiddenCanvas (the menu
    // under it) until the screen is popped; Change pops the top screen (or, with clearStack,
    // all) and pushes id in its place; Pop closes the top screen, showing the hidden menu again
    // when revealPreviousMenu; PopAll closes every screen. A screen with no builder is refused
    // with an error and nothing changes. A closing screen waits for the fade-outs it
    // expects (ChangeExpectedFades) before it unloads; CloseScene closes any one scene that way.
    static bool PushScreen(const std::string& id, CanvasGroup* hiddenCanvas);
    static bool ChangeScreen(const std::string& id, bool clearStack = false);
    static void PopScreen(bool revealPreviousMenu);
    static void PopAllScreens();
    static void CloseScene(Scene scene);
    static void ChangeExpectedFades(Scene scene, int delta);
    // The topmost loaded scene.
    static Scene CurrentScene();
    // The topmost scene, and whether it is a screen (above the game scenes).
    bool GetCurrentScene(Scene& current) const;

    // Opens an attempt: its outcome is undecided until the first success or failure signal.
    static void StartActionPhase(int level);
    // The attempt is won, with score coins: success event, then with handleFlow the win delay
    // and the end of the phase. Only the first signal of an attempt decides it; a later one is
    // logged and does nothing. Once the phase has ended, a screen may still turn the attempt
    // into a win without handleFlow (the failure screen's skip) and routes on itself. Returns
    // whether this call decided the outcome.
    static bool SignalSuccess(int score, bool handleFlow = true);
    // The attempt is lost, param giving why (0 the owner came home, -1 no props left): failure
    // event, then the lose delay (a negative delay: LoseDelay) and the end of the phase. Refused
    // as SignalSuccess is once the outcome is decided or the phase has ended.
    static bool SignalFailure(int score, int param, float delay = -1.0f);
    // The outcome of the current attempt has been signalled, or its phase has ended.
    static bool OutcomeDecided() { return PlaySession::Current().OutcomeDecided(); }
    void EndActionPhase(bool levelSuccess, bool showResults);
    void LoadResults(bool levelSuccess, bool showResults);
    // Waits delay game seconds, then ends the action phase; ends early when self is gone.
    static Routine TriggerEndOfActionPhase(Ref<Gameflow> self, float delay, bool won);
    // Leaves the attempt for the front end: the pending end is cancelled and the phase ends lost
    // with no result screen.
    static void ExitGameplay();
    // Cancels the pending end of the phase (the win or lose delay), if any.
    static void Interrupt();
    // Raise OnPauseGame, OnResumeGame and OnActionPhaseReset (the table built afresh), logged.
    static void PauseGame();
    static void ResumeGame();
    static void ResetGame();
    // A new player gets the first-time experience, anyone else the reset.
    static void ResetAndInit();
    // The level's progression start and its completion or failure with score, to analytics.
    static void LogStartAnalytics();
    static void LogEndAnalytics(bool success, int score);
    // Analytics parameters of the current level; no value past the known indices.
    virtual std::optional<std::string> GetStartParameter(int index) const;
    // Raises OnShowLevelIntro unless the level is the first-time one.
    static void ShowLevelIntro();

    // Inspection for tools and tests.
    int GameScenesCount() const { return m_GameScenesCount; }
    size_t HiddenMenuCount() const { return m_HiddenMenus.size(); }
    int ExpectedFades(Scene scene) const;
    bool HasPendingEnd() const { return static_cast<bool>(m_CurrentRoutine); }
    // The end-of-phase routine is waiting out the win or lose delay right now (the handle above
    // stays set after it has run).
    bool EndDelayRunning() const;
    ObjectiveDatabase* Objectives() const { return m_ObjectiveDatabase; }
    DailyRewardDatabase* DailyRewards() const { return m_DailyRewardDatabase; }
    CustomizationDatabase* Customization() const { return m_CustomizationDatabase; }
    // Forgets the instance and static flags (each test starts fresh).
    static void ResetForTests();

private:
    // The flow's routines run on the persistent routine starter, which can outlive the flow:
    // each holds a checked reference to it and ends when that reads as empty after a wait.
    static Routine BootSequence(Ref<Gameflow> self);
    static Routine FadeScreen(Ref<Gameflow> self, Scene scene);
    void LaunchFade(Scene scene);
    void LoadDatabases();

    // Whether a signal may decide the attempt's outcome now (the session's ending, which only
    // the flow moves: StartActionPhase, AcceptEnding, EndActionPhase); logs the one refused.
    static bool AcceptEnding(bool success, bool handleFlow);

    // Owned by the flow: the boot systems' Gameflow sets s_Instance in Init and clears it when
    // destroyed; the loading screen sets s_LoadingDone (OnLoadingDone) once "Game" has loaded.
    static Gameflow* s_Instance;
    static bool s_LoadingDone;

    RoutineHandle m_CurrentRoutine;
    std::map<int, int> m_ExpectedFades; // scene handle -> fade-outs still running
    int m_GameScenesCount = 0;
    ObjectiveDatabase* m_ObjectiveDatabase = nullptr;
    DailyRewardDatabase* m_DailyRewardDatabase = nullptr;
    CustomizationDatabase* m_CustomizationDatabase = nullptr;
    std::vector<Ref<CanvasGroup>> m_HiddenMenus; // entries may be empty
};

} // namespace pz
