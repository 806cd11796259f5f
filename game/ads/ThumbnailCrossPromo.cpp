#include "game/ads/ThumbnailCrossPromo.h"

namespace pz {

// Placeholder until the square is drawn: never available.
bool ThumbnailCrossPromo::PlayIfAvailable() {
    return false;
}
void ThumbnailCrossPromo::Play() {}
void ThumbnailCrossPromo::Pause() {}
void ThumbnailCrossPromo::Resume() {}
void ThumbnailCrossPromo::Stop() {}

} // namespace pz
