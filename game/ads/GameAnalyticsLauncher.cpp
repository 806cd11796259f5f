/*
 * Opens the gate that GA checks before it sends events.
 */
#include "game/ads/GameAnalyticsLauncher.h"

#include "game/ads/GA.h"

namespace pz {

void GameAnalyticsLauncher::OnFirstStart() {
    GA::Initialized = true;
}

} // namespace pz
