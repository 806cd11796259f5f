#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pz {

// The promotional square shown in a slot of the result screens every few finished levels
// (GameSettings::Ads.ThumbnailLevelCount, counting success and failure screens alike); on the
// screens where it is not shown it is fetched in advance. The component sits on the slot's
// rectangle: the square's top-left corner is the slot's. The square is the publisher's, asked for
// through its callback object. Main thread.
class ThumbnailCrossPromo final : public Component {
public:
    // Where the count of result screens since the last square lives (the session state stands
    // above this layer and binds its own; unbound, a counter of this class is used).
    static void BindCounter(int* gamesSinceLastThumbnail) { s_Counter = gamesSinceLastThumbnail; }
    static int& GamesSinceLastThumbnail() { return s_Counter ? *s_Counter : s_OwnCounter; }

    // Called by the result and failure screens when they start: counts the screen and shows the
    // square when its turn has come (true), or fetches it in advance (false). Off with
    // UseCrossPromo: nothing moves.
    bool PlayIfAvailable();
    // Shows the square again at the slot's corner and clears the pause.
    void Play();
    // Hides the square for a while (a screen on top, a video), if it shows and is not paused.
    void Pause();
    // Shows the square again at the same corner after Pause.
    void Resume();
    // Hides the square for good (the player goes on).
    void Stop();
    // Every frame of the screen that started it: shown while that screen is the one on top,
    // hidden (and kept for later) while another covers it.
    void FollowScreen(bool screenOnTop);
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    // The slot's top-left corner in screen pixels, as taken by the last PlayIfAvailable.
    Vector2 AdPosition() const { return m_AdPosition; }

protected:
    void OnDestroy() override; // a square still showing is hidden

private:
    Vector2 SlotCorner() const;

    bool m_Playing = false;
    bool m_Paused = false;
    Vector2 m_AdPosition{0.0f, 0.0f};

    static inline int* s_Counter = nullptr;
    static inline int s_OwnCounter = 0;
};

} // namespace pz
