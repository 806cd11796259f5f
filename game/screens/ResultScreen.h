#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/meta/AudioInstance.h"
#include "game/meta/HapticFeedbackManager.h"

namespace pz {

class Animator;
class CanvasGroup;
class ColumnLayout;
class CoinRoller;
class FillBox;
class ResultScreenFeedbackList;
class GameObject;
class Text;
class ThumbnailCrossPromo;

// The screen after a won level: it shows the level's coin reward as the play session's payout
// gives it (base reward and star bonus, or a coin rush's coins, then the tricks counted up by
// ResultScreenFeedbackList), offers a rewarded video that multiplies it, then pays it once: the
// key is settled, the player advances, the record is saved and only then are the coins rolled
// into the counter. The sums are the model's (ScoreModel::Payout); the screen only shows them. Afterwards it
// routes on: the progress-gift reveal, the chest room, an interstitial, or the next level. Main thread.
class ResultScreen final : public Component {
public:
    // Editor values.
    Ref<Animator> m_Animator; // the screen's intro; bool "Ads"
    Ref<CanvasGroup> m_CanvasGroup;
    Ref<Text> m_LevelLabel;
    std::vector<Ref<CanvasGroup>> m_Stars; // each slot's object carries an animator
    Ref<GameObject> m_StarRow;             // holds the slots; hidden with them (optional)
    Ref<ColumnLayout> m_CardLayout;        // the card's rows (optional)
    Ref<Text> m_RewardLabel;
    std::vector<Ref<GameObject>> m_RewardObjects;
    Ref<GameObject> m_ContinueNoAdsRoot;
    Ref<GameObject> m_ContinueWithAdsRoot;
    Ref<Animator> m_CoinsUpAnimator;
    Ref<CoinRoller> m_CoinRoller; // taken from m_CoinsUpAnimator's object when empty
    bool m_InitializeRewardLabel = true;
    AudioInstance m_ContinueSFX;
    AudioInstance m_StarRevealSFX;
    std::vector<HapticFeedbackManager::FeedbackType> m_StarHaptics;
    float m_StarPitchIncrease = 0.25f;
    bool m_SingleAnimationSequence = false;
    Ref<ThumbnailCrossPromo> m_ThumbNailCrossPromo;
    Ref<FillBox> m_FillBox;
    Ref<Text> m_CoinMultiplierLabel;
    Ref<ResultScreenFeedbackList> m_FeedbackList; // finished before anything is paid (optional)

    // The reward-meter id of the multiplier's video.
    static constexpr const char* MeterId = "IncomeDoubler";

    // The live result screen, or null.
    static ResultScreen* Instance() { return s_Instance.Get(); }
    // The multiplier button's caption: "{0}x COINS", whole multipliers without decimals.
    static std::string MultiplierCaption(float multiplier);

    bool AnimationComplete() const { return m_AnimationComplete; }
    // The reward as shown; once the count is finished, the payout's total.
    int GetReward() const { return m_Reward; }
    // Shows coins as the reward (within 0 and ScoreModel::MaxPayout).
    void SetReward(int coins);
    void ShowReward(bool display);
    void ShowContinueButton();

    // The buttons: pay without a video, or offer the multiplying video first. Either finishes
    // the trick count first, so a press during the count pays what the full count would.
    void OnContinue();
    void OnWatchMovie();
    // Settles the key of a key level (part of the payout).
    void CollectKey();
    // Pays out once: the key, analytics, the level, the coins and objective, the save, the roll.
    void CashInCurrency(bool rewardMeter);
    // Routes on after the roll (or the reward meter).
    void ProceedToNextScreen();

    bool CashedIn() const { return m_CashedIn; }
    bool TriggerProgressionScreen() const { return m_TriggerProgressionScreen; }

protected:
    void OnFirstStart() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameObject* ContinueRoot() const;
    void FinishCount();
    void OnAnimationCallback(const std::string& id);
    void OnMeterEnd(const std::string& id);
    void StopCrossPromo();
    static Routine WatchVideo(Ref<ResultScreen> self, float multiplier);

    int m_Reward = 0;
    int m_RevealedStars = 0;
    bool m_TriggerProgressionScreen = false;
    bool m_AnimationComplete = false;
    bool m_PlayingCrossPromo = false;
    bool m_CashedIn = false;
    bool m_WatchingVideo = false;
    bool m_RewardMeterShown = false;
    bool m_Proceeded = false;
    Subscriptions m_Subscriptions;

    static inline Ref<ResultScreen> s_Instance;
};

} // namespace pz
