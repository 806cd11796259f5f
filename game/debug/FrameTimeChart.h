#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/debug/ChartLineStrip.h"

namespace pz {

// The frame-time panel of the development overlay: the real duration of the last frames as a
// line chart. Records only while enabled (the debug tools enable it while the overlay is open).
class FrameTimeChart final : public Component {
public:
    static constexpr int kFrames = 120;

    FrameTimeChart();
    // The recorded frame times in milliseconds (a ring buffer) and the index of the oldest.
    const std::vector<float>& Values() const { return m_Values; }
    int OldestIndex() const { return m_Next; }
    // Adds one frame time (the per-frame hook calls it with the frame's real duration).
    void Record(float milliseconds);

protected:
    void OnFirstStart() override;
    // Every frame: records the frame's real (unscaled) duration.
    void Update() override;

private:
    void Draw();

    std::vector<float> m_Values; // up to kFrames; the oldest at m_Next once full
    int m_Next = 0;
    ChartLineStrip m_Strip{kFrames};
    Subscriptions m_Subscriptions;
};

} // namespace pz
