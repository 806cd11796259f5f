#pragma once

#include <string>

#include "game/ads/GameAnalyticsEventTrigger.h"

namespace pz {

// The press of the daily-reward button: EventWithAlert while its badge is lit, otherwise the
// trigger's own event, with the same parameter suffix.
class DailyRewardAlertAnalytics final : public GameAnalyticsEventTrigger {
public:
    std::string EventWithAlert;

    void Trigger() override;
};

} // namespace pz
