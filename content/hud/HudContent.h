#pragma once

#include <vector>

#include "game/gameplay/ScoreFeedback.h"

namespace pz {
class GameObject;
}

namespace pz::content {

// The designer table that prices every score event, in search order.
std::vector<ScoreFeedback::Entry> CreateScoreFeedbackEntries();
// Fills `root` with the score feedback (with the table) and the trick feed: a feed area holding
// the line widgets, all idle. Meant to sit under the HUD canvas.
void BuildTrickFeed(GameObject& root);
// Registers the "TrickFeed" template built by BuildTrickFeed. Idempotent.
void RegisterHudContent();

} // namespace pz::content
