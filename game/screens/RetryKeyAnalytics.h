#pragma once

#include <string>

#include "game/ads/GameAnalyticsEventTrigger.h"

namespace pz {

// The design event of a retry button that tells a retry of a key level whose key was missed
// apart from any other retry.
class RetryKeyAnalytics final : public GameAnalyticsEventTrigger {
public:
    // Editor value: sent instead of Event on a key level whose key was not collected.
    std::string RetryEventMissedKey;

    // RetryEventMissedKey (with the parameter suffix) on such a level, else the base event.
    void Trigger() override;
};

} // namespace pz
