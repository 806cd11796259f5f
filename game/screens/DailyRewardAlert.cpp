/*
 * Decides each frame whether the daily-reward button shows, whether its badge is lit and whether
 * the menu opens unprompted. UpdateVisibility is the hub: with AutoTriggerInGame it hides the
 * button and hands over to CheckAutoDisplay, otherwise it sets button and badge itself. Automatic
 * openings from either path end in TriggerButton, which restarts the timer that CheckAutoDisplay
 * waits on.
 */
#include "game/screens/DailyRewardAlert.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/GameSettings.h"
#include "game/flow/FlowChange.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/LevelManager.h"
#include "game/meta/DailyRewardDatabase.h"
#include "game/player/PlayerData.h"
#include "game/screens/DailyRewardAlertAnalytics.h"
#include "game/screens/DailyRewardPanel.h"

namespace pz {

namespace {
constexpr float kReopenDelay = 5.0f; // seconds between openings of the menu by itself
} // namespace

void DailyRewardAlert::OnFirstStart() {
    // The handlers hold a Ref and test it on each call, so an event does nothing once the alert no
    // longer resolves.
    m_Subscriptions += LevelManager::OnActivateGame.Subscribe([self = Ref<DailyRewardAlert>(this)] {
        if (DailyRewardAlert* alert = self.Get())
            alert->m_EnableAutoDisplay = false;
    });
    m_Subscriptions += Gameflow::OnActionPhaseReset.Subscribe([self = Ref<DailyRewardAlert>(this)] {
        if (DailyRewardAlert* alert = self.Get())
            alert->m_EnableAutoDisplay = true;
    });
    // UpdateVisibility stands first so that it runs whatever the other flags say. It returns false
    // under AutoTriggerInGame, which leaves that mode's openings to CheckAutoDisplay. The static
    // flag is shared by all alerts, so a menu built again does not reopen.
    if (UpdateVisibility() && m_DisplayOnBoot && s_AutoDisplay && GameInstance::IsDailyRewardAvailable()) {
        s_AutoDisplay = false;
        TriggerButton();
    }
}

void DailyRewardAlert::Update() {
    // Counted down before UpdateVisibility, which may test it in the same frame; it may run below
    // zero.
    m_RefreshTimer -= Time::DeltaTime();
    UpdateVisibility();
}

bool DailyRewardAlert::UpdateVisibility() {
    GameSettings* settings = GameSettings::Instance();
    const PlayerData* player = PlayerData::Instance();
    GameObject* root = m_WidgetRoot.Get();
    if (!settings || !player) {
        if (root)
            root->SetActive(false);
        return false;
    }
    GameSettings::DailyRewardsSettings& daily = settings->DailyRewards;
    if (!daily.Enabled) {
        if (root)
            root->SetActive(false);
        return false;
    }
    DailyRewardDatabase::CheckClock();
    if (daily.AutoTriggerInGame) {
        if (root)
            root->SetActive(false);
        CheckAutoDisplay();
        return false;
    }
    SendArmedNotification(); // the automatic opening, which sends it otherwise, does not run
    // A player exactly at DailyRewardLevel sees the button. Without Repopulate, 7 collected
    // rewards still show it and 8 hide it. The badge keeps its last alpha here.
    if ((HideUntilFirstAvailable && player->Level < daily.DailyRewardLevel()) ||
        (!daily.Repopulate && player->DailyRewardsCollected > 7)) {
        if (root)
            root->SetActive(false);
        return false;
    }
    if (root)
        root->SetActive(true);
    const bool available = GameInstance::IsDailyRewardAvailable();
    if (CanvasGroup* badge = m_AlertCanvas.Get())
        badge->SetAlpha(available ? 1.0f : 0.0f);
    return available;
}

void DailyRewardAlert::CheckAutoDisplay() {
    if (!m_EnableAutoDisplay || m_RefreshTimer > 0.0f || !OnCurrentScreen())
        return;
    SendArmedNotification();
    if (GameInstance::IsDailyRewardAvailable())
        TriggerButton();
}

void DailyRewardAlert::SendArmedNotification() {
    // Whether the menu opens by itself or from the button, the player is back on this screen
    // once the menu has closed: the first reward's reminder goes out then, not never.
    if (!DailyRewardPanel::HasPendingPushNotification || !OnCurrentScreen())
        return;
    // Cleared first, so one arming sends one reminder although this is reached every frame.
    DailyRewardPanel::HasPendingPushNotification = false;
    DailyRewardPanel::SendPushNotification();
}

bool DailyRewardAlert::OnCurrentScreen() const {
    const Gameflow* flow = Gameflow::Instance();
    Scene current;
    return flow && flow->GetCurrentScene(current) && current == GetGameObject().GetScene();
}

void DailyRewardAlert::TriggerButton() {
    // Restarted even when no FlowChange is found, so automatic attempts stay 5 seconds apart.
    m_RefreshTimer = kReopenDelay;
    if (DailyRewardAlertAnalytics* analytics = GetComponentInChildren<DailyRewardAlertAnalytics>(true))
        analytics->Trigger();
    if (FlowChange* change = GetComponentInChildren<FlowChange>(true))
        change->OnChange();
}

bool DailyRewardAlert::IsDisplayingAlert() const {
    const GameObject* root = m_WidgetRoot.Get();
    const CanvasGroup* badge = m_AlertCanvas.Get();
    // The root is tested too, because hiding it leaves the badge's alpha at 1.
    return root && root->ActiveInHierarchy() && badge && badge->Alpha() == 1.0f;
}

} // namespace pz
