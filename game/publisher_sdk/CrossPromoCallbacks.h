#pragma once

#include <functional>

#include "game/publisher_sdk/QuorvaneCallbackBehaviour.h"

namespace pz::Quorvane {

// The SDK's own answers to the bridge: consent starts analytics, a refusal stops them and drops
// what was not yet sent, and either reaches the mediation service; the one-shot callbacks of the last
// promotion and consent requests run when those end.
class CrossPromoCallbacks final : public QuorvaneCallbackBehaviour {
public:
    static constexpr const char* AttSavedKey = "att_optin";
    static constexpr const char* AttSentStatusKey = "att_sent";

    std::function<void()> PromotionClosed; // one-shot; a new request replaces it
    std::function<void()> GdprClosed;      // one-shot; a new request replaces it

    void OnGDPRResult(const OnGDPRResultArgs& args) override;
    void OnPromotionClosed() override;
    void OnTrackingResult(const OnTrackingResultsArgs& args) override;
};

} // namespace pz::Quorvane
