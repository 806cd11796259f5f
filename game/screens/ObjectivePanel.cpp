/*
 * Draws the objective in one slot of the player record and turns the card's buttons into changes
 * of that record. The slot is read anew through CurrentObjective at each step, because a claim or
 * a replacement changes what it holds. Skip and renew go in stages: the button plays a video, a
 * watched video starts the reward meter, and the meter's answer leads to the Skip routine or to
 * Renew. Meter answers reach each subscribed card, so the static s_RVButtonIndex names the one
 * that acts. While Skip runs, m_Skipping closes the buttons.
 */
#include "game/screens/ObjectivePanel.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/GA.h"
#include "game/ads/RVReward.h"
#include "game/data/ObjectiveData.h"
#include "game/meta/ObjectiveDatabase.h"
#include "game/player/PlayerData.h"
#include "game/player/SaveSystem.h"
#include "game/player/Wallet.h"
#include "game/widgets/CoinRoller.h"

namespace pz {

namespace {
// The meter hands its id back with the answer; OnMeterAnswer compares it with these two to tell a
// skip from a renew.
constexpr const char* kSkipMeterId = "SkipObjective";
constexpr const char* kRenewMeterId = "RenewObjective";

// Drops the fraction, so progress of 2.9 out of 3 reads "2 / 3" and does not look finished.
std::string Whole(float value) {
    return std::to_string(static_cast<long long>(value));
}

// A caption broken into lines that fit the label's width, at spaces (labels do not wrap).
void SetWrapped(Text& label, const std::string& text) {
    const RectTransform* rect = label.GetRectTransform();
    const float width = rect ? rect->GetRect().width : 0.0f;
    // A label with no rectangle or no width yet gets the text unbroken, since there is nothing to
    // fit it to.
    if (width <= 0.0f || UI::MeasureText(text, label.FontSize()).x <= width) {
        label.SetText(text);
        return;
    }
    std::string wrapped, line;
    size_t from = 0;
    while (from <= text.size()) {
        // The minimum turns "not found" into the end of the text, so the last word is taken too.
        // For "Sink 5 balls" (12 characters) from goes 0, 5, 7 and then 13, which ends the loop.
        const size_t space = std::min(text.find(' ', from), text.size());
        const std::string word = text.substr(from, space - from);
        const std::string longer = line.empty() ? word : line + " " + word;
        // Breaks only before a word that follows another, so a single word wider than the label
        // stays whole on its own line.
        if (!line.empty() && UI::MeasureText(longer, label.FontSize()).x > width) {
            wrapped += (wrapped.empty() ? "" : "\n") + line;
            line = word;
        } else {
            line = longer;
        }
        from = space + 1;
    }
    // The last line is still pending when the loop ends.
    wrapped += (wrapped.empty() ? "" : "\n") + line;
    label.SetText(wrapped);
}
} // namespace

void ObjectivePanel::OnFirstStart() {
    // The handlers hold a Ref instead of this, so an answer that finds the card gone does nothing.
    Ref<ObjectivePanel> self(this);
    // Both answers of the meter go on alike: shown (OnStart) or not shown (OnCancel).
    m_Subscriptions += RVReward::OnStart.Subscribe([self](std::string id, bool) {
        if (ObjectivePanel* panel = self.Get())
            panel->OnMeterAnswer(id);
    });
    m_Subscriptions += RVReward::OnCancel.Subscribe([self](std::string id) {
        if (ObjectivePanel* panel = self.Get())
            panel->OnMeterAnswer(id);
    });
    DisplayInfo(true);
}

void ObjectivePanel::OnDestroy() {
    m_Subscriptions.Clear();
    // A flow this card started ends with it; the next card in the slot starts its own.
    if (s_RVButtonIndex == m_Index)
        s_RVButtonIndex = -1;
}

void ObjectivePanel::Update() {
    RefreshRenewTimer();
}

PlayerObjective* ObjectivePanel::CurrentObjective() const {
    PlayerData* player = PlayerData::Instance();
    return player ? player->GetObjectiveBySlot(m_Index) : nullptr;
}

// True also means that CurrentObjective is not null; DisplayInfo, OnClaim and OnSkip use the
// pointer on the strength of it.
bool ObjectivePanel::IsRunning() const {
    const PlayerObjective* objective = CurrentObjective();
    return objective && objective->ActiveSlot >= 0 && objective->CooldownExpiry == 0;
}

void ObjectivePanel::SetAnimatorBool(const char* name, bool value) {
    if (Animator* animator = m_PanelAnimator.Get(); animator && animator->HasParameter(name))
        animator->SetBool(name, value);
}

void ObjectivePanel::SetAnimatorTrigger(const char* name) {
    if (Animator* animator = m_PanelAnimator.Get(); animator && animator->HasParameter(name))
        animator->SetTrigger(name);
}

void ObjectivePanel::DisplayInfo(bool updateMeters) {
    PlayerObjective* objective = CurrentObjective();
    const bool running = IsRunning();
    const std::string caption = objective ? objective->ToString() : std::string();
    SetAnimatorBool("Active", running);
    if (running) {
        SetAnimatorBool("Complete", objective->IsComplete());
        for (const Ref<Text>& text : m_Caption)
            if (text)
                SetWrapped(*text, caption);
    } else {
        // A cooling objective is never shown as complete, whatever its values say.
        SetAnimatorBool("Complete", false);
        if (Text* text = m_RenewCaption.Get())
            SetWrapped(*text, caption);
    }
    if (Image* icon = m_Icon.Get()) {
        const ObjectiveDatabase* database = ObjectiveDatabase::Instance();
        const std::string sprite = database && objective ? database->GetSprite(objective->ObjectiveID) : "";
        if (!sprite.empty())
            icon->SetSprite(sprite);
    }
    RefreshRenewTimer();

    const std::vector<float> targets = objective ? objective->GetTargetValues() : std::vector<float>{};
    // An objective without targets gets a meter up to 1 rather than 0. With several targets, only
    // the first target and the first value are shown.
    const float target = targets.empty() ? 1.0f : targets.front();
    const float value = objective && !objective->Values.empty() ? objective->Values.front() : 0.0f;
    if (Slider* meter = m_Meter.Get()) {
        meter->SetMaxValue(target);
        meter->SetValueWithoutNotify(std::min(value, target));
    }
    // Stopping here leaves the old count and reward on the card. OnClaim relies on this: the
    // claimed amounts stay readable until Renew redraws with true.
    if (!updateMeters)
        return;
    // Capped at the target: a value of 12 against 10 reads "10 / 10".
    const std::string meterText = Whole(std::min(value, target)) + " / " + Whole(target);
    for (const Ref<Text>& text : m_MeterCaption)
        if (text)
            text->SetText(meterText);
    const ObjectiveData* data = objective ? objective->Definition() : nullptr;
    for (const Ref<Text>& text : m_Reward)
        if (text)
            text->SetText(data ? std::to_string(data->reward) : "");
}

// Runs every frame, so m_ShownTimer remembers the text on the label and the label is set only when
// the text changes.
void ObjectivePanel::RefreshRenewTimer() {
    PlayerObjective* objective = CurrentObjective();
    if (!objective || objective->CooldownExpiry == 0) {
        if (Text* timer = m_RenewTimer.Get(); timer && !m_ShownTimer.empty()) {
            m_ShownTimer.clear();
            timer->SetText("");
        }
        return;
    }
    const int64_t left = ObjectiveDatabase::RemainingCooldown(*objective);
    if (left <= 0) {
        // A cooldown that runs out by itself renews the card without writing a save.
        Renew(false);
        return;
    }
    // Whole hours, not the hours of a day: a full day's wait reads 24:00:00, not 00:00:00, and a
    // longer cooldown does not wrap.
    const int64_t seconds = left / WallClock::TicksPerSecond;
    char text[32];
    // 90061 seconds read 25:01:01. Part seconds are dropped, so the last one reads 00:00:00 until
    // the cooldown is over.
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    if (m_ShownTimer != text) {
        m_ShownTimer = text;
        if (Text* timer = m_RenewTimer.Get())
            timer->SetText(text);
    }
}

void ObjectivePanel::OnClaim() {
    PlayerObjective* objective = CurrentObjective();
    // A second tap before the card has changed, or a tap on a card still counting, pays nothing.
    if (m_Skipping || !IsRunning() || !objective->IsComplete())
        return;
    GA::DesignEvent("ObjectivesClaimed");
    ClaimObjective(true);
}

// OnClaim passes true to redraw at once. Skip passes false, so the completed look stays up until
// its own call to Renew.
void ObjectivePanel::ClaimObjective(bool refreshUI) {
    PlayerData* player = PlayerData::Instance();
    ObjectiveDatabase* database = ObjectiveDatabase::Instance();
    PlayerObjective* claimed = CurrentObjective();
    if (!player || !database || !claimed)
        return;
    const ObjectiveData* data = claimed->Definition();
    // Read before the slot is replaced; claimed is not used after that. An objective without a
    // definition pays 0 but still leaves the slot.
    const int reward = data ? data->reward : 0;
    claimed->Complete();
    database->ReplaceObjective(m_Index);
    // The cooldown goes on the replacement, so the slot already holds the next objective while the
    // card counts down.
    if (PlayerObjective* next = CurrentObjective())
        ObjectiveDatabase::StartCooldown(*next);
    if (refreshUI)
        DisplayInfo(false);
    // The claim and its coins in one write.
    Wallet::Credit(reward, "objective");
    if (CoinRoller* roller = m_CoinRoller.Get())
        roller->RollOut(reward);
    m_ButtonSFX.Play();
    SetAnimatorTrigger("Claim");
}

void ObjectivePanel::Renew(bool byVideo) {
    PlayerObjective* objective = CurrentObjective();
    if (!objective)
        return;
    // Must come before DisplayInfo, which calls RefreshRenewTimer: with an expired cooldown still
    // set, that would call Renew again, without end.
    objective->CooldownExpiry = 0;
    SetAnimatorTrigger("Renew");
    DisplayInfo(true);
    // A video watched for it is worth keeping across a restart.
    if (byVideo)
        SaveSystem::Save();
}

void ObjectivePanel::OnSkip() {
    PlayerObjective* objective = CurrentObjective();
    if (m_Skipping || !IsRunning())
        return;
    m_ButtonSFX.Play();
    GA::DesignEvent("ObjectiveSkipType:" + objective->ObjectiveID);
    // The id is copied, not the pointer, because the slot may hold another objective by the time
    // the video ends.
    const std::string id = objective->ObjectiveID;
    AdsPlayer::Play(true, "ObjectiveSkip", AdsPlayer::For(this, [id](ObjectivePanel& panel, bool watched) {
                        if (!watched)
                            return;
                        // Owner and objective are set before the meter plays, so even an answer
                        // raised within that call finds them. An unwatched video changes neither.
                        s_RVButtonIndex = panel.m_Index;
                        panel.m_VideoObjective = id;
                        RVReward::Play(kSkipMeterId);
                    }));
}

void ObjectivePanel::OnRenew() {
    PlayerObjective* objective = CurrentObjective();
    // The opposite condition to OnSkip, which needs a card without a cooldown: in any one state at
    // most one of the two buttons starts a video.
    if (m_Skipping || !objective || objective->CooldownExpiry == 0)
        return;
    m_ButtonSFX.Play();
    const std::string id = objective->ObjectiveID;
    AdsPlayer::Play(true, "ObjectiveRefresh", AdsPlayer::For(this, [id](ObjectivePanel& panel, bool watched) {
                        if (!watched)
                            return;
                        s_RVButtonIndex = panel.m_Index;
                        panel.m_VideoObjective = id;
                        RVReward::Play(kRenewMeterId);
                    }));
}

void ObjectivePanel::OnMeterAnswer(const std::string& id) {
    // With s_RVButtonIndex at 1, the cards of slots 0 and 2 return here and leave the flow to its
    // owner. An unrelated meter id does not end the flow either.
    if (s_RVButtonIndex != m_Index || (id != kSkipMeterId && id != kRenewMeterId))
        return;
    // One answer per video: a later showing of the meter (another screen's) finds no owner.
    s_RVButtonIndex = -1;
    const std::string watchedFor = std::move(m_VideoObjective);
    // A moved-from string may still hold text, so it is emptied explicitly.
    m_VideoObjective.clear();
    PlayerObjective* objective = CurrentObjective();
    // The slot may have moved on while the video played (its cooldown ran out, a claim): the
    // video then pays for nothing it was not watched for.
    if (!objective || objective->ObjectiveID != watchedFor || m_Skipping)
        return;
    if (id == kSkipMeterId) {
        // Checked again because the answer comes long after the tap; likewise a cooldown that has
        // already ended is not renewed twice.
        if (IsRunning())
            StartRoutine(Skip(Ref<ObjectivePanel>(this), watchedFor));
    } else if (objective->CooldownExpiry != 0) {
        Renew(true);
    }
}

// Shows the card complete, claims after 0.2 s and renews 1 s later, about 1.2 s in all. The
// arguments are taken by value so that they last across the waits; the card may not, hence the
// check of self after each one.
Routine ObjectivePanel::Skip(Ref<ObjectivePanel> self, std::string objectiveId) {
    self->m_Skipping = true;
    if (CanvasGroup* group = self->m_CanvasGroup.Get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
    // Marked before the redraw, which reads IsComplete for the animator.
    if (PlayerObjective* objective = self->CurrentObjective())
        objective->MarkComplete();
    self->DisplayInfo(true);
    co_await WaitForSecondsRealtime(0.2f);
    if (!self)
        co_return;
    const PlayerObjective* objective = self->CurrentObjective();
    // If the slot changed during the wait, nothing is claimed, so no reward is paid for a
    // different objective.
    if (objective && objective->ObjectiveID == objectiveId)
        self->ClaimObjective(false);
    co_await WaitForSecondsRealtime(1.0f);
    if (!self)
        co_return;
    // The replacement starts counting at once: the video paid for the wait too.
    self->Renew(true);
    // Input comes back only after the renew, so no tap lands on the card between the claim and the
    // next objective.
    if (CanvasGroup* group = self->m_CanvasGroup.Get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    self->m_Skipping = false;
}

void ObjectivePanel::ReplaceObjective() {
    ObjectiveDatabase* database = ObjectiveDatabase::Instance();
    // Refused during a skip, whose claim expects to find its own objective still in the slot.
    if (!database || m_Skipping)
        return;
    database->ReplaceObjective(m_Index);
    // Redraws count and reward at once, since no cooldown follows whose end would do it.
    DisplayInfo(true);
    SaveSystem::Save();
    SetAnimatorTrigger("Out");
}

} // namespace pz
