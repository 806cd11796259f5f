#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/runtime/Bootstrap.h"

namespace pz {

// The game's tunable values, one nested record per feature. A boot system: Init() makes it
// Instance(). The values an editor would set come from the asset registered in content/settings.
// A few values resolve once per run from the remote configuration (cache negative = unresolved);
// their fallbacks are read from Instance(), or from the record itself when none is registered.
// Main thread only.
class GameSettings : public QelBootstrap::BootstrapSystem {
public:
    // Bounds of the remote integers: a level number ("rateus_level", "daily_level", and the
    // result screens of "thumb_levelcount") and a delay in seconds ("inter_timer",
    // "ftue_timer"). A remote value outside them is named in one warning and the fallback used.
    static constexpr int MaxRemoteLevel = 100000;
    static constexpr int MaxRemoteSeconds = 3600;

    struct KeysSettings {
        bool Enabled = true;
        bool SaveChestRoomProgress = false;
        Vector2 CustomizationPage{0.0f}; // x = tab, y = page
        int InitialCountdown = 0;
        int PickupCountdown = 0;
        int CustomizationUnlockCountdown = 0;
        int MissCountdown = 0;
        std::vector<int> CoinPrizes; // dealt to the ordinary chests; see ChestPrizes
        int NoCustomizationCoinsPrize = 0;
        std::string TapToUnlockMessage = "Tap Chests to Unlock";
        std::string NeedKeysMessage = "Need More Keys!";
        std::string UnlockedAllMessage = "Unlocked All";
    };

    struct ProgressGiftSettings {
        bool Enabled = true;
        Vector2 CustomizationPage{0.0f}; // x = tab, y = page
        // Per star rating 1..3: x = minimum gain, y = base gain, z = reduction per unlocked item.
        std::vector<Vector3> StarsRewards;
        float FirstUnlockMultiplier = 0.0f;
    };

    struct RequestStoreReview {
        enum class Timing { GameplayStart = 0 };

        Timing timing = Timing::GameplayStart;
        int m_RateUsLevel_Fallback = 10;
        int m_RateUsLevel = -1;

        // The level from which the store review may be asked; remote key "rateus_level".
        int RateUsLevel();
    };

    struct AdsRewardProgressSettings {
        bool Enabled = false;
        std::vector<int> RewardThreshold_Fallback{2, 4, 6};
        std::vector<Vector3> MiddleRewards; // x = tab, y = page, z = item index
        float FillTimer = 0.0f;             // seconds of one step of the meter
        float IntroTime = 0.0f;             // seconds before the meter fills
        float RevealTime = 0.0f;            // seconds between a full step and its gift
        float OutroTime = 0.0f;             // seconds between a step without gift and the exit
        std::string LastGiftTemplate;       // what the reveal screen shows for the last gift
        std::string LastGiftTrigger;        // and the animation trigger it plays
        int LastGiftCoins = 0;              // what the last gift pays
        std::vector<int> m_RewardThreshold;

        // Most videos a gift may wait for: a threshold above it is a typing slip, not a plan.
        static constexpr int MaxRewardThreshold = 1000;

        // Rewarded-video counts at which the meter gives its gifts; entries 0..2 may be replaced
        // by remote keys "rvr_reward0".."rvr_reward2". Resolved once it holds an entry. Always
        // positive, rising and at most MaxRewardThreshold: a remote entry that breaks that is
        // logged and the content's entry kept; content that breaks it is logged and {2, 4, 6}
        // used.
        const std::vector<int>& RewardThreshold();
    };

    struct AdsSettings {
        enum class InterstitialTiming { Never = 0, AfterRewards = 1, BeforeResultScreen = 2 };

        bool Enabled = true;
        AdsRewardProgressSettings AdsRewardProgress;
        bool UseCrossPromo = false;
        InterstitialTiming Timing = InterstitialTiming::Never;
        int RewardedVideoCoins = 300;
        float m_CoinMultiplier_Fallback = 2.0f;
        float m_CoinMultiplier = -1.0f;
        float m_InterstitialTimer_Fallback = 30.0f;
        float m_FTUEInterstitialTimer_Fallback = 120.0f;
        bool BannerAlwaysVisible = true;
        int m_InterstitialTime = -1;
        bool m_UseFTUETime = true;
        int ThumbnailLevelCountFallback = 5;
        int m_ThumbnailLevelCount = -1;

        // The most a rewarded video may multiply a level's coins by.
        static constexpr float MaxCoinMultiplier = 10.0f;

        // Result-screen coin multiplier for a rewarded video; remote key "coin_mult". Always from
        // 1 to MaxCoinMultiplier: a remote value outside (negative, NaN, huge) is logged and the
        // content's value used; a content value outside is logged and 2 used.
        float CoinMultiplier();
        // Seconds before the next interstitial. The first read of a run gives a new player (one
        // whose record is at level 0: the caller knows, the settings stand below the record) the
        // first-time delay ("ftue_timer", not cached); otherwise "inter_timer", cached.
        int InterstitialTime(bool newPlayer);
        // Result screens between cross-promotion thumbnails; remote key "thumb_levelcount".
        int ThumbnailLevelCount();
    };

    struct LevelIntrosSettings {
        std::string CatsketballTitle;
        std::string CatsketballText;
        std::string TableclothTerrorTitle;
        std::string TableclothTerrorText; // "[X]" is replaced by the target
        std::string BossFightTitle;
        std::string BossFightText;
        std::string CoinRushTitle;
        std::string CoinRushText;
    };

    struct DailyRewardsSettings {
        bool Enabled = false;
        bool AutoSave = true;
        bool Repopulate = false;
        bool Day0 = true;
        bool AutoTriggerInGame = true;
        int m_DailyRewardLevel_Fallback = 0;
        int m_DailyRewardLevel = -1;
        bool UseHMS = true;
        bool TestWith2Minutes = false;

        // The first level at which daily rewards are offered; remote key "daily_level".
        int DailyRewardLevel();
    };

    struct PushNotificationSettings {
        struct PushNotification {
            std::string id; // channel identifier
            std::string title;
            std::string text;
            std::string icon;
            std::string largeIcon;
        };

        bool Enabled = false;
        std::vector<PushNotification> Entries;
    };

    float WinDelay = 0.0f;           // seconds
    float LoseDelay = 0.0f;          // seconds
    float ObjectiveCooldown = 24.0f; // hours
    float ModelRotationSpeed = 0.0f;
    KeysSettings Keys;
    ProgressGiftSettings ProgressGift;
    RequestStoreReview RateGameSettings;
    AdsSettings Ads;
    LevelIntrosSettings LevelIntros;
    DailyRewardsSettings DailyRewards;
    PushNotificationSettings PushNotifications;

    ~GameSettings() override;

    // The registered settings, or null before Init().
    static GameSettings* Instance() { return s_Instance; }
    // Makes this Instance().
    void Init() override;

private:
    static GameSettings* s_Instance;
};

} // namespace pz
