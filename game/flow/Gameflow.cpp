/*
 * Drives the game through coroutines and a stack of scenes: a boot routine loads the save, the
 * game scenes and the databases, then opens the front end or raises the first-time event. Scenes
 * at index m_GameScenesCount and above are screens; pushing one records the menu it hides, and
 * closing one starts a fade routine that holds the unload while m_ExpectedFades has an entry for
 * it. An attempt goes from StartActionPhase through one accepted signal, a delay routine and
 * EndActionPhase to LoadResults, which swaps the top screen. The routines take a Ref to the flow
 * and test it again after waiting, since the flow may be destroyed meanwhile.
 */
#include "game/flow/Gameflow.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/meta/CustomizationDatabase.h"
#include "game/meta/DailyRewardDatabase.h"
#include "game/meta/ObjectiveDatabase.h"
#include "game/meta/PushNotification.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/publisher_sdk/QuorvanePromo.h"
#include "game/publisher_sdk/QuorvaneSDK.h"
#include "game/runtime/RoutineStarter.h"

namespace pz {

Gameflow* Gameflow::s_Instance = nullptr;
bool Gameflow::s_LoadingDone = false;

Event<> Gameflow::OnActionPhaseStart;
Event<> Gameflow::OnActionPhaseReset;
Event<bool> Gameflow::OnActionPhaseEnd;
Event<> Gameflow::OnActionPhaseSuccess;
Event<> Gameflow::OnActionPhaseFailure;
Event<> Gameflow::OnFirstTimeUserExperience;
Event<> Gameflow::OnPauseGame;
Event<> Gameflow::OnResumeGame;
Event<Scene> Gameflow::OnLeaveScene;
Event<> Gameflow::OnShowLevelIntro;

namespace {
// Static operations need the flow; without it they log and do nothing.
Gameflow* Flow(const char* operation) {
    Gameflow* flow = Gameflow::Instance();
    if (!flow)
        Log::Error(std::string("Gameflow.") + operation + ": the game flow is not initialised");
    return flow;
}
void WriteScreen(const char* action, const std::string& scene) {
    EventLog::Write("screen", {{"action", action}, {"scene", scene}});
}
// A screen that cannot be built would leave the menu under it hidden, or the flow with no screen
// at all: the request is refused before anything changes.
bool ScreenExists(const char* operation, const std::string& id) {
    if (SceneManager::HasBuilder(id))
        return true;
    Log::Error(std::string("Gameflow.") + operation + ": no screen named \"" + id +
               "\"; the screens stay as they are.");
    return false;
}
} // namespace

// The comparison matters when another flow has called Init since: destroying the older one then
// leaves the newer one registered.
Gameflow::~Gameflow() {
    if (s_Instance == this)
        s_Instance = nullptr;
}

void Gameflow::ResetForTests() {
    s_Instance = nullptr;
    s_LoadingDone = false;
}

// The instance is set before the launch because the boot routine ends in ChangeScreen, which finds
// the flow through Instance().
void Gameflow::Init() {
    s_Instance = this;
    RoutineStarter::Launch(BootSequence(this));
}

void Gameflow::OnLoadingDone() {
    s_LoadingDone = true;
}

Routine Gameflow::BootSequence(Ref<Gameflow> self) {
    GameSettings* settings = GameSettings::Instance();
    if (settings && settings->PushNotifications.Enabled) {
        std::vector<std::string> ids;
        for (const auto& entry : settings->PushNotifications.Entries)
            ids.push_back(entry.id);
        PushNotification::Initialize(ids);
    }

    {
        // A topmost scene with "Test" in its name ends the boot here, before the save is loaded or
        // any scene is replaced. Push notifications are already set up by then.
        const int count = SceneManager::SceneCount();
        const Scene top = count > 0 ? SceneManager::GetSceneAt(count - 1) : Scene{};
        if (top.Name().find("Test") != std::string::npos)
            co_return;
    }

    if (!self)
        co_return;
    if (self->m_ResetSave)
        PlayerData::SetInstance(PlayerData::CreateNew());
    else
        SaveSystem::Load();

    PlayerData& player = *PlayerData::Instance();
    // Initialized is saved before the install event goes out, so later starts that load this save
    // do not send it again; the session event below goes out on every boot that gets this far.
    if (!player.Initialized) {
        player.Initialized = true;
        SaveSystem::Save();
        AdProvider::TrackAttributionEvent("af_install");
    }
    // Needs the player data from the step above. The level that results can differ from
    // player.Level, since a level with a content fault is skipped.
    GameInstance::SetLevel(player.Level);
    AdProvider::TrackAttributionEvent("af_app_session");
    Preferences::SetInt("gdprOptin", 1);

    if (SceneManager::GetActiveScene().Name() != self->m_BootScene)
        SceneManager::LoadScene(self->m_BootScene);
    // Either way the boot scene gets one frame: its objects (the analytics launcher) start then.
    co_await WaitForFrame();
    if (!self)
        co_return;

    if (self->m_LoadingScreen.empty()) {
        SceneManager::LoadScene(self->m_GameScene);
    } else {
        SceneManager::LoadScene(self->m_LoadingScreen);
        co_await WaitForFrame();
        if (!self)
            co_return;
        auto load = SceneManager::LoadSceneAsync(self->m_GameScene);
        // An unknown game scene was logged by the load; nothing will ever report done.
        if (load)
            co_await WaitUntil([load] { return load->IsDone(); });
        // Two separate conditions must hold: the game scene has loaded, and the loading screen has
        // called OnLoadingDone. The second may come later than the first, and GameUI is not added
        // until both are met.
        co_await WaitUntil([] { return Gameflow::LoadingDone(); });
        if (!self)
            co_return;
    }

    // This count is the base of the screen stack. With the game scene and GameUI loaded it is 2,
    // so scene index 2 is the first screen. It must be set before ChangeScreen runs below: at 0,
    // PopScreen would take the game scene for a screen and unload it.
    self->m_GameScenesCount = 1;
    if (!self->m_GameUIScene.empty()) {
        self->m_GameScenesCount = 2;
        SceneManager::LoadScene(self->m_GameUIScene, LoadSceneMode::Additive);
    }

    self->LoadDatabases();
    GameInstance::RefreshInterstitialDelay();

    co_await WaitForFrame();
    if (!self)
        co_return;
    if (self->m_UseFTUE && PlayerData::Instance()->Level == 0) {
        // A new player answers the publisher's consent window first: its library reports itself
        // started only after that answer, and the cinematic must not play hidden behind it.
        if (Quorvane::QuorvaneSDK::Instance() && !Quorvane::QuorvanePromo::IsInitialized()) {
            co_await WaitUntil([] { return Quorvane::QuorvanePromo::IsInitialized(); });
            if (!self)
                co_return;
        }
        EventLog::Write("flow", {{"event", "OnFirstTimeUserExperience"}});
        OnFirstTimeUserExperience.Raise();
    } else {
        ChangeScreen(self->m_FrontEndScene);
    }
}

namespace {
// A database the content does not provide is skipped with one warning; the boot goes on.
template <typename T> T* LoadDatabase(const char* path) {
    if (!Resources::Exists(path)) {
        Log::Warning(std::string("Gameflow: no ") + path + " in the resources; its feature stays empty.");
        return nullptr;
    }
    T* database = Resources::Load<T>(path);
    if (database)
        database->Init();
    return database;
}
} // namespace

// A database missing from the resources leaves its pointer null, so callers of Objectives(),
// DailyRewards() and Customization() have to check.
void Gameflow::LoadDatabases() {
    m_ObjectiveDatabase = LoadDatabase<ObjectiveDatabase>("ObjectiveDatabase");
    m_DailyRewardDatabase = LoadDatabase<DailyRewardDatabase>("DailyRewardDatabase");
    m_CustomizationDatabase = LoadDatabase<CustomizationDatabase>("CustomizationDatabase");
}

// ---- screen stack ----

bool Gameflow::GetCurrentScene(Scene& current) const {
    // The topmost scene is written out even when the result is false. With m_GameScenesCount at 2,
    // three loaded scenes give true, while two give false with GameUI in current.
    current = CurrentScene();
    return SceneManager::SceneCount() > m_GameScenesCount;
}

Scene Gameflow::CurrentScene() {
    const int count = SceneManager::SceneCount();
    return SceneManager::GetSceneAt(count - 1);
}

// Returns true on every path, a refused request included, so the result does not tell whether the
// screen was opened.
bool Gameflow::PushScreen(const std::string& id, CanvasGroup* hiddenCanvas) {
    Gameflow* flow = Flow("PushScreen");
    if (!flow || !ScreenExists("PushScreen", id))
        return true;
    // An entry is added even for a null canvas. A revealing pop then takes off the entry of the
    // screen it closes instead of showing an older menu too early.
    flow->m_HiddenMenus.emplace_back(hiddenCanvas);
    // All three are changed together: alpha alone would leave an invisible menu that still takes
    // input. PopScreen restores the same three.
    if (hiddenCanvas) {
        hiddenCanvas->SetAlpha(0.0f);
        hiddenCanvas->SetBlocksRaycasts(false);
        hiddenCanvas->SetInteractable(false);
    }
    WriteScreen("push", id);
    SceneManager::LoadScene(id, LoadSceneMode::Additive);
    // Opening the front end resets the action phase whichever way it is reached: at boot, through
    // ChangeScreen or after ExitGameplay.
    if (id == flow->m_FrontEndScene) {
        EventLog::Write("flow", {{"event", "OnActionPhaseReset"}});
        OnActionPhaseReset.Raise();
    }
    return true;
}

void Gameflow::PopScreen(bool revealPreviousMenu) {
    Gameflow* flow = Flow("PopScreen");
    if (!flow)
        return;
    // The menu is shown at once, while the screen above may still be fading out. Its entry is
    // removed even when the canvas no longer exists, in which case there is nothing to show.
    if (revealPreviousMenu && !flow->m_HiddenMenus.empty()) {
        Ref<CanvasGroup> top = flow->m_HiddenMenus.back();
        flow->m_HiddenMenus.pop_back();
        if (CanvasGroup* group = top.Get()) {
            group->SetAlpha(1.0f);
            group->SetBlocksRaycasts(true);
            group->SetInteractable(true);
        }
    }
    Scene current;
    // With no screen above the game scenes nothing is closed, so a surplus pop cannot unload the
    // game scene or GameUI.
    if (flow->GetCurrentScene(current))
        flow->LaunchFade(current);
}

bool Gameflow::ChangeScreen(const std::string& id, bool clearStack) {
    Gameflow* flow = Flow("ChangeScreen");
    if (!flow || !ScreenExists("ChangeScreen", id))
        return true;
    // The menu under the old screen is handed on to the new one. If menu A lies hidden under
    // screen B, changing to C shows A, then PushScreen hides it again and records it for C, so
    // popping C later brings A back.
    Ref<CanvasGroup> remembered;
    if (!flow->m_HiddenMenus.empty()) {
        remembered = flow->m_HiddenMenus.back();
        PopScreen(true);
    } else {
        PopScreen(false);
    }
    // With the whole stack closing, the remembered menu belongs to a screen that is going away, so
    // the new screen is pushed with no menu to restore and its entry is the only one left.
    if (clearStack) {
        flow->m_HiddenMenus.clear();
        PopAllScreens();
        remembered.Reset();
    }
    return PushScreen(id, remembered.Get());
}

void Gameflow::PopAllScreens() {
    Gameflow* flow = Flow("PopAllScreens");
    if (!flow)
        return;
    // With m_GameScenesCount at 2 and four scenes loaded, indices 2 and 3 are closed and the game
    // scenes stay. m_HiddenMenus is not touched here; ChangeScreen clears it itself.
    const int count = SceneManager::SceneCount();
    for (int i = flow->m_GameScenesCount; i < count; ++i)
        flow->LaunchFade(SceneManager::GetSceneAt(i));
}

void Gameflow::CloseScene(Scene scene) {
    if (Gameflow* flow = Flow("CloseScene"))
        flow->LaunchFade(scene);
}

void Gameflow::LaunchFade(Scene scene) {
    RoutineStarter::Launch(FadeScreen(this, scene));
}

Routine Gameflow::FadeScreen(Ref<Gameflow> self, Scene scene) {
    // Raised before the expected fades are first read, so a listener can still register its
    // fade-out through ChangeExpectedFades and have the unload wait for it.
    OnLeaveScene.Raise(scene);
    // A flow that is gone expects no fade-outs any more: the scene closes at once. A scene
    // unloaded meanwhile has nothing left to wait for.
    while (self && self->m_ExpectedFades.count(scene.handle) && scene.IsValid())
        co_await WaitForFrame();
    // Drops the count of a scene that vanished during its fade, so no entry stays behind for a
    // handle that is no longer valid.
    if (self && !scene.IsValid())
        self->m_ExpectedFades.erase(scene.handle);
    // Already unloading or gone: the request is refused, which is fine.
    const std::string name = scene.Name();
    if (SceneManager::UnloadSceneAsync(scene))
        WriteScreen("close", name);
}

void Gameflow::ChangeExpectedFades(Scene scene, int delta) {
    Gameflow* flow = Flow("ChangeExpectedFades");
    if (!flow)
        return;
    // FadeScreen tests for the presence of an entry, not its value, so a count of 0 must be erased
    // or the screen would never close. Two calls with +1 and one with -1 leave 1 and the wait goes
    // on; the next -1 erases it. A surplus -1 is not stored, so it cannot cancel a later +1.
    auto it = flow->m_ExpectedFades.find(scene.handle);
    const int value = (it == flow->m_ExpectedFades.end() ? 0 : it->second) + delta;
    if (value <= 0)
        flow->m_ExpectedFades.erase(scene.handle);
    else
        flow->m_ExpectedFades[scene.handle] = value;
}

bool Gameflow::EndDelayRunning() const {
    const Engine* engine = Engine::TryCurrent();
    return m_CurrentRoutine && engine && const_cast<Engine*>(engine)->Routines().IsRunning(m_CurrentRoutine);
}

int Gameflow::ExpectedFades(Scene scene) const {
    auto it = m_ExpectedFades.find(scene.handle);
    return it == m_ExpectedFades.end() ? 0 : it->second;
}

// ---- action phase ----

void Gameflow::StartActionPhase(int level) {
    PlaySession& session = PlaySession::Current();
    GameSettings* settings = GameSettings::Instance();
    // Checked before the new attempt begins, while Result still belongs to the previous one. A win
    // stores 1 there and the documented losses store 0 or -1, so a review is requested only after
    // a win.
    if (settings &&
        settings->RateGameSettings.timing == GameSettings::RequestStoreReview::Timing::GameplayStart &&
        session.Result > 0 && PlayerData::Instance())
        PlayerData::Instance()->RequestStoreReview();
    // The session is switched to the new level and attempt before the start event, so listeners
    // that read it see the attempt that is opening and not the last one.
    session.SetLevel(level);
    session.BeginAttempt();
    PopAllScreens();
    EventLog::Write("flow",
                    {{"event", "OnActionPhaseStart"}, {"level", level}, {"attempt", session.Attempts}});
    OnActionPhaseStart.Raise();
    ShowLevelIntro();
}

void Gameflow::ShowLevelIntro() {
    const LevelSettings* level = GameInstance::CurrentLevel();
    if (level && level->LevelID != "FTUE")
        OnShowLevelIntro.Raise();
}

bool Gameflow::AcceptEnding(bool success, bool handleFlow) {
    PlaySession& session = PlaySession::Current();
    // Read before DecideOutcome, which may move the ending, so the log line describes the state
    // that led to the refusal.
    const PlaySession::Ending before = session.EndingReached();
    if (session.DecideOutcome(success, handleFlow))
        return true;
    Log::Info(std::string("Gameflow: the attempt has already ") +
              (before == PlaySession::Ending::Signalled ? "been decided" : "ended") + "; a later " +
              (success ? "success" : "failure") + " is ignored.");
    return false;
}

bool Gameflow::SignalSuccess(int score, bool handleFlow) {
    if (!AcceptEnding(true, handleFlow))
        return false;
    // Everything from here on runs at most once per decision, because AcceptEnding has let this
    // signal through. Result is stored before the event so that listeners can already read it.
    LogEndAnalytics(true, score);
    PlaySession::Current().Result = 1;
    EventLog::Write("flow", {{"event", "OnActionPhaseSuccess"}, {"score", score}});
    OnActionPhaseSuccess.Raise();
    // Without handleFlow no end of phase is scheduled, and the caller moves on to the next screen
    // itself.
    if (!handleFlow)
        return true;
    Gameflow* flow = Flow("SignalSuccess");
    const float delay = GameSettings::Instance() ? GameSettings::Instance()->WinDelay : 0.0f;
    // The handle is kept so that Interrupt can cancel the delay before the phase ends.
    if (flow)
        flow->m_CurrentRoutine = RoutineStarter::Launch(TriggerEndOfActionPhase(flow, delay, true));
    return true;
}

bool Gameflow::SignalFailure(int score, int param, float delay) {
    if (!AcceptEnding(false, true))
        return false;
    LogEndAnalytics(false, score);
    PlaySession::Current().Result = param;
    EventLog::Write("flow", {{"event", "OnActionPhaseFailure"}, {"score", score}, {"result", param}});
    OnActionPhaseFailure.Raise();
    // Only a negative delay stands for the configured one: the default -1 takes LoseDelay, or 0
    // without settings, while an explicit 0 is kept as it is.
    if (delay < 0)
        delay = GameSettings::Instance() ? GameSettings::Instance()->LoseDelay : 0.0f;
    if (Gameflow* flow = Flow("SignalFailure"))
        flow->m_CurrentRoutine = RoutineStarter::Launch(TriggerEndOfActionPhase(flow, delay, false));
    return true;
}

Routine Gameflow::TriggerEndOfActionPhase(Ref<Gameflow> self, float delay, bool won) {
    co_await WaitForSeconds(delay);
    if (Gameflow* flow = self.Get())
        flow->EndActionPhase(won, true);
}

void Gameflow::EndActionPhase(bool levelSuccess, bool showResults) {
    // The phase is closed before the event is raised, so a listener that signals a failure or an
    // ordinary success at this point is refused.
    PlaySession::Current().EndPhase();
    EventLog::Write("flow", {{"event", "OnActionPhaseEnd"}, {"levelSuccess", levelSuccess}});
    OnActionPhaseEnd.Raise(levelSuccess);
    GameSettings* settings = GameSettings::Instance();
    // When an ad is due, the results wait for its callback. The callback ignores its bool, so the
    // next screen opens whatever the ad reports. Leaving through ExitGameplay passes here too and
    // can show an ad before the front end.
    if (settings &&
        settings->Ads.Timing == GameSettings::AdsSettings::InterstitialTiming::BeforeResultScreen &&
        GameInstance::ShouldShowInterstitial()) {
        // The ad may report after the flow is gone: the callback checks before it routes on.
        AdsPlayer::Play(false, "InterstitialEndOfLevel",
                        [self = Ref<Gameflow>(this), levelSuccess, showResults](bool) {
                            if (Gameflow* flow = self.Get())
                                flow->LoadResults(levelSuccess, showResults);
                        });
    } else {
        LoadResults(levelSuccess, showResults);
    }
}

void Gameflow::LoadResults(bool levelSuccess, bool showResults) {
    // showResults is tested first: when it is false the target is the front end, even for a win.
    const std::string& target = !showResults   ? m_FrontEndScene
                                : levelSuccess ? m_ResultScreenScene
                                               : m_FailureScreenScene;
    ChangeScreen(target, false);
}

void Gameflow::ExitGameplay() {
    // Must come before the phase is ended. A win or lose delay still running would otherwise end
    // the phase a second time and put a result screen over the front end.
    Interrupt();
    if (Gameflow* flow = Flow("ExitGameplay"))
        flow->EndActionPhase(false, false);
}

void Gameflow::Interrupt() {
    // Reads s_Instance directly, so a call without a flow does nothing and logs no error. Clearing
    // the handle afterwards makes HasPendingEnd false again.
    Gameflow* flow = s_Instance;
    if (!flow || !flow->m_CurrentRoutine)
        return;
    RoutineStarter::Stop(flow->m_CurrentRoutine);
    flow->m_CurrentRoutine = {};
}

void Gameflow::PauseGame() {
    EventLog::Write("flow", {{"event", "OnPauseGame"}});
    OnPauseGame.Raise();
}

void Gameflow::ResumeGame() {
    EventLog::Write("flow", {{"event", "OnResumeGame"}});
    OnResumeGame.Raise();
}

void Gameflow::ResetGame() {
    EventLog::Write("flow", {{"event", "OnActionPhaseReset"}});
    OnActionPhaseReset.Raise();
}

void Gameflow::ResetAndInit() {
    Gameflow* flow = Flow("ResetAndInit");
    // Without a flow or player data this falls through to the plain reset.
    if (flow && flow->m_UseFTUE && PlayerData::Instance() && PlayerData::Instance()->Level == 0) {
        EventLog::Write("flow", {{"event", "OnFirstTimeUserExperience"}});
        OnFirstTimeUserExperience.Raise();
    } else {
        ResetGame();
    }
}

// ---- analytics ----

std::optional<std::string> Gameflow::GetStartParameter(int index) const {
    if (index == 0)
        return std::to_string(GameInstance::Level());
    return std::nullopt;
}

void Gameflow::LogStartAnalytics() {
    Gameflow* flow = Flow("LogStartAnalytics");
    // The call is virtual, so a derived flow chooses the format: level 7 is "7" here and "0007" in
    // PawzollaGameflow. LogEndAnalytics builds its name the same way, which keeps the start and
    // end of a level under one name.
    if (flow)
        GA::StartProgression(flow->GetStartParameter(0).value_or(""));
}

void Gameflow::LogEndAnalytics(bool success, int score) {
    Gameflow* flow = Flow("LogEndAnalytics");
    if (!flow)
        return;
    const std::string levelName = flow->GetStartParameter(0).value_or("");
    if (success)
        GA::CompleteProgression(levelName, score);
    else
        GA::FailProgression(levelName, score);
}

} // namespace pz
