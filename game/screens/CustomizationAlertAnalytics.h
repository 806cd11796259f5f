#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/ads/GameAnalyticsEventTrigger.h"

namespace pz {

class CustomizationAlert;

// The customization button's design event: EventWithAlert (with the same parameter suffix)
// while the badge is lit, the plain event otherwise.
class CustomizationAlertAnalytics final : public GameAnalyticsEventTrigger {
public:
    std::string EventWithAlert;
    Ref<CustomizationAlert> m_Alert;

    void Trigger() override;
};

} // namespace pz
