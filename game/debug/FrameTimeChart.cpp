/*
 * Keeps the latest frame times in a ring buffer and draws them with their mean and peak whenever
 * the overlay draws. Update feeds Record, and Draw passes the buffer and its oldest index to the
 * line strip, which puts the samples in time order.
 */
#include "game/debug/FrameTimeChart.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/debugui/DebugOverlay.h"
#include "engine/debugui/DebugUI.h"

namespace pz {

FrameTimeChart::FrameTimeChart() {
    m_Values.reserve(kFrames);
}

void FrameTimeChart::OnFirstStart() {
    m_Subscriptions += DebugOverlay::OnDraw.Subscribe([self = Ref<FrameTimeChart>(this)] {
        if (FrameTimeChart* chart = self.Get())
            chart->Draw();
    });
}

void FrameTimeChart::Update() {
    // Seconds to milliseconds: 0.016 becomes 16.
    Record(Time::UnscaledDeltaTime() * 1000.0f);
}

void FrameTimeChart::Record(float milliseconds) {
    // While the buffer fills, m_Next stays 0, which is the oldest entry. Once it holds 120, the
    // next value overwrites index 0 and m_Next moves to 1, again the oldest.
    if (static_cast<int>(m_Values.size()) < kFrames) {
        m_Values.push_back(milliseconds);
        return;
    }
    m_Values[static_cast<size_t>(m_Next)] = milliseconds;
    m_Next = (m_Next + 1) % kFrames;
}

void FrameTimeChart::Draw() {
    if (DebugUI::Begin("Frame time", {10, 10, 300, 150})) {
        float peak = 0;
        float sum = 0;
        for (const float v : m_Values) {
            peak = std::max(peak, v);
            sum += v;
        }
        const float mean = m_Values.empty() ? 0.0f : sum / static_cast<float>(m_Values.size());
        char caption[96];
        std::snprintf(caption, sizeof caption, "%.1f ms mean, %.1f peak, %zu frames",
                      static_cast<double>(mean), static_cast<double>(peak), m_Values.size());
        DebugUI::Text(caption);
        const Rect area = DebugUI::ReserveArea(0, 70);
        DebugUI::FillRect(area, {0.05f, 0.05f, 0.08f, 1.0f});
        // Scaled to at least two frames at 60 per second, so a steady run sits mid-chart.
        m_Strip.SetValues(area, m_Values, m_Next, 0.0f, std::max(33.4f, peak), 2.0f);
        // With fewer than two recorded values the strip has no segments, so no line appears.
        DebugUI::Triangles(m_Strip.Vertices(), m_Strip.Indices(), {0.35f, 0.9f, 0.45f, 1.0f});
    }
    DebugUI::End();
}

} // namespace pz
