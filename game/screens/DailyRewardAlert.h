#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class CanvasGroup;
class GameObject;

// The daily-reward button of a menu: a badge while a reward is waiting, and the daily-reward
// menu opened by itself (once per run when the button first shows, or again and again while
// a reward waits, as the settings choose). Opening goes through the FlowChange in its
// children; the DailyRewardAlertAnalytics there reports the press. Main thread.
class DailyRewardAlert final : public Component {
public:
    // Editor values.
    Ref<CanvasGroup> m_AlertCanvas; // the badge
    bool HideUntilFirstAvailable = false;
    Ref<GameObject> m_WidgetRoot; // the button
    bool m_DisplayOnBoot = true;
    float m_RefreshTimer = 0.0f; // seconds before the menu may open by itself again

    static inline bool s_AutoDisplay = true; // the menu opens by itself once per run

    // Shows or hides the button and its badge; true when the badge is lit.
    bool UpdateVisibility();
    // Opens the daily-reward menu and reports the press.
    void TriggerButton();
    // Opens the menu by itself when it may: on the flow's current screen, outside a level, not
    // within 5 seconds of the last opening, and a reward is due. Sends an armed notification.
    void CheckAutoDisplay();
    // Schedules the reminder armed by a new player's first collection, once this button's
    // screen is the flow's current one again (the daily-reward menu has closed).
    void SendArmedNotification();
    // The button shows with its badge lit.
    bool IsDisplayingAlert() const;
    bool AutoDisplayEnabled() const { return m_EnableAutoDisplay; }

protected:
    void OnFirstStart() override; // the first showing; listens to the level's start and reset
    void Update() override;       // counts the refresh timer down and updates the visibility

private:
    bool OnCurrentScreen() const;

    bool m_EnableAutoDisplay = true;
    Subscriptions m_Subscriptions;
};

} // namespace pz
