#pragma once

namespace pz {

// Keeps a window's frames to the display's rate when the swap does not wait for the display (no
// vertical sync, as on a virtual X server): after each frame it tells how long to wait so frames
// start on a steady grid of one refresh interval. A frame that ran late starts a new grid at once;
// it is never made up for by a burst of short ones. A pure function of the times it is given.
class FramePacer {
public:
    // An interval of 0 or less never waits.
    explicit FramePacer(double intervalSeconds) : m_Interval(intervalSeconds) {}

    // The frame whose swap returned at `now` (seconds on any steady clock): how long to wait,
    // in seconds, before the next frame starts.
    double WaitAfter(double now);
    double Interval() const { return m_Interval; }

private:
    double m_Interval;
    double m_Next = 0;
    bool m_Started = false;
};

} // namespace pz
