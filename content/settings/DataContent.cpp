#include "content/settings/DataContent.h"

#include "engine/core/Resources.h"
#include "game/data/GameSettings.h"

namespace pz::content {

std::unique_ptr<GameSettings> CreateGameSettings() {
    auto s = std::make_unique<GameSettings>();
    // Long enough for the last star's caption and coin burst to land before the screen changes.
    s->WinDelay = 1.5f;
    // A little longer on a loss so the owner's arrival reads before the failure screen.
    s->LoseDelay = 2.0f;
    s->ModelRotationSpeed = 90.0f; // degrees per second: one turn every 4 s on the reveal screen

    GameSettings::KeysSettings& keys = s->Keys;
    keys.SaveChestRoomProgress = true;
    keys.CustomizationPage = {0.0f, 1.0f}; // cat skins, second page: the catalogue's chest page
    keys.InitialCountdown = 3;             // the first key after the first-time level and two more
    keys.PickupCountdown = 4;
    keys.CustomizationUnlockCountdown = 1; // keys thin out as the chest page empties
    keys.MissCountdown = 2;
    // One amount for each ordinary chest of the nine-chest room, so none repeats in a room.
    keys.CoinPrizes = {25, 50, 50, 75, 100, 100, 150, 250};
    keys.NoCustomizationCoinsPrize = 500;

    GameSettings::ProgressGiftSettings& gift = s->ProgressGift;
    gift.CustomizationPage = {1.0f, 1.0f}; // hats, second page: the catalogue's gift-bar page
    // x = minimum gain, y = base gain, z = reduction per item already unlocked: about four wins
    // for the first items, never fewer than ten for the last ones.
    gift.StarsRewards = {{0.10f, 0.25f, 0.02f}, {0.12f, 0.30f, 0.025f}, {0.15f, 0.40f, 0.03f}};
    gift.FirstUnlockMultiplier = 1.5f; // the very first gift comes quicker to show the feature

    GameSettings::AdsSettings& ads = s->Ads;
    ads.UseCrossPromo = true;
    // After the rewards: the player has seen the coins of the level before any interruption.
    ads.Timing = GameSettings::AdsSettings::InterstitialTiming::AfterRewards;
    ads.AdsRewardProgress.Enabled = true;
    ads.AdsRewardProgress.MiddleRewards = {{1.0f, 0.0f, 1.0f}, {2.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};
    ads.AdsRewardProgress.FillTimer = 0.5f;
    ads.AdsRewardProgress.IntroTime = 0.4f;  // the panel settles before it fills
    ads.AdsRewardProgress.RevealTime = 0.6f; // the full marker glows before its gift opens
    ads.AdsRewardProgress.OutroTime = 1.2f;  // long enough to read how many videos remain
    ads.AdsRewardProgress.LastGiftTemplate = "CoinBag";
    ads.AdsRewardProgress.LastGiftTrigger = "Reveal";
    ads.AdsRewardProgress.LastGiftCoins = 1000;

    GameSettings::LevelIntrosSettings& intros = s->LevelIntros;
    intros.CatsketballTitle = "CATSKETBALL";
    intros.CatsketballText = "Shoot the props through the hoop!";
    intros.TableclothTerrorTitle = "TABLECLOTH TERROR";
    intros.TableclothTerrorText = "Pull the cloth and break [X] props!";
    intros.BossFightTitle = "BOSS FIGHT";
    intros.BossFightText = "Knock the boss out before the owner is back!";
    intros.CoinRushTitle = "COIN RUSH";
    intros.CoinRushText = "Grab as many coins as you can!";

    GameSettings::DailyRewardsSettings& daily = s->DailyRewards;
    daily.Enabled = true;
    daily.Repopulate = true;               // the calendar starts again instead of ending after a week
    daily.m_DailyRewardLevel_Fallback = 3; // not during the first levels, while the basics are taught
    daily.TestWith2Minutes = false;
    // The front end keeps a daily-reward button with a badge; the menu opens by itself once a run.
    daily.AutoTriggerInGame = false;

    GameSettings::PushNotificationSettings& push = s->PushNotifications;
    push.Enabled = true;
    push.Entries = {
        {"DailyRewards", "Your daily reward is ready!", "Come back and collect today's coins.", "icon_small",
         "icon_large"},
    };
    return s;
}

void RegisterDataContent() {
    Resources::RegisterAsset<GameSettings>("GameSettings", [] { return CreateGameSettings(); });
}

} // namespace pz::content
