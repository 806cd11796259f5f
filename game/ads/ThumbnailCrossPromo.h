#pragma once

#include "engine/core/Component.h"

namespace pz {

// The promotional square shown in a slot of the result screens every few finished levels.
class ThumbnailCrossPromo final : public Component {
public:
    // True when the square is now showing for this screen.
    bool PlayIfAvailable();
    void Play();
    void Pause();
    void Resume();
    void Stop();
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }

private:
    bool m_Playing = false;
    bool m_Paused = false;
};

} // namespace pz
