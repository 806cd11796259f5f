#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/player/OrderedDictionary.h"
#include "game/player/PlayerObjective.h"

namespace pz {

// The persistent record of one player; SaveSystem writes it whole to player.dat. One record is
// current at a time (Instance); code that changes progress changes it in place. Main thread only.
// The record can be replaced (new save, reset): re-read Instance() instead of keeping the pointer.
class PlayerData {
public:
    enum class Customization : int { Cat = 0, Hat = 1, Dance = 2, COUNT = 3 };
    enum class Option : int { Music = 0, Sounds = 1, Vibrations = 2 };

    // Saved state of the chest room.
    class ChestRoomProgress {
    public:
        int seed = 0;              // random seed of the room's layout
        std::vector<int> unlocked; // chests already opened

        bool operator==(const ChestRoomProgress&) const = default;
    };

    static constexpr const char* SaveVersion = "1.4.0.00";
    static constexpr int CustomizationCount = static_cast<int>(Customization::COUNT);
    static constexpr int OptionCount = 3;

    // Raised by ShowEquippedCustomization: the cat re-dresses; argument playDance.
    static Event<bool> OnCustomizationChanged;
    // Raised by PreviewCustomization: arguments type and the item id per customization type.
    static Event<int, const std::vector<int>&> OnCustomizationPreview;

    // The current record, or null before the first load.
    static PlayerData* Instance();
    // Makes `record` current (null clears it); the previous record is destroyed.
    static void SetInstance(std::unique_ptr<PlayerData> record);
    // A new player's record: the field defaults below plus the daily-reward start of the game
    // settings (DailyRewardsCollected = 1 when Day0 is off). Reads GameSettings::Instance().
    static std::unique_ptr<PlayerData> CreateNew();

    // Saved fields, in save order. Defaults are those of a new record.
    OrderedDictionary<float> Values;               // saved, unused by the game
    OrderedDictionary<PlayerObjective> Objectives; // by objective id, in the order added
    bool UnlockedObjectiveFeature = false;
    std::string Version = SaveVersion;
    int FrontEndDisplays = 0;
    int Currency = 0;
    int Keys = 0;
    int NextKeyLevel = -1; // -1 until IsKeyLevel first runs
    float ProgressFill = 0.0f;
    int Level = 0; // raw level number of the next level to play
    std::array<bool, OptionCount> Options{true, true, true};
    std::array<int, CustomizationCount> EquippedCustomization{0, 0, 0};
    bool UnlockedCustomizationFeature = false;
    std::array<std::vector<int>, CustomizationCount> UnlockedCustomization{{{0}, {0}, {0}}};
    int OnboardingObjectiveIndex = 0;
    std::optional<std::string> LastObjectiveID;
    bool RatedGame = false;
    bool Initialized = false;
    std::optional<ChestRoomProgress> ChestProgress;
    int DailyRewardsCollected = 0;
    int64_t LastDayStamp = 0; // wall-clock ticks of the last daily reward
    int RewardVideoCount = 0;
    int RewardVideoGiftClaimed = 0;

    bool GetOption(Option option) const { return Options[static_cast<size_t>(option)]; }
    void SetOption(Option option, bool on) { Options[static_cast<size_t>(option)] = on; }

    // After a win: advances Level only when the level just played (the play session) is the
    // player's current one; resets the attempts and moves the session to the new level.
    void IncreaseLevel();
    // Whether a key is placed on `level`. The first call fixes NextKeyLevel from the settings.
    bool IsKeyLevel(int level);
    // Equips an owned item; false (nothing changed) when it is not owned or type is invalid.
    bool TryEquipCustomization(Customization type, int id);
    bool IsCustomizationUnlocked(Customization type, int id) const;
    // Item `index` of page `page` of tab `tab`, numbered across the tab's pages by the
    // customization database; false when the database or a page is missing.
    bool IsCustomizationUnlocked(int tab, int page, int index) const;
    // Adds an item; false when already owned or type is invalid.
    bool UnlockCustomization(Customization type, int id);
    // Raises OnCustomizationChanged(playDance).
    void ShowEquippedCustomization(bool playDance = false);
    // Raises OnCustomizationPreview(type, ids).
    void PreviewCustomization(Customization type, const std::vector<int>& ids);

    // The objective with that id, or null after logging "Objective <id> does not exist".
    PlayerObjective* GetObjectiveById(const std::string& id);
    // The first objective (in dictionary order) in that panel slot, or null.
    PlayerObjective* GetObjectiveBySlot(int slot);
    // The one entry for gameplay progress: ignored during the objective's cooldown and, with
    // requireActive, while it holds no slot; otherwise adds `inc` and optionally logs.
    void NotifyObjectiveProgress(const std::string& id, bool requireActive, const std::vector<float>& inc,
                                 bool log = true);

    // At the start of an action phase after a win: asks for a store review once the player has
    // reached the settings' rate-us level and has not rated yet.
    void RequestStoreReview();
    // Completion of the review request: marks the game rated; saves only on success.
    void RequestStoreReviewCallback(bool success);

    bool operator==(const PlayerData&) const = default;

private:
    static std::unique_ptr<PlayerData> s_Instance;
};

} // namespace pz
