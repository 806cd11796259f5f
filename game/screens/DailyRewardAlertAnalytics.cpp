/*
 * Looks up the alert among its parents at each press; with none found, or its badge off, the base
 * trigger runs.
 */
#include "game/screens/DailyRewardAlertAnalytics.h"

#include "engine/core/GameObject.h"
#include "game/screens/DailyRewardAlert.h"

namespace pz {

void DailyRewardAlertAnalytics::Trigger() {
    const DailyRewardAlert* alert = GetComponentInParent<DailyRewardAlert>();
    if (alert && alert->IsDisplayingAlert())
        Send(EventWithAlert);
    else
        GameAnalyticsEventTrigger::Trigger();
}

} // namespace pz
