/*
 * Shows the session's remaining time in two forms, a dial and a closing countdown. The start of an
 * action phase enables it, and success or failure disables and hides it. In between, Update
 * rewrites both labels every frame and then lets Show decide which are visible.
 */
#include "game/hud/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlaySession.h"

namespace pz {

std::string Clock::FormatTimeLeft(float seconds) {
    // Rounding up keeps 0:00 for when time has run out: 0.2 reads 0:01 and 59.5 reads 1:00.
    const int whole = seconds > 0.0f ? static_cast<int>(std::ceil(seconds)) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

void Clock::OnFirstStart() {
    m_Subscriptions += Gameflow::OnActionPhaseStart.Subscribe([this] {
        m_Enabled = true;
        Show(false, false);
    });
    const auto stop = [this] {
        m_Enabled = false;
        Show(false, false);
    };
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe(stop);
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe(stop);
    Show(false, false);
}

void Clock::OnDestroy() {
    m_Subscriptions.Clear();
}

void Clock::Update() {
    if (!m_Enabled)
        return;
    // With 2.4 seconds left the dial reads 0:03 and the countdown 3; with 0.5 left, 0:01 and 1. At
    // exactly 3.0 the countdown is still hidden, so its label's 4 is never seen.
    const float t = PlaySession::Current().TimeLeft;
    const LevelSettings* level = GameInstance::CurrentLevel();
    const float timer = level ? level->timer : 0.0f;
    // Until the first touch sets the owner off, the session's TimeLeft holds a placeholder above any timer:
    // the dial shows the full walk.
    if (m_TimerLabel)
        m_TimerLabel->SetText(FormatTimeLeft(std::min(t, timer)));
    // Truncated and shifted by one, so the last three seconds read 3, 2, 1.
    if (m_TimeLabel)
        m_TimeLabel->SetText(std::to_string(static_cast<int>(t) + 1));
    Show(t > 0.0f && t<3.0f, timer> 0.0f);
}

void Clock::Show(bool countdown, bool timer) {
    if (m_TimeLabel)
        m_TimeLabel->SetEnabled(countdown);
    if (m_ClockLayout)
        m_ClockLayout->SetActive(countdown);
    if (m_TimerLabel)
        m_TimerLabel->SetEnabled(timer);
    if (m_TimerLayout)
        m_TimerLayout->SetActive(timer);
}

} // namespace pz
