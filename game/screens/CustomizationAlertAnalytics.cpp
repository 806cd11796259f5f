/*
 * Chooses the event at the moment of the press by asking the alert; with none assigned, the base
 * trigger runs.
 */
#include "game/screens/CustomizationAlertAnalytics.h"

#include "game/screens/CustomizationAlert.h"

namespace pz {

void CustomizationAlertAnalytics::Trigger() {
    const CustomizationAlert* alert = m_Alert.Get();
    if (alert && alert->IsDisplayingAlert())
        Send(EventWithAlert);
    else
        GameAnalyticsEventTrigger::Trigger();
}

} // namespace pz
