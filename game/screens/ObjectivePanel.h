#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/meta/AudioInstance.h"

namespace pz {

class Animator;
class CanvasGroup;
class CoinRoller;
class GameObject;
class Image;
class PlayerObjective;
class Routine;
class Slider;
class Text;

// One card of the objectives screen, showing the objective in its slot: caption, progress meter
// and reward while it counts; a claim button once complete; the time left while it cools down.
// Its buttons claim, skip (by rewarded video) and renew (a video cuts the cooldown short). The
// looks of each state are the animator's (bools "Active", "Complete"; triggers "Renew", "Claim",
// "Out"). Main thread only.
class ObjectivePanel final : public Component {
public:
    enum class Mode : int { Cooldown = 0, Completed = 1, Active = 2, COUNT = 3 };

    // Editor values.
    int m_Index = 0; // the slot it shows
    Ref<Slider> m_Meter;
    std::vector<Ref<Text>> m_MeterCaption;
    std::vector<Ref<Text>> m_Reward;
    std::vector<Ref<Text>> m_Caption;
    Ref<Text> m_RenewCaption;
    Ref<Text> m_RenewTimer;
    Ref<Image> m_Icon; // the objective's sprite, when the database has one
    Ref<Animator> m_PanelAnimator;
    AudioInstance m_ButtonSFX;
    Ref<CanvasGroup> m_CanvasGroup;
    Ref<CoinRoller> m_CoinRoller;
    std::vector<Ref<GameObject>> m_Modes; // declared for the editor; unused

    // The claim button: pays a complete objective once and puts the next one, cooling down, in
    // the slot. Does nothing unless the card's objective is counting and complete.
    void OnClaim();
    // The skip button: after a watched video, the objective is completed and claimed at once.
    void OnSkip();
    // The renew button: after a watched video, the cooldown ends now.
    void OnRenew();
    // Discards the objective in the slot for the next one (no cooldown, no reward).
    void ReplaceObjective();

    // Shows the slot's objective; with updateMeters also the meter caption and the reward.
    void DisplayInfo(bool updateMeters);
    // The objective of the card's slot, or null.
    PlayerObjective* CurrentObjective() const;
    // Whether the card's objective holds its slot and no cooldown runs.
    bool IsRunning() const;

    // The slot whose button started the rewarded-video flow under way; -1 for none.
    static int RVButtonIndex() { return s_RVButtonIndex; }
    static void ResetForTests() { s_RVButtonIndex = -1; }

protected:
    void OnFirstStart() override; // listens to the reward meter, shows the slot
    void Update() override;       // the cooldown's countdown, and the renew when it ends
    void OnDestroy() override;

private:
    void ClaimObjective(bool refreshUI);
    void Renew(bool byVideo);
    void RefreshRenewTimer();
    void OnMeterAnswer(const std::string& id);
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorTrigger(const char* name);
    static Routine Skip(Ref<ObjectivePanel> self, std::string objectiveId);

    std::string m_VideoObjective; // the objective the current video was watched for
    std::string m_ShownTimer;
    bool m_Skipping = false; // the skip routine runs: the card takes no other action
    Subscriptions m_Subscriptions;

    static inline int s_RVButtonIndex = -1;
};

} // namespace pz
