#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/data/ProgressionSettings.h"
#include "game/player/PlaySession.h"

namespace pz {

// The level database and the timing between levels: owns the level content (progression,
// packs, locations, levels), loaded on first use and kept for the process, resolves the play
// session's raw level number to its record (registered as the session's resolver while the
// program starts), and times interstitials and daily rewards. The run's own state (the level
// being played, the attempt, what it collected, its score) is the PlaySession's. A raw level
// number counts levels from 0 across the progression's packs; after the last level, play loops
// through every pack but the first. Main thread only.
class GameInstance {
public:
    // Interstitial timing, owned here: written by RefreshInterstitialDelay (the flow at boot,
    // AdsPlayer after an ad), read by ShouldShowInterstitial.
    static inline int64_t NextInterstitial = 0; // wall-clock ticks before which none is shown
    // Result screens since the promotional square last showed; owned by ThumbnailCrossPromo,
    // which is bound to it while the program starts.
    static inline int GamesSinceLastThumbnail = 0;

    // The raw level number being played (the session's).
    static int Level() { return PlaySession::Current().Level(); }
    // Sets the session's raw level number and resolves its record. A level with a content fault
    // is skipped, after an error, for the next one that loaded clean (the player's record too).
    static void SetLevel(int value) { PlaySession::Current().SetLevel(value); }

    // The current level's record; null (after a warning) when there is none.
    static const LevelSettings* CurrentLevel();
    static void SetCurrentLevel(const LevelSettings* level) { PlaySession::Current().SetRecord(level); }
    // The record of Level(); a looped level's displayString and zero timer are rewritten in place.
    static const LevelSettings* GetCurrentLevel() { return RecordOf(Level()); }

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

    // Back to the state at application start, the play session's too, content unloaded (tests,
    // tools).
    static void ResetForTests();

private:
    friend struct GameInstanceRegistration;
    // The session's resolver: what SetLevel plays for rawLevel.
    static PlaySession::ResolvedLevel Resolve(int rawLevel);
    // The record of a raw level number; a looped level's displayString and zero timer are
    // rewritten in place.
    static LevelSettings* RecordOf(int rawLevel);
    static LevelSettings* FindLevel(const std::string& levelID);
    static const LevelPackSettings* FindPack(const std::string& packID);
    // The first raw level after rawLevel whose record loaded clean; -1 when there is none.
    static int NextCleanLevel(int rawLevel);

    // The level content, loaded once per process.
    static inline bool s_Loaded = false;
    static inline bool s_WarnedNoLevel = false;
    static inline std::vector<LevelSettings> s_Levels;
    static inline std::vector<LevelPackSettings> s_LevelPacks;
    static inline std::vector<LocationSettings> s_Locations;
    static inline std::optional<ProgressionSettings> s_Progression;
};

} // namespace pz
