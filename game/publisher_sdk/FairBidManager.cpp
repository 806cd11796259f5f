/*
 * Runs interstitials, rewarded videos and banners over the mediation service. Initialize starts
 * the service, registers the listeners, makes the first requests and subscribes the handlers that
 * request again after a hide. A show puts a OneShot in its format's slot, subscribes it to the
 * events that can end it and then calls the service; the first such event fires the callback. The
 * slots are shared state, and a new show for a format displaces the one before it.
 */
#include "game/publisher_sdk/FairBidManager.h"

#include "engine/core/Log.h"
#include "engine/services/MediationService.h"
#include "game/publisher_sdk/CrossPromoManager.h"
#include "game/publisher_sdk/QuorvaneSDK.h"

namespace pz::Quorvane {

// The handlers of one show: the first outcome ends them all.
struct FairBidManager::OneShot {
    Subscriptions subscriptions;
    std::function<void(bool)> callback;
    bool fired = false;

    // The order allows the callback to start another show. By then fired is set, so Replace sees a
    // finished show and gives no warning, and the handlers are already released. The callback is
    // moved out, so it cannot run twice, and a null one is skipped.
    void Fire(bool result) {
        if (fired)
            return;
        fired = true;
        subscriptions = Subscriptions();
        if (auto cb = std::exchange(callback, nullptr))
            cb(result);
    }
};

namespace {
// Drops the handlers of an earlier show that never answered, without calling it.
std::shared_ptr<FairBidManager::OneShot>& Replace(std::shared_ptr<FairBidManager::OneShot>& slot,
                                                  std::function<void(bool)> callback, bool warn = true) {
    // Setting fired turns a late outcome of the old show into a no-op. If show A is still waiting
    // when B starts, A's callback never runs and the next hide answers B alone.
    if (slot && !slot->fired) {
        slot->fired = true;
        slot->subscriptions = Subscriptions();
        if (warn)
            Log::Warning("FairBidManager: an earlier show never reported its end; its callback is dropped.");
    }
    slot = std::make_shared<FairBidManager::OneShot>();
    slot->callback = std::move(callback);
    return slot;
}
} // namespace

FairBidManager::FairBidManager() = default;

FairBidManager::~FairBidManager() {
    // The service was given plain pointers to this object's listener members, so they are
    // withdrawn before those members are destroyed.
    MediationService::SetInterstitialListener(nullptr);
    MediationService::SetRewardedListener(nullptr);
    MediationService::SetBannerListener(nullptr);
}

// Null when there is no configuration, which the id helpers below turn into an empty string. Any
// type other than Android selects the iOS record.
const GameConfiguration* FairBidManager::Platform() const {
    const GameInfos* config = Configuration();
    if (!config)
        return nullptr;
    return ConfigurationType == ConfigType::Android ? &config->AndroidConfiguration
                                                    : &config->IosConfiguration;
}
std::string FairBidManager::AppId() const {
    const GameConfiguration* p = Platform();
    return p ? p->MediationAppId : std::string();
}
std::string FairBidManager::InterstitialPlacement() const {
    const GameConfiguration* p = Platform();
    return p ? p->InterstitialId : std::string();
}
std::string FairBidManager::RewardedPlacement() const {
    const GameConfiguration* p = Platform();
    return p ? p->RewardedVideoId : std::string();
}
std::string FairBidManager::BannerPlacement() const {
    const GameConfiguration* p = Platform();
    return p ? p->BannerId : std::string();
}

void FairBidManager::Initialize() {
    MediationService::Start(AppId());
    const CrossPromoManager* crossPromo = QuorvaneSDK::CrossPromo();
    // With no cross-promotion manager, consent is reported as false. It is set ahead of the first
    // ad requests so that they are made with it in place.
    MediationService::SetConsent(crossPromo && crossPromo->GetGdprValue());
    // Registered before the requests below, so an availability notice that arrives during a
    // request already has a listener.
    MediationService::SetInterstitialListener(&m_InterstitialListener);
    MediationService::SetRewardedListener(&m_RewardedListener);
    MediationService::SetBannerListener(&m_BannerListener);
    MediationService::RequestInterstitial(InterstitialPlacement());
    MediationService::RequestRewarded(RewardedPlacement());
    // Drops the handlers of an earlier Initialize; otherwise a second call would make two requests
    // after a single hide.
    m_Reload = Subscriptions();
    m_Reload += FairBidInterstitialListener::InterstitialHidden.Subscribe(
        [this] { MediationService::RequestInterstitial(InterstitialPlacement()); });
    m_Reload += FairBidRewardedListener::RewardedHidden.Subscribe(
        [this] { MediationService::RequestRewarded(RewardedPlacement()); });
    // An outcome nobody waits for (a second answer, or one for a show never asked): said, ignored.
    const auto unasked = [](std::shared_ptr<OneShot>& slot, const char* what) {
        if (!slot || slot->fired)
            Log::Warning(std::string("FairBidManager: ") + what + " with no show waiting for it; ignored.");
    };
    m_Reload += FairBidInterstitialListener::InterstitialHidden.Subscribe(
        [this, unasked] { unasked(m_Interstitial, "an interstitial was hidden"); });
    m_Reload += FairBidInterstitialListener::InterstitialFailed.Subscribe(
        [this, unasked] { unasked(m_Interstitial, "an interstitial failed"); });
    m_Reload += FairBidRewardedListener::RewardedShown.Subscribe(
        [this, unasked](bool) { unasked(m_Rewarded, "a rewarded video ended"); });
    m_Reload += FairBidRewardedListener::RewardedFailed.Subscribe(
        [this, unasked] { unasked(m_Rewarded, "a rewarded video failed"); });
}

bool FairBidManager::IsInterstitialAvailable() {
    return MediationService::IsInterstitialAvailable(InterstitialPlacement());
}

void FairBidManager::ShowInterstitial(Shown onShown) {
    std::shared_ptr<OneShot> shot = Replace(m_Interstitial, std::move(onShown));
    // The OneShot owns its subscriptions, so a handler holding a shared pointer back to it would
    // form a cycle and keep it alive. The lock inside each handler also keeps it alive while Fire
    // runs, even if the callback starts a new show that replaces the slot.
    std::weak_ptr<OneShot> weak = shot;
    shot->subscriptions += FairBidInterstitialListener::InterstitialHidden.Subscribe([weak] {
        if (auto s = weak.lock())
            s->Fire(true);
    });
    shot->subscriptions += FairBidInterstitialListener::InterstitialFailed.Subscribe([weak] {
        if (auto s = weak.lock())
            s->Fire(false);
    });
    // Called last, so an outcome reported during the call itself still finds its handlers. A hide
    // gives the callback true and a failure gives it false.
    MediationService::ShowInterstitial(InterstitialPlacement());
}

bool FairBidManager::IsRewardedVideoAvailable() {
    return MediationService::IsRewardedAvailable(RewardedPlacement());
}

void FairBidManager::ShowRewardedVideo(Shown onRewardedFinished) {
    std::shared_ptr<OneShot> shot = Replace(m_Rewarded, std::move(onRewardedFinished));
    std::weak_ptr<OneShot> weak = shot;
    // RewardedShown is raised at the hide and carries the completion flag, so closing a video
    // early is an answer of false, the same value as a failure to show.
    shot->subscriptions += FairBidRewardedListener::RewardedShown.Subscribe([weak](bool completed) {
        if (auto s = weak.lock())
            s->Fire(completed);
    });
    shot->subscriptions += FairBidRewardedListener::RewardedFailed.Subscribe([weak] {
        if (auto s = weak.lock())
            s->Fire(false);
    });
    MediationService::ShowRewarded(RewardedPlacement());
}

void FairBidManager::ShowBanner(Done onShown) {
    // A banner that never showed (the service not started yet) is simply asked again.
    std::shared_ptr<OneShot> shot = Replace(
        m_BannerShown,
        [onShown = std::move(onShown)](bool) {
            // The wrapper around onShown is never null, so the caller's own callback has to be
            // tested here.
            if (onShown)
                onShown();
        },
        false);
    std::weak_ptr<OneShot> weak = shot;
    // Only BannerShown ends this wait. After a failed load the OneShot stays in its slot until a
    // banner shows or another ShowBanner replaces it, without a warning.
    shot->subscriptions += FairBidBannerListener::BannerShown.Subscribe([weak] {
        if (auto s = weak.lock())
            s->Fire(true);
    });
    MediationService::ShowBanner(BannerPlacement());
}

void FairBidManager::HideBanner(Done onHidden) {
    // Without a callback no wait is set up and the slot of an earlier hide is left alone. The
    // banner is destroyed either way.
    if (onHidden) {
        std::shared_ptr<OneShot> shot = Replace(
            m_BannerHidden, [onHidden = std::move(onHidden)](bool) { onHidden(); }, false);
        std::weak_ptr<OneShot> weak = shot;
        shot->subscriptions += FairBidBannerListener::BannerHidden.Subscribe([weak] {
            if (auto s = weak.lock())
                s->Fire(true);
        });
    }
    MediationService::DestroyBanner(BannerPlacement());
}

void FairBidManager::ShowTestSuite() {
    MediationService::ShowTestSuite();
}

} // namespace pz::Quorvane
