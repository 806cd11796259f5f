/*
 * Counts unscaled time towards HideTimer and unlocks the button when it is reached. Refresh
 * derives the fill, the button state and whether Update goes on from the same two values, so
 * Restart must enable the component again before each new count.
 */
#include "game/publisher_sdk/HideButton.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace pz::Quorvane {

void HideButton::OnCreate() {
    if (Button* button = m_Button.Get())
        button->OnClick.Bind(this, [self = Ref<HideButton>(this)] {
            if (HideButton* hide = self.Get())
                hide->OnClick();
        });
}

void HideButton::OnFirstStart() {
    Refresh();
}

void HideButton::Restart(float seconds) {
    // A negative time counts as 0, which makes the button pressable at once.
    HideTimer = std::max(0.0f, seconds);
    m_Elapsed = 0.0f;
    SetEnabled(true);
    Refresh();
}

void HideButton::Update() {
    // Real time: the ad counts while the game stands paused behind it.
    m_Elapsed += Time::UnscaledDeltaTime();
    Refresh();
}

void HideButton::Refresh() {
    // The zero check avoids a division by zero; 1.5 s into a 3 s timer the fill is 0.5.
    const float fill = HideTimer > 0.0f ? std::min(1.0f, m_Elapsed / HideTimer) : 1.0f;
    if (Image* image = HideImage.Get())
        image->SetFillAmount(fill);
    if (Button* button = m_Button.Get())
        button->SetInteractable(Pressable());
    if (Pressable())
        SetEnabled(false); // nothing more to count
}

void HideButton::OnClick() {
    if (!Pressable())
        return;
    if (OnHideButtonClicked)
        OnHideButtonClicked();
}

} // namespace pz::Quorvane
