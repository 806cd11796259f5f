/*
 * Turns a stream of frame durations into quality level changes. AddFrame gathers them into a
 * window; once that is full, CloseWindow reduces it to its median and judges it against the
 * target. Level changes go through ChangeTo, which restarts the run counters and has the next
 * window thrown away.
 */
#include "engine/render/QualityGovernor.h"

#include <algorithm>

namespace pz {
namespace {
int Index(RenderQuality::Level level) {
    return static_cast<int>(level);
}
} // namespace

QualityGovernor::QualityGovernor(RenderQuality::Level start, const Settings& settings)
    : m_Settings(settings), m_Level(start) {}

RenderQuality::Level QualityGovernor::AddFrame(double seconds) {
    // Written as a negated comparison so that NaN is dropped along with zero and negative times.
    if (!(seconds > 0) || seconds > m_Settings.ignoreAboveSeconds)
        return m_Level;
    m_Window.push_back(seconds);
    m_WindowSeconds += seconds;
    // Both limits must be met: at 60 frames a second about 30 frames fill the default 0.5 s, while
    // 0.2 s frames wait for the fourth, at 0.8 s.
    if (m_WindowSeconds >= m_Settings.windowSeconds &&
        static_cast<int>(m_Window.size()) >= m_Settings.windowMinFrames)
        CloseWindow();
    return m_Level;
}

void QualityGovernor::CloseWindow() {
    // The median, not the mean: one stall in a window of smooth frames is not a slow window.
    auto middle = m_Window.begin() + static_cast<std::ptrdiff_t>(m_Window.size() / 2);
    std::nth_element(m_Window.begin(), middle, m_Window.end());
    const double median = *middle;
    m_Window.clear();
    m_WindowSeconds = 0;
    if (m_Settling) {
        m_Settling = false;
        return;
    }
    // With the defaults a trial fails above 17.5 ms. Only a step up starts one, so a lower level
    // exists to return to; filling the step-down count bars another try.
    if (m_TrialWindows > 0) {
        --m_TrialWindows;
        if (median > m_Settings.targetSeconds * m_Settings.trialFactor) {
            m_StepDowns[Index(m_Level)] = m_Settings.stepDownsBeforeLock;
            ChangeTo(static_cast<RenderQuality::Level>(Index(m_Level) - 1));
            return;
        }
    }
    const bool slow = median > m_Settings.targetSeconds * m_Settings.slowFactor;
    const bool fast = median < m_Settings.targetSeconds * m_Settings.fastFactor;
    // A window that is neither slow nor fast breaks both runs.
    m_SlowWindows = slow ? m_SlowWindows + 1 : 0;
    m_FastWindows = fast ? m_FastWindows + 1 : 0;
    if (m_SlowWindows >= m_Settings.slowWindowsToStepDown && m_Level != RenderQuality::Level::Low) {
        ++m_StepDowns[Index(m_Level)];
        ChangeTo(static_cast<RenderQuality::Level>(Index(m_Level) - 1));
    } else if (m_FastWindows >= m_Settings.fastWindowsToStepUp && m_Level != RenderQuality::Level::High) {
        const auto up = static_cast<RenderQuality::Level>(Index(m_Level) + 1);
        if (m_StepDowns[Index(up)] < m_Settings.stepDownsBeforeLock) {
            ChangeTo(up);
            // Must follow ChangeTo, which zeroes it.
            m_TrialWindows = m_Settings.trialWindows;
        }
        m_FastWindows = 0;
    }
}

void QualityGovernor::ChangeTo(RenderQuality::Level level) {
    m_Level = level;
    m_SlowWindows = m_FastWindows = 0;
    m_TrialWindows = 0;
    m_Settling = true;
}

} // namespace pz
