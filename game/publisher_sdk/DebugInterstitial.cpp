/*
 * Runs the life of one debug ad view, from setup to a single closing result. Setup fills in the
 * text and restarts the hide button's count. The button, the failure mark and destruction all end
 * in Close, where the first caller decides the result.
 */
#include "game/publisher_sdk/DebugInterstitial.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/publisher_sdk/HideButton.h"

namespace pz::Quorvane {

void DebugInterstitial::OnCreate() {
    if (Canvas* canvas = GetComponentInChildren<Canvas>(true))
        canvas->SetSortOrder(SortingOrder);
    if (HideButton* hide = _hideButton.Get())
        hide->OnHideButtonClicked = [self = Ref<DebugInterstitial>(this)] {
            if (DebugInterstitial* view = self.Get())
                view->CloseInterstitial();
        };
}

void DebugInterstitial::Setup(float hideTimer, const std::string& text) {
    std::string shown = text;
    const std::string seconds = std::to_string(static_cast<int>(std::lround(hideTimer)));
    // The search resumes after the inserted digits, so each placeholder is replaced once: with
    // 3.0, "{0} of {0}" becomes "3 of 3".
    for (size_t at = shown.find("{0}"); at != std::string::npos; at = shown.find("{0}", at + seconds.size()))
        shown.replace(at, 3, seconds);
    if (Text* label = _interstitialText.Get())
        label->SetText(shown);
    if (HideButton* hide = _hideButton.Get())
        hide->Restart(hideTimer);
}

void DebugInterstitial::CloseInterstitial() {
    Close(true);
}

void DebugInterstitial::MarkInterstitialAsFail() {
    Close(false);
}

void DebugInterstitial::OnDestroy() {
    // Taken away before it was closed (its scene went): whoever waits still hears an end.
    Close(false);
}

void DebugInterstitial::Close(bool result) {
    // The flag is set before the callback runs, so a handler that destroys this view re-enters
    // here and returns without a second report.
    if (std::exchange(m_Closed, true))
        return;
    if (auto closed = std::exchange(OnInterstitialClosed, nullptr))
        closed(result);
}

} // namespace pz::Quorvane
