#include "game/publisher_sdk/CrossPromoCallbacks.h"

#include <utility>

#include "engine/core/Preferences.h"
#include "engine/services/MediationService.h"
#include "game/publisher_sdk/AnalyticsManager.h"
#include "game/publisher_sdk/QuorvaneInternal.h"
#include "game/publisher_sdk/QuorvaneLog.h"

namespace pz::Quorvane {

void CrossPromoCallbacks::OnGDPRResult(const OnGDPRResultArgs& args) {
    Log(LogLevel::DEBUG, "gdpr callback");
    if (args.HasBeenAccepted) {
        Log(LogLevel::DEBUG, "Intialize Analytics after gdpr");
        QuorvaneInternal::Analytics().Initialize();
        MediationService::SetConsent(true);
    } else {
        // The consent text promises the choice can be changed at any time: a refusal stops
        // analytics, drops what was not yet sent and reaches the mediation service in the frame
        // it is handled, not at the next launch.
        Log(LogLevel::DEBUG, "Stop Analytics after gdpr refusal");
        QuorvaneInternal::Analytics().Stop();
        MediationService::SetConsent(false);
    }
    if (auto closed = std::exchange(GdprClosed, nullptr))
        closed();
}

void CrossPromoCallbacks::OnPromotionClosed() {
    Log(LogLevel::DEBUG, "Promotion closed");
    if (auto closed = std::exchange(PromotionClosed, nullptr))
        closed();
}

void CrossPromoCallbacks::OnTrackingResult(const OnTrackingResultsArgs& args) {
    // The tracking-consent answer is kept once and sent once.
    using T = TrackingResultEnum;
    const T r = args.SkAdNetworkResult;
    const bool accepted = r == T::FIST_FLOW_ACCEPTED || r == T::SECOND_FLOW_A_NATIVE_WINDOW_ACCEPTED ||
                          r == T::SECOND_FLOW_B_NATIVE_WINDOW_ACCEPTED;
    // Saved before the sent check, so a later answer still updates it: accepting and then refusing
    // stores 1, then 0, but sends just "true".
    Preferences::SetInt(AttSavedKey, accepted ? 1 : 0);
    if (Preferences::GetInt(AttSentStatusKey, 0) == 1)
        return;
    Preferences::SetInt(AttSentStatusKey, 1);
    QuorvaneInternal::Analytics().SendAttResult(accepted ? "true" : "false");
}

} // namespace pz::Quorvane
