/*
 * Counts finished result screens and shows a promotional square over a slot when its turn comes,
 * fetching one ahead on the other screens. PlayIfAvailable decides the turn and stores the slot's
 * corner; Play and Resume show at that stored corner, so PlayIfAvailable has to run first.
 * m_Playing gates Pause, Resume and Stop, while m_Paused tells a hidden square from a visible one.
 */
#include "game/ads/ThumbnailCrossPromo.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameSettings.h"
#include "game/publisher_sdk/QuorvaneCallback.h"

namespace pz {

bool ThumbnailCrossPromo::PlayIfAvailable() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings || !settings->Ads.UseCrossPromo)
        return false;
    int& counter = GamesSinceLastThumbnail();
    counter += 1;
    // With a ThumbnailLevelCount of 3, the first two screens fetch and the third shows, after
    // which the count restarts from 0.
    m_Playing = counter >= settings->Ads.ThumbnailLevelCount();
    if (!m_Playing) {
        Quorvane::QuorvaneCallback::FetchThumbnail();
        return false;
    }
    m_AdPosition = SlotCorner();
    Quorvane::QuorvaneCallback::ShowInterstitial(m_AdPosition);
    m_Paused = false;
    counter = 0;
    return true;
}

void ThumbnailCrossPromo::Play() {
    Quorvane::QuorvaneCallback::ShowInterstitial(m_AdPosition);
    m_Paused = false;
}

void ThumbnailCrossPromo::Pause() {
    if (!m_Playing || m_Paused)
        return;
    m_Paused = true;
    Quorvane::QuorvaneCallback::CloseInterstitial();
}

void ThumbnailCrossPromo::Resume() {
    if (!m_Playing || !m_Paused)
        return;
    Quorvane::QuorvaneCallback::ShowInterstitial(m_AdPosition);
    m_Paused = false;
}

void ThumbnailCrossPromo::Stop() {
    if (!m_Playing)
        return;
    Quorvane::QuorvaneCallback::CloseInterstitial();
    // m_Paused keeps its value here; the next showing clears it.
    m_Playing = false;
}

void ThumbnailCrossPromo::FollowScreen(bool screenOnTop) {
    // Runs each frame, so the IsPaused tests keep the SDK to one call per change of screen.
    if (screenOnTop && IsPaused())
        Resume();
    else if (!screenOnTop && !IsPaused())
        Pause();
}

void ThumbnailCrossPromo::OnDestroy() {
    Stop();
}

Vector2 ThumbnailCrossPromo::SlotCorner() const {
    // Smallest x and largest y of the four corners: the top-left however the slot is turned.
    Vector2 corner{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    const auto* rect = dynamic_cast<const RectTransform*>(&GetGameObject().GetTransform());
    if (!rect)
        return Vector2(GetGameObject().GetTransform().Position());
    for (const Vector3& c : rect->GetWorldCorners()) {
        corner.x = std::min(corner.x, c.x);
        corner.y = std::max(corner.y, c.y);
    }
    return corner;
}

} // namespace pz
