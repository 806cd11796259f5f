/*
 * Shows the closing seconds of an action phase, read from "TimeLeft". The phase start arms
 * m_Enabled, success or failure disarms it, and Update works only while it is armed.
 */
#include "game/hud/Clock.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"

namespace pz {

void Clock::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] {
        m_Enabled = true;
        Show(false);
    });
    const auto stop = [this] {
        m_Enabled = false;
        Show(false);
    };
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe(stop);
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe(stop);
    Show(false);
}

void Clock::OnDestroy() {
    // The phase handlers capture a bare this and must not outlive the component.
    m_Subscriptions.Clear();
}

void Clock::Update() {
    if (!m_Enabled)
        return;
    const float t = GameInstance::Get("TimeLeft");
    // Truncated and shifted by one, so the last three seconds read 3, 2, 1.
    if (m_TimeLabel)
        m_TimeLabel->SetText(std::to_string(static_cast<int>(t) + 1));
    // Both ends are excluded: 2.5 reads 3 and 0.4 reads 1, but 3.0 would read 4 and 0 would read
    // 1.
    Show(t > 0.0f && t < 3.0f);
}

void Clock::Show(bool visible) {
    if (m_TimeLabel)
        m_TimeLabel->SetEnabled(visible);
    if (m_ClockLayout)
        m_ClockLayout->SetActive(visible);
}

} // namespace pz
