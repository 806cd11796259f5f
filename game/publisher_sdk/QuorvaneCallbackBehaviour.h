#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/publisher_sdk/QuorvaneTypes.h"

namespace pz::Quorvane {

// A component that hears the bridge's events while it is enabled. The handlers do nothing
// unless overridden; they run on the main thread.
class QuorvaneCallbackBehaviour : public Component {
public:
    virtual void OnGDPRResult(const OnGDPRResultArgs&) {}
    virtual void OnPromotionLoadResult(const OnPromotionResultArgs&) {}
    virtual void OnPromotionClosed() {}
    virtual void OnSDKErrorRaised(const OnErrorRaisedArgs&) {}
    virtual void OnSquareReady() {}
    virtual void OnTrackingResult(const OnTrackingResultsArgs&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions m_Subscriptions;
};

} // namespace pz::Quorvane
