/*
 * Static entry points through which the game's screens drive cross-promotion. Each request asks
 * QuorvaneSDK for the manager afresh and is dropped with a warning when there is none, so callers
 * need no check of their own. The component itself only backs Instance(); the static calls work
 * without it.
 */
#include "game/publisher_sdk/QuorvaneCallback.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "game/publisher_sdk/CrossPromoManager.h"
#include "game/publisher_sdk/QuorvaneSDK.h"

namespace pz::Quorvane {
namespace {
Ref<QuorvaneCallback> s_Instance;

CrossPromoManager* Manager() {
    CrossPromoManager* manager = QuorvaneSDK::CrossPromo();
    if (!manager)
        Log::Warning("QuorvaneSDK > the SDK is not up; the cross-promotion request is dropped.");
    return manager;
}
} // namespace

QuorvaneCallback* QuorvaneCallback::Instance() {
    return s_Instance.Get();
}

void QuorvaneCallback::OnCreate() {
    // The first component registered stays; a later one leaves s_Instance alone, and its own
    // destruction does not clear it.
    if (!s_Instance.Get())
        s_Instance = Ref<QuorvaneCallback>(this);
}

void QuorvaneCallback::OnDestroy() {
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

void QuorvaneCallback::ShowInterstitial(Vector2 screenPosition) {
    CrossPromoManager* manager = Manager();
    if (!manager)
        return;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A zero size would turn the divisions below into infinity or NaN. On a 1000 by 2000 screen,
    // pixel (250, 500) is passed on as (0.25, 0.25).
    if (w <= 0 || h <= 0)
        return;
    manager->ShowSquare(screenPosition.x / w, screenPosition.y / h);
}

void QuorvaneCallback::FetchThumbnail() {
    if (CrossPromoManager* manager = Manager())
        manager->RequestSquare();
}

void QuorvaneCallback::CloseInterstitial() {
    if (CrossPromoManager* manager = Manager())
        manager->HideSquare();
}

void QuorvaneCallback::ShowVideo(std::function<void()> onClosed) {
    // Without a manager onClosed runs before this call returns, so the caller must be ready for
    // that.
    if (CrossPromoManager* manager = Manager())
        manager->ShowInterstitial(std::move(onClosed));
    else if (onClosed)
        onClosed(); // nothing to wait for
}

void QuorvaneCallback::ShowGDPR() {
    if (CrossPromoManager* manager = Manager())
        manager->ShowGdpr();
}

bool QuorvaneCallback::CheckGDPRButton() {
    CrossPromoManager* manager = Manager();
    const bool inCountry = manager && manager->CheckGdprCountry();
    Log::Info(std::string("Is in GDPR country ") + (inCountry ? "True" : "False"));
    return inCountry;
}

} // namespace pz::Quorvane
