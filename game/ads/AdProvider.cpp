/*
 * Keeps one live provider in a static slot and lets a new component claim it only after Init()
 * succeeds and no other holds it. A component that fails either test destroys its whole game
 * object.
 */
#include "game/ads/AdProvider.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace pz {

namespace {
Ref<AdProvider> s_Instance;
} // namespace

AdProvider* AdProvider::Instance() {
    AdProvider* provider = s_Instance.Get();
    return provider && !provider->IsDestroying() ? provider : nullptr;
}

void AdProvider::OnCreate() {
    if (!Init()) {
        Destroy(&GetGameObject());
        return;
    }
    if (AdProvider* other = Instance(); other && other != this) {
        Log::Error("AdProvider instance already exists. The one from the scene " +
                   GetGameObject().GetScene().Name() + " shouldn't exist.");
        Destroy(&GetGameObject());
        return;
    }
    KeepAcrossSceneLoads(&GetGameObject());
    // Registered before the three initialisers, so their overrides can already find this provider
    // through Instance().
    s_Instance = Ref<AdProvider>(this);
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

void AdProvider::OnDestroy() {
    // A rejected duplicate also ends up here and must leave the registered provider's slot alone.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

void AdProvider::TrackAttributionEvent(const std::string& attributionEvent, const std::string& param,
                                       const std::string& value) {
    EventLog::Write("attribution", {{"event", attributionEvent}, {"param", param}, {"value", value}});
}

} // namespace pz
