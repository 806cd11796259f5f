#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/PromoLibrary.h"
#include "game/publisher_sdk/IAnalyticsManager.h"
#include "game/publisher_sdk/Level.h"

namespace pz {

class AppsFlyerManager;
class GameAnalyticsManager;

// Fans each analytics call out to every analytics back end, in list order: the game-analytics
// back end first, then the attribution back end found on the "Appsflyer" object at Initialize.
// Held by the SDK's internal registry; the public manager below forwards to it. Main thread.
class InternalAnalyticsManager {
public:
    InternalAnalyticsManager();
    ~InternalAnalyticsManager();
    InternalAnalyticsManager(const InternalAnalyticsManager&) = delete;
    InternalAnalyticsManager& operator=(const InternalAnalyticsManager&) = delete;

    // Starts the back ends and sends the install and launch events. Called once consent is
    // given; a second call (consent given again, also after a refusal) adds no back end twice,
    // starts only the back ends that are not running, and never announces a launch twice in a
    // run.
    void Initialize();
    // The player refused or withdrew consent: every back end stops at once, and what is queued
    // for the collector and not yet delivered is dropped, the file too (also when nothing was
    // started in this run). Initialize starts them again.
    void Stop();
    void InterstitialShowed(const std::string& impressionData);
    void RewardVideoValidated(const std::string& impressionData);
    void BannerLoaded(const std::string& impressionData);
    void ApplicationInstalled();
    void ApplicationSession();
    void SendAttResult(const std::string& eventName);
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    // Appends a back end (one that is not a scene component).
    void AddBackEnd(std::shared_ptr<IAnalyticsManager> backEnd);
    // The back ends still alive, in list order.
    std::vector<IAnalyticsManager*> BackEnds() const;
    GameAnalyticsManager& GameAnalytics() { return *m_GameAnalytics; }

private:
    struct Slot {
        std::shared_ptr<IAnalyticsManager> Owned;
        Ref<AppsFlyerManager> Component; // the attribution back end lives on its scene object
        bool Announced = false;          // its install and launch events were sent in this run
        IAnalyticsManager* Get() const;
    };
    template <typename F> void ForEach(F&& call);

    std::shared_ptr<GameAnalyticsManager> m_GameAnalytics;
    std::vector<Slot> m_AnalyticsManagers;
};

// The analytics manager the game sees, on the SDK object.
class AnalyticsManager final : public Component {
public:
    // The internal manager every call goes to (the SDK registry's); none: calls are dropped.
    static void SetInternal(InternalAnalyticsManager* internal);
    static InternalAnalyticsManager* Internal();
    // Whether the player gave consent; by default the consent library's stored answer
    // (ConsentKey) reads GDPR_ACCEPTED (0). The SDK facade answers from the library itself.
    static void SetConsentSource(std::function<bool()> hasConsent);
    static bool HasConsent();
    static constexpr const char* ConsentKey = PromoLibrary::StatusKey;

    // Starts the analytics back ends when the player has given consent; otherwise drops what an
    // earlier run queued and did not send (the consent callback starts them when the player
    // accepts).
    void Initialize();
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    // The level of that name, made on first use and kept for the run; none without an internal
    // manager.
    static ILevel* GetLevel(const std::string& levelName);
    static ILevel* GetLevel(int levelNumber);
    // Forgets the levels, the internal manager and the consent source (tests).
    static void ResetForTests();

private:
    // The levels seen so far. The list outlives every static: the registry's internal manager
    // empties it while the program's statics are destroyed.
    static std::vector<std::unique_ptr<Level>>& Levels();
};

} // namespace pz
