/*
 * Stands in for real ads: a banner is only a displayed flag, while interstitials and rewarded
 * videos are a debug view built from a template. Both full-screen kinds go through Show, which
 * hands the view a hide timer and a text and passes the result of its closing to the caller's
 * callback. When the view cannot be built, the callback gets false at once.
 */
#include "game/publisher_sdk/DebugAdvertisementManager.h"

#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/publisher_sdk/AdvertisementManager.h"
#include "game/publisher_sdk/DebugInterstitial.h"
#include "game/publisher_sdk/QuorvaneSDK.h"

namespace pz::Quorvane {

namespace {
void SetBannerDisplayed(bool displayed) {
    // The banner state is dropped when the SDK has no advertisement manager.
    if (AdvertisementManager* manager = QuorvaneSDK::Advertisement())
        manager->SetBannerDisplayed(displayed);
}
} // namespace

void DebugAdvertisementManager::Initialize() {
    Log::Info("Debug advertisement manager in use, nothing to initialize");
}

void DebugAdvertisementManager::ShowTestSuite() {
    Log::Warning("Editor cannot show mediation test");
}

void DebugAdvertisementManager::ShowBanner(Done onShown) {
    // Comes before the callback, so the manager has been told by the time onShown runs.
    SetBannerDisplayed(true);
    if (onShown)
        onShown();
}

void DebugAdvertisementManager::HideBanner(Done onHidden) {
    SetBannerDisplayed(false);
    if (onHidden)
        onHidden();
}

void DebugAdvertisementManager::ShowInterstitial(Shown onShown) {
    Show(InterstitialHideTimer,
         "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : {0}s",
         std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(Shown onRewardedFinished) {
    Show(RewardedHideTimer,
         "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : {0}s",
         std::move(onRewardedFinished));
}

void DebugAdvertisementManager::Show(float hideTimer, const std::string& text, Shown onDone) {
    GameObject* copy = Resources::Exists(DebugInterstitial::TemplatePath)
                           ? Resources::Instantiate(DebugInterstitial::TemplatePath)
                           : nullptr;
    DebugInterstitial* view = copy ? copy->GetComponentInChildren<DebugInterstitial>(true) : nullptr;
    // Covers both failures: no template, and a template without the view. A copy without its view
    // is destroyed, and the caller still gets its one answer.
    if (!view) {
        Log::Error(std::string("QuorvaneSDK > no \"") + DebugInterstitial::TemplatePath +
                   "\" template with its view; the debug ad is reported as not shown.");
        if (copy)
            pz::Destroy(copy);
        if (onDone)
            onDone(false);
        return;
    }
    // A flow waiting for the ad may change scenes meanwhile; the ad stays until it is closed.
    KeepAcrossSceneLoads(copy);
    EventLog::Write("ads", {{"source", "debug"}, {"request", "show"}, {"hideTimer", hideTimer}});
    // Captures a Ref, not the raw pointer, because the copy may be gone by the time the view
    // closes; nothing of this manager is captured.
    view->OnInterstitialClosed = [onDone = std::move(onDone), ref = Ref<GameObject>(copy),
                                  hideTimer](bool result) {
        EventLog::Write(
            "ads", {{"source", "debug"}, {"request", "close"}, {"hideTimer", hideTimer}, {"result", result}});
        if (GameObject* go = ref.Get(); go && !go->IsDestroying())
            pz::Destroy(go);
        if (onDone)
            onDone(result);
    };
    // Runs last, so the close handler is in place before the view is given its timer.
    view->Setup(hideTimer, text);
}

} // namespace pz::Quorvane
