#pragma once

#include <string>

#include "game/ads/GameAnalyticsEventTrigger.h"

namespace pz {

// The press of the objectives button: EventWithAlert while the ObjectiveAlert above it shows its
// badge, otherwise the trigger's own event, with the same parameter suffix.
class ObjectiveAlertAnalytics final : public GameAnalyticsEventTrigger {
public:
    // Editor value: sent instead of Event while an objective can be claimed.
    std::string EventWithAlert;

    void Trigger() override;
};

} // namespace pz
