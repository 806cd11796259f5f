/*
 * Connects a component's virtual handlers to the static events of QuorvanePromo while the
 * component is enabled. The lambdas capture this, so the subscriptions are held in m_Subscriptions
 * and given up in OnDisable. A subclass that overrides OnEnable or OnDisable must call the base
 * version.
 */
#include "game/publisher_sdk/QuorvaneCallbackBehaviour.h"

#include "game/publisher_sdk/QuorvanePromo.h"

namespace pz::Quorvane {

void QuorvaneCallbackBehaviour::OnEnable() {
    // Starts from an empty set, so handles from an earlier enable are not kept beside the new
    // ones.
    m_Subscriptions = Subscriptions();
    m_Subscriptions +=
        QuorvanePromo::onErrorRaised.Subscribe([this](OnErrorRaisedArgs a) { OnSDKErrorRaised(a); });
    m_Subscriptions += QuorvanePromo::onGDPRResult.Subscribe([this](OnGDPRResultArgs a) { OnGDPRResult(a); });
    m_Subscriptions += QuorvanePromo::onPromotionResult.Subscribe(
        [this](OnPromotionResultArgs a) { OnPromotionLoadResult(a); });
    m_Subscriptions += QuorvanePromo::onPromotionClosed.Subscribe([this] { OnPromotionClosed(); });
    m_Subscriptions += QuorvanePromo::onSquareReady.Subscribe([this] { OnSquareReady(); });
    m_Subscriptions +=
        QuorvanePromo::onTrackingResult.Subscribe([this](OnTrackingResultsArgs a) { OnTrackingResult(a); });
}

void QuorvaneCallbackBehaviour::OnDisable() {
    m_Subscriptions = Subscriptions();
}

} // namespace pz::Quorvane
