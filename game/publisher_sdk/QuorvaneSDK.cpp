/*
 * Creates the publisher SDK's lasting objects and starts its managers in order. SetupSDK prepares
 * attribution, then adds QuorvaneSDK, whose OnCreate adds the three managers and starts
 * cross-promotion; that manager's completion callback starts advertisement and then analytics. The
 * static accessors share the references stored in OnCreate and can return null, so callers must
 * check them.
 */
#include "game/publisher_sdk/QuorvaneSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/publisher_sdk/AdvertisementManager.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/AppsFlyerManager.h"
#include "game/publisher_sdk/CrossPromoManager.h"
#include "game/publisher_sdk/GameInfos.h"
#include "game/publisher_sdk/QuorvaneCustomConstants.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvaneLog.h"
#include "game/publisher_sdk/QuorvanePromo.h"

namespace pz::Quorvane {
namespace {
Ref<QuorvaneSDK> s_Instance;
Ref<AdvertisementManager> s_Advertisement;
Ref<AnalyticsManager> s_Analytics;
Ref<CrossPromoManager> s_CrossPromo;
} // namespace

QuorvaneSDK* QuorvaneSDK::Instance() {
    return s_Instance.Get();
}
AdvertisementManager* QuorvaneSDK::Advertisement() {
    return s_Advertisement.Get();
}
AnalyticsManager* QuorvaneSDK::Analytics() {
    return s_Analytics.Get();
}
CrossPromoManager* QuorvaneSDK::CrossPromo() {
    return s_CrossPromo.Get();
}

void QuorvaneSDK::OnCreate() {
    GameObject& go = GetGameObject();
    auto* crossPromo = go.AddComponent<CrossPromoManager>();
    auto* advertisement = go.AddComponent<AdvertisementManager>();
    auto* analytics = go.AddComponent<AnalyticsManager>();
    // The references are stored before crossPromo->Initialize because its callback finds the
    // managers through the accessors; if it completed at once with nothing stored, neither manager
    // would be initialised.
    s_CrossPromo = Ref<CrossPromoManager>(crossPromo);
    s_Advertisement = Ref<AdvertisementManager>(advertisement);
    s_Analytics = Ref<AnalyticsManager>(analytics);
    s_Instance = Ref<QuorvaneSDK>(this);
    // The public analytics manager forwards to the registry's, and asks the consent library, not
    // the boot's own preference, whether the player agreed.
    AnalyticsManager::SetInternal(&QuorvaneInternal::Analytics());
    // Given as a function, so the library is asked when the function is called and not here,
    // before cross-promotion has started.
    AnalyticsManager::SetConsentSource([] { return QuorvanePromo::GetGdprValue(); });
    Log(LogLevel::DEBUG, "SDK components added: cross-promotion, advertisement, analytics.");
    crossPromo->Initialize([] {
        // The managers may be gone by the time the library answers (a test tearing down).
        if (AdvertisementManager* ads = QuorvaneSDK::Advertisement())
            ads->Initialize();
        if (AnalyticsManager* analytics = QuorvaneSDK::Analytics())
            analytics->Initialize();
    });
}

void QuorvaneSDK::OnDestroy() {
    // OnCreate overwrites s_Instance, so the check keeps an older component's destruction from
    // clearing a newer one.
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

void SDKSetup::SetupSDK() {
    // Checked before anything is created, so a repeated call adds no second "Appsflyer" or
    // "GameAnalytics" object either.
    if (GameObject::Find(QuorvaneSDK::ObjectName))
        return;
    // The views are optional: when the template is missing or cannot be instantiated, set-up goes
    // on without them.
    if (Resources::Exists(ViewsTemplate))
        if (GameObject* views = Resources::Instantiate(ViewsTemplate))
            KeepAcrossSceneLoads(views);
    // The attribution manager and the game-analytics service hang on these two.
    GameObject* appsflyer = GameObject::Create("Appsflyer");
    KeepAcrossSceneLoads(appsflyer);
    auto* attribution = appsflyer->AddComponent<AppsFlyerManager>();
    // Without settings the attribution manager still exists but is not configured here.
    if (const GameInfos* config = QuorvaneInternal::ConfigurationObject()) {
        const GameConfiguration& platform = config->GetConfigurationForCurrentPlatform();
        attribution->Configure(platform.AppsflyerApiKey, platform.AppsFlyerAppid,
                               QuorvaneInternal::ConfigurationConstants().AppsflyerCustomKey);
    }
    GameObject* sdk = GameObject::Create(QuorvaneSDK::ObjectName);
    KeepAcrossSceneLoads(sdk);
    // By now the object is kept across scene loads and attribution has had its configuration step,
    // so the managers are added to an object that outlives the first scene.
    sdk->AddComponent<QuorvaneSDK>();
    KeepAcrossSceneLoads(GameObject::Create("GameAnalytics"));
}

} // namespace pz::Quorvane
