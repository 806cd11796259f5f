#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace pz {

class Animator;
class Image;
class MeterBar;
class RectTransform;
class Routine;
class Text;

// The rewarded-video reward meter: after every rewarded video that paid off, the screen that
// played it calls Play(id); the panel fills the meter by one step and, every few videos (the
// thresholds of GameSettings::Ads.AdsRewardProgress), hands out one of three gifts: two
// customization items, then the last gift. It raises id-tagged events; each screen acts only on
// its own id and goes on at OnEnd or OnCancel. One registered instance; main thread only.
//
// The meter is the HUD's meter, reached through MeterBar (the HUD stands above this layer); the
// reveal screen, also above, binds itself with BindRevealScreen. Until one is bound, a gift is
// granted at once and the meter ends after its exit.
class RVReward final : public Component {
public:
    // A gift that has just become due, as the reveal screen needs it.
    struct Gift {
        std::string id;    // the showing's id
        int index = 0;     // 0, 1 or 2
        bool last = false; // the last gift (index 2): its template and trigger, no item
        int tab = 0, page = 0, item = 0;
        std::string templateName, trigger;
        bool resumeGame = false; // the skip button asked for the game to resume, not a pop
    };
    // Opens the reveal screen for a gift; true when it opened, and then it calls `closed` once
    // the player continues.
    using RevealOpener = std::function<bool(const Gift& gift, std::function<void()> closed)>;

    // Editor values.
    Ref<MeterBar> m_Meter;
    Ref<Animator> m_Animator;                   // the panel; trigger "Out" plays its exit
    std::vector<Ref<Animator>> m_GiftAnimators; // bools "Normal" and "Reveal", in gift order
    Ref<Text> m_TillNextLabel;
    std::vector<Ref<Image>> m_RewardPictures; // one per middle gift
    std::vector<Ref<RectTransform>> m_GiftRectTransforms;
    float m_GiftAnchorWidth = 0.0f; // 0: the first marker's own width

    static Event<std::string, bool> OnStart; // (id, unlockReward): the meter is shown
    static Event<std::string, bool> OnEnd;   // (id, unlockReward): the meter's flow is over
    static Event<std::string> OnCancel;      // (id): Play did not show the meter
    static Event<std::string> OnReveal;      // (id): a gift is claimed, before its reveal

    // Name of the panel's animation event at the end of its exit.
    static constexpr const char* OutEvent = "AdsRewardProgressOut";

    static RVReward* Instance();
    // Shows the meter for one counted rewarded video; false (after OnCancel(id)) when there is
    // no meter or every gift is claimed.
    static bool Play(const std::string& id);
    // Hides the meter's object (a reveal screen taking over).
    static void Hide();
    // Videos still needed for the next gift (0 or less: one is due); 9999 when all are claimed.
    static int AdsUntilNextReward();
    static void BindRevealScreen(RevealOpener opener) { s_RevealOpener = std::move(opener); }
    static const std::string& CurrentId() { return s_RewardedVideoID; }

    // Claims the gift that has just become due (run by the fill).
    void OnClaim();

protected:
    void OnCreate() override;  // registration; hidden until Play, or removed when disabled
    void OnDestroy() override; // releases the slot when it holds it

private:
    void InitializeOnFirstDisplay();
    void RefreshGiftMarkers();
    void Exit();
    void OnOutEvent();
    void CloseMiddleGift();
    void CloseLastGift();
    static Routine Fill(Ref<RVReward> self);

    bool m_TerminateFlowOnAnimationCallback = false;
    bool m_EndUnlocked = false; // the flag OnEnd carries when the exit ends the flow
    bool m_Initialized = false;
    Subscriptions m_Subscriptions;

    static inline std::string s_RewardedVideoID;
    static inline RevealOpener s_RevealOpener;
};

} // namespace pz
