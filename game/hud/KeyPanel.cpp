/*
 * Shows the row of key icons and keeps one fade routine at a time. Game flow events and the static
 * calls reach the panel's ShowPanel, SetIcon or StartFade, mostly through s_Instance. ShowPanel
 * refreshes the icons, starts the fade-in and answers the next free icon. The routines share the
 * canvas group's alpha and m_Displaying, which tells a show whether it must fade in at all.
 */
#include "game/hud/KeyPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameSettings.h"
#include "game/flow/Gameflow.h"
#include "game/player/PlayerData.h"

namespace pz {

void KeyPanel::OnFirstStart() {
    const GameSettings* settings = GameSettings::Instance();
    // Missing settings count as enabled. The early return leaves s_Instance unset, so the static
    // calls find no panel.
    if (settings && !settings->Keys.Enabled) {
        pz::Destroy(&GetGameObject());
        return;
    }
    m_CanvasGroup = GetComponent<CanvasGroup>();
    if (!m_CanvasGroup)
        m_CanvasGroup = GetGameObject().AddComponent<CanvasGroup>();
    SetAlpha(0.0f);
    s_Instance = this;
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([this] {
        if (ShowInFrontEnd)
            ShowPanel(0.0f);
    });
    // The delayed show ignores the outcome. StartFade keeps only the latest request, so a Hide
    // arriving during the delay cancels the show.
    m_Subscriptions += Gameflow::OnActionPhaseEnd.Subscribe([this](bool) {
        if (ShowInResultScreen)
            ShowPanel(ResultScreenDelay);
    });
    m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([] { Hide(); });
    m_Subscriptions += Gameflow::OnActionPhaseFailure.Subscribe([] { Hide(); });
}

void KeyPanel::OnDestroy() {
    m_Subscriptions.Clear();
    if (s_Instance == this)
        s_Instance = nullptr;
}

int KeyPanel::KeyCount() {
    // An override of 0 is valid and shows no keys; -1 means there is none.
    if (m_KeyOverride >= 0)
        return m_KeyOverride;
    const PlayerData* player = PlayerData::Instance();
    return player ? player->Keys : 0;
}

void KeyPanel::OnLevelActivated() {
    if (KeyPanel* panel = s_Instance)
        if (panel->AlwaysActive)
            panel->ShowPanel(0.0f);
}

RectTransform* KeyPanel::EnableAndGetTarget() {
    KeyPanel* panel = s_Instance;
    return panel ? panel->ShowPanel(0.0f) : nullptr;
}

void KeyPanel::HighlightKey(int index) {
    // Changes the icon alone, not the count, so the next Refresh sets it from KeyCount again.
    if (KeyPanel* panel = s_Instance)
        panel->SetIcon(index, true);
}

void KeyPanel::SetOverride(int keys) {
    // The override is static: it can be set without a panel and applies to a later one until
    // cleared.
    m_KeyOverride = keys;
    Refresh();
}

void KeyPanel::ClearOverride() {
    m_KeyOverride = -1;
    Refresh();
}

void KeyPanel::Refresh() {
    KeyPanel* panel = s_Instance;
    if (!panel)
        return;
    const int count = KeyCount();
    // A count above the number of icons simply lights them all.
    for (int i = 0; i < static_cast<int>(panel->Keys.size()); ++i)
        panel->SetIcon(i, i < count);
}

void KeyPanel::ClearKeys() {
    KeyPanel* panel = s_Instance;
    if (!panel)
        return;
    for (int i = 0; i < static_cast<int>(panel->Keys.size()); ++i)
        panel->SetIcon(i, false);
}

void KeyPanel::Hide() {
    if (KeyPanel* panel = s_Instance)
        panel->StartFade(panel->HideRoutine());
}

RectTransform* KeyPanel::ShowPanel(float delay) {
    Refresh();
    StartFade(ShowRoutine(delay));
    // The count is also the index of the next free icon: with three icons and one key it is 1, the
    // second icon. With three keys the answer is null, though the panel still shows.
    const int index = KeyCount();
    if (index < 0 || index >= static_cast<int>(Keys.size()))
        return nullptr;
    Image* icon = Keys[static_cast<size_t>(index)].Get();
    return icon ? icon->GetRectTransform() : nullptr;
}

void KeyPanel::SetIcon(int index, bool on) {
    if (index < 0 || index >= static_cast<int>(Keys.size()))
        return;
    if (Image* icon = Keys[static_cast<size_t>(index)].Get())
        icon->SetEnabled(on);
}

void KeyPanel::SetAlpha(float alpha) {
    if (CanvasGroup* group = m_CanvasGroup.Get())
        group->SetAlpha(alpha);
}

void KeyPanel::StartFade(Routine routine) {
    // The old routine must stop first, or two fades would write the alpha in turn.
    if (m_Fade)
        StopRoutine(m_Fade);
    m_Fade = {};
    // On an inactive object the request is dropped, and alpha and m_Displaying stay as they were.
    if (GetGameObject().ActiveInHierarchy())
        m_Fade = StartRoutine(std::move(routine));
}

Routine KeyPanel::ShowRoutine(float delay) {
    if (delay > 0.0f)
        co_await WaitForSeconds(delay);
    // A panel already displayed skips the fade, but its DisplayTime starts afresh because this
    // routine replaced the earlier one.
    if (!m_Displaying) {
        // From the alpha the panel has: a show that cuts a fade-out short rises from where the
        // fade left it instead of blinking out first.
        const float from = m_CanvasGroup ? std::clamp(m_CanvasGroup->Alpha(), 0.0f, 1.0f) : 0.0f;
        // Starting part-way keeps the speed of the fade: from alpha 0.5 with a duration of 0.2, t
        // starts at 0.1 and half the time remains.
        for (float t = from * FadeInDuration; t < FadeInDuration; t += Time::DeltaTime()) {
            SetAlpha(t / FadeInDuration);
            co_await WaitForFrame();
        }
        SetAlpha(1.0f);
        // Set only after the full fade-in, so a show that interrupts one carries on from the alpha
        // reached.
        m_Displaying = true;
    }
    if (AlwaysActive)
        co_return;
    co_await WaitForSeconds(DisplayTime);
    co_await HideRoutine();
}

Routine KeyPanel::HideRoutine() {
    // Starts from the alpha the panel has, so hiding a panel that never showed stays invisible
    // instead of flashing in for a frame.
    const float from = m_CanvasGroup ? m_CanvasGroup->Alpha() : 1.0f;
    // No longer displayed from the first frame of the fade: a show arriving meanwhile must
    // bring the panel back up, not find it "displayed" and leave it half faded.
    m_Displaying = false;
    for (float t = 0.0f; t < FadeOutDuration; t += Time::DeltaTime()) {
        // Scales the starting alpha: from 0.5, half-way through the fade gives 0.25.
        SetAlpha(from * (1.0f - t / FadeOutDuration));
        co_await WaitForFrame();
    }
    // The loop ends without writing the final value, so it is set here.
    SetAlpha(0.0f);
    m_Displaying = false;
}

} // namespace pz
