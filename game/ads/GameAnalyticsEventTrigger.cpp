/*
 * Builds a design event name from the component's settings and hands it to GA. Trigger passes the
 * configured name to Send, which holds the formatting so that a subclass can reuse it for another
 * name; Parameter picks the suffix.
 */
#include "game/ads/GameAnalyticsEventTrigger.h"

#include <cmath>
#include <cstdio>

#include "game/ads/GA.h"
#include "game/player/PlaySession.h"

namespace pz {

void GameAnalyticsEventTrigger::Trigger() {
    Send(Event);
}

void GameAnalyticsEventTrigger::Send(const std::string& eventName) const {
    switch (Parameter) {
    case Param::None:
        GA::DesignEvent(eventName);
        break;
    case Param::CurrentLevel:
        GA::DesignEvent(eventName + ":" + GA::FormatLevel(PlaySession::Current().Level()));
        break;
    case Param::CustomInt: {
        // Half away from zero, as a "0" number format rounds.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::round(CustomValue)));
        GA::DesignEvent(eventName + ":" + buffer);
        break;
    }
    case Param::CustomFloat: {
        char buffer[32];
        // "%g" drops trailing zeros, so 2.50 gives "2.5" and 3.0 gives "3".
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(CustomValue));
        GA::DesignEvent(eventName + ":" + buffer);
        break;
    }
    }
}

} // namespace pz
