#pragma once

#include <array>
#include <vector>

#include "engine/render/RenderQuality.h"

namespace pz {

// Picks the quality level from measured frame times: steps down when frames run long, up again
// only when they run very short for a long while, and never flaps between two levels. A pure
// function of the frame times it is fed (no clock of its own), so it is tested without a window.
class QualityGovernor {
public:
    struct Settings {
        double targetSeconds = 1.0 / 60; // the frame time aimed at
        double slowFactor = 1.2;         // a window whose median is above target * this is slow
        double fastFactor = 0.6;         // ... below target * this is fast
        int slowWindowsToStepDown = 2;   // consecutive slow windows before a step down
        int fastWindowsToStepUp = 10;    // consecutive fast windows before a step up
        int stepDownsBeforeLock = 2;     // a level left this often for being slow is not tried again
        // A level stepped up to is on trial for its first windows: it must hold the target itself
        // (a median within target * trialFactor), or it is left at once and not tried again, so
        // the governor never settles at a level that draws 50 frames a second where the one
        // below drew 60.
        int trialWindows = 6;
        double trialFactor = 1.05;
        double windowSeconds = 0.5;      // a window closes once it holds this much frame time
        int windowMinFrames = 4;         // ... and at least this many frames
        double ignoreAboveSeconds = 1.0; // longer frames (a scene load, a stall) are not counted
    };

    explicit QualityGovernor(RenderQuality::Level start) : QualityGovernor(start, Settings{}) {}
    QualityGovernor(RenderQuality::Level start, const Settings& settings);

    // Counts one frame's duration in seconds; returns the level to draw the next frame at.
    RenderQuality::Level AddFrame(double seconds);
    RenderQuality::Level Current() const { return m_Level; }

private:
    void CloseWindow();
    void ChangeTo(RenderQuality::Level level);

    Settings m_Settings;
    RenderQuality::Level m_Level;
    std::vector<double> m_Window;
    double m_WindowSeconds = 0;
    bool m_Settling = false; // the first window after a change shows the change's own cost
    int m_TrialWindows = 0;  // windows left of a stepped-up level's trial
    int m_SlowWindows = 0;
    int m_FastWindows = 0;
    std::array<int, RenderQuality::kLevelCount> m_StepDowns{}; // by level left
};

} // namespace pz
