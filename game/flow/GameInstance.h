#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/data/ProgressionSettings.h"

namespace pz {

// The state of this run that is never saved: the level being played and its record, the
// counters of the attempt, named values shared by the table's components, and interstitial and
// daily-reward timing. Owns the level content, loaded on first use and kept for the process.
// A raw level number counts levels from 0 across the progression's packs; after the last
// level, play loops through every pack but the first. Main thread only.
class GameInstance {
public:
    static inline bool Active = false; // an action phase is running
    static inline int Attempts = 0;    // attempts at the current level since it was last won
    static inline int Score = 0;       // coins of the attempt as reported at its end
    static inline int Stars = 0;       // star rating of the attempt
    static inline int Result = 0;      // 1 won, 0 owner arrived, -1 no props left
    static inline bool CollectedKey = false;
    static inline int64_t NextInterstitial = 0; // wall-clock ticks before which none is shown
    static inline int GamesSinceLastThumbnail = 0;

    // The raw level number being played.
    static int Level() { return m_CachedLevel; }
    // Sets the raw level number and re-resolves CurrentLevel(). A level with a content fault is
    // skipped, after an error, for the next one that loaded clean (the player's record too).
    static void SetLevel(int value);

    // The current level's record; null (after a warning) when there is none.
    static const LevelSettings* CurrentLevel();
    static void SetCurrentLevel(const LevelSettings* level) { m_CurrentLevel = level; }
    // The record of Level(); a looped level's displayString and zero timer are rewritten in place.
    static const LevelSettings* GetCurrentLevel();

    // Named values: "TimeLeft", "CollectedCoins", "CoinsLeft", "Fractured". Absent keys read 0.
    static void Clear() { m_Values.clear(); }
    static float Get(const std::string& key);
    static float Set(const std::string& key, float val);
    static float Add(const std::string& key, float val) { return Set(key, Get(key) + val); }

    // The pack holding rawLevel, with whether it lies in a looped pass and its index in the pack;
    // null (after an error) when the content cannot place it.
    static const LevelPackSettings* GetCurrentLevelPack(int rawLevel, bool& looped, int& levelIndex);
    // Loads progression, packs, locations and levels once per process.
    static void InitializeDatabases();
    static const std::vector<LocationSettings>& AllLocations();
    // The location of the current level's pack; null after an error when it does not exist.
    static const LocationSettings* CurrentLocation();
    // The first-pass raw number of levelID, or -1 (logged when errorMsg).
    static int GetLevelIndex(const std::string& levelID, bool errorMsg = true);
    // The LevelID of a raw level number; no value for a looped pass unless allowLoop.
    static std::optional<std::string> GetLevelId(int level, bool allowLoop = true);
    // The record of any raw level number, unmodified; null when there is none.
    static const LevelSettings* GetLevelSettings(int level);

    // The next interstitial is due InterstitialTime seconds from now (wall clock).
    static void RefreshInterstitialDelay();
    // Ads enabled, timing not Never, and the interstitial delay has passed.
    static bool ShouldShowInterstitial();
    // Daily rewards are on, the player may collect another, has reached DailyRewardLevel, and
    // the next one is due.
    static bool IsDailyRewardAvailable();
    // Ticks until the next daily reward; 0 when it is due.
    static int64_t TimeUntilNextDailyReward();

    // Back to the state at application start, content unloaded (tests, tools).
    static void ResetForTests();

private:
    static LevelSettings* FindLevel(const std::string& levelID);
    static const LevelPackSettings* FindPack(const std::string& packID);
    // The first raw level after rawLevel whose record loaded clean; -1 when there is none.
    static int NextCleanLevel(int rawLevel);

    static inline std::map<std::string, float> m_Values;
    static inline const LevelSettings* m_CurrentLevel = nullptr;
    static inline int m_CachedLevel = 0;
    static inline bool s_Loaded = false;
    static inline bool s_WarnedNoLevel = false;
    static inline std::vector<LevelSettings> s_Levels;
    static inline std::vector<LevelPackSettings> s_LevelPacks;
    static inline std::vector<LocationSettings> s_Locations;
    static inline std::optional<ProgressionSettings> s_Progression;
};

} // namespace pz
