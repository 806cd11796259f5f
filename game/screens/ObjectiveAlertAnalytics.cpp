/*
 * Looks up the ObjectiveAlert above at each press, so the event sent matches the badge at that
 * moment.
 */
#include "game/screens/ObjectiveAlertAnalytics.h"

#include "engine/core/GameObject.h"
#include "game/screens/ObjectiveAlert.h"

namespace pz {

void ObjectiveAlertAnalytics::Trigger() {
    const ObjectiveAlert* alert = GetComponentInParent<ObjectiveAlert>();
    if (alert && alert->IsDisplayingAlert())
        Send(EventWithAlert);
    else
        GameAnalyticsEventTrigger::Trigger();
}

} // namespace pz
