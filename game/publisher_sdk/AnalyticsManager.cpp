/*
 * Passes analytics calls from the game to the back ends, and starts or stops them by the player's
 * consent. The public AnalyticsManager forwards through g_Internal, a registered pointer it does
 * not own, and drops calls while that is null; InternalAnalyticsManager then walks its slots.
 * SetInternal has to come before Initialize, which starts the back ends with consent and stops
 * them without it. Levels are cached in one shared list and refer to the internal manager, so the
 * list is emptied when that manager changes.
 */
#include "game/publisher_sdk/AnalyticsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/CollectorUplink.h"
#include "engine/services/PromoLibrary.h"
#include "engine/services/SocialService.h"
#include "game/publisher_sdk/AppsFlyerManager.h"
#include "game/publisher_sdk/GameAnalyticsManager.h"

namespace pz {
namespace {
InternalAnalyticsManager* g_Internal = nullptr;
std::function<bool()> g_ConsentSource;
constexpr int kGdprAccepted = 0;
constexpr int kGdprFirstLaunch = 2;
} // namespace

std::vector<std::unique_ptr<Level>>& AnalyticsManager::Levels() {
    static auto* const levels = new std::vector<std::unique_ptr<Level>>();
    return *levels;
}

// Owned wins; a slot without it depends on a scene component and gives null once that is gone,
// which callers must check.
IAnalyticsManager* InternalAnalyticsManager::Slot::Get() const {
    if (Owned)
        return Owned.get();
    return Component.Get();
}

InternalAnalyticsManager::InternalAnalyticsManager()
    : m_GameAnalytics(std::make_shared<GameAnalyticsManager>()) {
    // The slot shares the object m_GameAnalytics holds, so GameAnalytics() and the fan-out reach
    // the same instance.
    m_AnalyticsManagers.push_back({m_GameAnalytics, nullptr});
}

InternalAnalyticsManager::~InternalAnalyticsManager() {
    // A manager registered later must stay registered, so only the current one clears the pointer.
    // Doing so also empties the levels, which refer to this object.
    if (g_Internal == this)
        AnalyticsManager::SetInternal(nullptr);
}

void InternalAnalyticsManager::AddBackEnd(std::shared_ptr<IAnalyticsManager> backEnd) {
    if (backEnd)
        m_AnalyticsManagers.push_back({std::move(backEnd), nullptr});
}

std::vector<IAnalyticsManager*> InternalAnalyticsManager::BackEnds() const {
    std::vector<IAnalyticsManager*> out;
    for (const auto& slot : m_AnalyticsManagers)
        if (IAnalyticsManager* backEnd = slot.Get())
            out.push_back(backEnd);
    return out;
}

// Works on raw pointers copied by BackEnds, so a call must not destroy a back end that is still to
// be visited.
template <typename F> void InternalAnalyticsManager::ForEach(F&& call) {
    // A back end's call may not add back ends; the list is read as it was.
    for (IAnalyticsManager* backEnd : BackEnds())
        call(*backEnd);
}

void InternalAnalyticsManager::Initialize() {
    if (GameObject* appsflyer = GameObject::Find("Appsflyer")) {
        if (auto* attribution = appsflyer->GetComponent<AppsFlyerManager>()) {
            // A repeated Initialize finds the same component here and leaves the list as it is; a
            // second slot would send each event twice.
            const bool listed = std::any_of(m_AnalyticsManagers.begin(), m_AnalyticsManagers.end(),
                                            [&](const Slot& s) { return s.Component.Get() == attribution; });
            if (!listed)
                m_AnalyticsManagers.push_back({nullptr, Ref<AppsFlyerManager>(attribution)});
        }
    }
    // Only back ends that never announced this run announce the install and the launch: consent
    // given twice in a run, or given again after a refusal, must not count a second launch.
    std::vector<IAnalyticsManager*> announcing;
    // Walks the slots themselves, not a BackEnds copy, because Announced is written back. A back
    // end's Initialize must not call AddBackEnd: a push_back here could invalidate the loop.
    for (Slot& slot : m_AnalyticsManagers) {
        IAnalyticsManager* backEnd = slot.Get();
        if (!backEnd || backEnd->IsInitialized())
            continue;
        backEnd->Initialize();
        // Starting and announcing are separate. After consent, refusal and consent again, a back
        // end whose Stop cleared its initialized state starts a second time, but Announced is
        // still true, so announcing stays empty and the social service is not reached.
        if (!slot.Announced) {
            slot.Announced = true;
            announcing.push_back(backEnd);
        }
    }
    for (IAnalyticsManager* backEnd : announcing)
        backEnd->ApplicationInstalled();
    for (IAnalyticsManager* backEnd : announcing)
        backEnd->ApplicationSession();
    if (announcing.empty())
        return;
    // The social service counts the launch too, once it is up.
    if (SocialService::IsInitialized()) {
        SocialService::ActivateApp();
    } else {
        // The callback captures nothing, so it does not depend on this manager still existing when
        // it runs.
        SocialService::Init([] {
            if (SocialService::IsInitialized())
                SocialService::ActivateApp();
            else
                Log::Error("Failed to initialize the social service");
        });
    }
}

void InternalAnalyticsManager::Stop() {
    for (IAnalyticsManager* backEnd : BackEnds())
        backEnd->Stop();
    // Comes after the back ends have stopped, so that anything they queue while stopping is
    // dropped too.
    CollectorUplink::Discard();
    // The device's own record goes with a refusal, as the player id does (not before the player
    // has answered: a first launch also stops here).
    if (PromoLibrary::IsGdprOptin() == PromoLibrary::Refused)
        AnalyticsService::RemoveLocalRecord();
}

void InternalAnalyticsManager::InterstitialShowed(const std::string& impressionData) {
    ForEach([&](IAnalyticsManager& m) { m.InterstitialShowed(impressionData); });
}
void InternalAnalyticsManager::RewardVideoValidated(const std::string& impressionData) {
    ForEach([&](IAnalyticsManager& m) { m.RewardVideoValidated(impressionData); });
}
void InternalAnalyticsManager::BannerLoaded(const std::string& impressionData) {
    ForEach([&](IAnalyticsManager& m) { m.BannerLoaded(impressionData); });
}
// Sends straight to the live back ends without reading or setting Announced, unlike the
// announcement in Initialize.
void InternalAnalyticsManager::ApplicationInstalled() {
    ForEach([&](IAnalyticsManager& m) { m.ApplicationInstalled(); });
}
void InternalAnalyticsManager::ApplicationSession() {
    ForEach([&](IAnalyticsManager& m) { m.ApplicationSession(); });
}
void InternalAnalyticsManager::SendAttResult(const std::string& eventName) {
    ForEach([&](IAnalyticsManager& m) { m.SendAttResult(eventName); });
}
void InternalAnalyticsManager::LevelStarted(const std::string& levelName) {
    ForEach([&](IAnalyticsManager& m) { m.LevelStarted(levelName); });
}
void InternalAnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    ForEach([&](IAnalyticsManager& m) { m.LevelPassed(levelName, score); });
}
void InternalAnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    ForEach([&](IAnalyticsManager& m) { m.LevelFailed(levelName, score); });
}
void InternalAnalyticsManager::CustomEvent(const std::string& eventName) {
    ForEach([&](IAnalyticsManager& m) { m.CustomEvent(eventName); });
}
void InternalAnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    ForEach([&](IAnalyticsManager& m) { m.CustomEvent(eventName, eventValue); });
}

