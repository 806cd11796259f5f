/*
 * Sends one design event per retry press, choosing between the missed-key event and the base event
 * by key level and collected key.
 */
#include "game/screens/RetryKeyAnalytics.h"

#include "game/flow/GameInstance.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"

namespace pz {

void RetryKeyAnalytics::Trigger() {
    PlayerData* record = PlayerData::Instance();
    if (record && record->IsKeyLevel(GameInstance::Level()) && !PlaySession::Current().CollectedKey) {
        Send(RetryEventMissedKey);
        return;
    }
    GameAnalyticsEventTrigger::Trigger();
}

} // namespace pz
