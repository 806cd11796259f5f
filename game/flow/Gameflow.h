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
#include "game/runtime/Bootstrap.h"

namespace pz {

class CanvasGroup;
class ObjectiveDatabase;
class DailyRewardDatabase;
class CustomizationDatabase;

// The hub of the game: the boot sequence, the stack of screens (scenes loaded additively above
// the game scenes) and the action phase, one level attempt, whose static events nearly every
// other subsystem listens to. Main thread only. The static operations act on Instance().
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

    static bool LoadingDone() { return s_LoadingDone; }
    static void OnLoadingDone();

    static bool PushScreen(const std::string& id, CanvasGroup* hiddenCanvas);
    static bool ChangeScreen(const std::string& id, bool clearStack = false);
    static void PopScreen(bool revealPreviousMenu);
    static void PopAllScreens();
    static void CloseScene(Scene scene);
    static void ChangeExpectedFades(Scene scene, int delta);
    static Scene CurrentScene();
    // The topmost scene, and whether it is a screen (above the game scenes).
    bool GetCurrentScene(Scene& current) const;

    static void StartActionPhase(int level);
    static void SignalSuccess(int score, int param, bool handleFlow = true);
    static void SignalFailure(int score, int param, float delay = -1.0f);
    void EndActionPhase(int score, bool levelSuccess, bool showResults);
    void LoadResults(bool levelSuccess, bool showResults);
    // Waits delay game seconds, then ends the action phase; ends early when self is gone.
    static Routine TriggerEndOfActionPhase(Ref<Gameflow> self, float delay, bool won, int score);
    static void ExitGameplay();
    static void Interrupt();
    static void PauseGame();
    static void ResumeGame();
    static void ResetGame();
    static void ResetAndInit();
    static void LogStartAnalytics();
    static void LogEndAnalytics(bool success, int score);
    // Analytics parameters of the current level; no value past the known indices.
    virtual std::optional<std::string> GetStartParameter(int index) const;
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