void AnalyticsManager::SetInternal(InternalAnalyticsManager* internal) {
    // Registering the same manager again keeps the levels, so pointers handed out by GetLevel stay
    // valid; a different one or null invalidates them.
    if (internal != g_Internal)
        Levels().clear(); // each level reports to the manager it was made for
    g_Internal = internal;
}

InternalAnalyticsManager* AnalyticsManager::Internal() {
    return g_Internal;
}

void AnalyticsManager::SetConsentSource(std::function<bool()> hasConsent) {
    g_ConsentSource = std::move(hasConsent);
}

bool AnalyticsManager::HasConsent() {
    if (g_ConsentSource)
        return g_ConsentSource();
    // With no stored answer the default 2 is compared with 0 and gives false, so a player who was
    // never asked counts as not consenting.
    return Preferences::GetInt(ConsentKey, kGdprFirstLaunch) == kGdprAccepted;
}

void AnalyticsManager::Initialize() {
    if (!g_Internal)
        return;
    if (HasConsent())
        g_Internal->Initialize();
    else
        g_Internal->Stop(); // a refusal that a kill cut short is finished here
}

void AnalyticsManager::LevelStarted(const std::string& levelName) {
    if (g_Internal)
        g_Internal->LevelStarted(levelName);
}
void AnalyticsManager::LevelPassed(const std::string& levelName, int score) {
    if (g_Internal)
        g_Internal->LevelPassed(levelName, score);
}
void AnalyticsManager::LevelFailed(const std::string& levelName, int score) {
    if (g_Internal)
        g_Internal->LevelFailed(levelName, score);
}
void AnalyticsManager::CustomEvent(const std::string& eventName) {
    if (g_Internal)
        g_Internal->CustomEvent(eventName);
}
void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
    if (g_Internal)
        g_Internal->CustomEvent(eventName, eventValue);
}

ILevel* AnalyticsManager::GetLevel(const std::string& levelName) {
    if (!g_Internal)
        return nullptr;
    for (const auto& level : Levels())
        if (level->LevelNumber() == levelName)
            return level.get();
    // Each level sits in its own allocation, so the returned pointer survives growth of the
    // vector.
    Levels().push_back(std::make_unique<Level>(*g_Internal, levelName));
    return Levels().back().get();
}

ILevel* AnalyticsManager::GetLevel(int levelNumber) {
    // GetLevel(7) and GetLevel("7") give the same level.
    return GetLevel(std::to_string(levelNumber));
}

void AnalyticsManager::ResetForTests() {
    Levels().clear();
    g_Internal = nullptr;
    g_ConsentSource = nullptr;
}

} // namespace pz
