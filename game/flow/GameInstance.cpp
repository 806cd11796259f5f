#include "game/flow/GameInstance.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdsPlayer.h"
#include "game/ads/ThumbnailCrossPromo.h"
#include "game/data/GameSettings.h"
#include "game/data/JsonFields.h"
#include "game/data/LevelContent.h"
#include "game/player/Counter.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"

namespace pz {

// The session and the ad player stand below the flow and reach the level database and the
// interstitial timer only through what is registered here, while the program starts, so they
// never see another once this file is linked; the promotional square counts its result screens
// in this state the same way.
struct GameInstanceRegistration {
    GameInstanceRegistration() {
        PlaySession::SetLevelResolver(&GameInstance::Resolve);
        AdsPlayer::SetInterstitialDelayRefresh(&GameInstance::RefreshInterstitialDelay);
        ThumbnailCrossPromo::BindCounter(&GameInstance::GamesSinceLastThumbnail);
    }
};

namespace {
const GameInstanceRegistration s_Registration;
} // namespace

PlaySession::ResolvedLevel GameInstance::Resolve(int value) {
    // Setting the same missing level again (the boot, then the first attempt) says nothing new.
    if (value != PlaySession::Current().Level())
        s_WarnedNoLevel = false;
    const LevelSettings* record = RecordOf(value);
    if (!record || record->ContentFaults.empty())
        return {value, record};
    // A level with a content fault is not played: the player goes on to the next level of the
    // progression that loaded clean, so a broken level never holds them up.
    const LevelSettings& faulty = *record;
    const int clean = NextCleanLevel(value);
    Log::Error(
        "GameInstance: level " + DTO::Quoted(faulty.LevelID) + " (raw level " + std::to_string(value) +
        ") is not played: " + faulty.ContentFaults.front() +
        (clean < 0 ? "; no later level loaded clean" : "; playing raw level " + std::to_string(clean)));
    if (clean < 0)
        return {value, nullptr};
    // The player's record moves on with the flow, or winning would not advance it.
    if (PlayerData* player = PlayerData::Instance(); player && player->Level == value)
        player->Level = clean;
    return {clean, RecordOf(clean)};
}

int GameInstance::NextCleanLevel(int rawLevel) {
    // Every level of the first pass and of the loop is met within twice the first pass.
    int firstPass = 0;
    if (s_Progression)
        for (const std::string& id : s_Progression->levelPackIDs)
            if (const LevelPackSettings* pack = FindPack(id))
                firstPass += static_cast<int>(pack->levels.size());
    for (int step = 1; step <= 2 * firstPass && rawLevel < Counter::Max; ++step) {
        rawLevel = Counter::Add(rawLevel, 1);
        const LevelSettings* level = GetLevelSettings(rawLevel);
        if (level && level->ContentFaults.empty())
            return rawLevel;
    }
    return -1;
}

const LevelSettings* GameInstance::CurrentLevel() {
    // Read every frame by the table; one line per level set is enough.
    const LevelSettings* record = PlaySession::Current().Record();
    if (!record && !s_WarnedNoLevel) {
        s_WarnedNoLevel = true;
        Log::Warning("No Current level - this should not happen. Application version = " +
                     Application::Version());
    }
    return record;
}

void GameInstance::InitializeDatabases() {
    // Loaded once even when the progression is missing, so a broken file is reported once.
    if (s_Loaded)
        return;
    s_Loaded = true;
    // The content rules are applied as the files are read; each fault is one line in the log.
    LevelContent content = LevelContent::Load();
    // From here on the vectors must not grow or shrink: FindPack(), FindLevel() and m_CurrentLevel
    // use pointers to their elements, which a reallocation would leave dangling.
    s_Progression = std::move(content.Progression);
    s_LevelPacks = std::move(content.Packs);
    s_Locations = std::move(content.Locations);
    s_Levels = std::move(content.Levels);
}

// The first pack with the identifier wins, the reverse of FindLevel(). An unknown identifier is
// logged on each call.
const LevelPackSettings* GameInstance::FindPack(const std::string& packID) {
    for (const LevelPackSettings& pack : s_LevelPacks)
        if (pack.LevelPackID == packID)
            return &pack;
    Log::Error("Level pack " + packID + " named by the progression does not exist.");
    return nullptr;
}

// The pointer is not const because GetCurrentLevel() edits looped records through it. A missing
// level gives null without a log line.
LevelSettings* GameInstance::FindLevel(const std::string& levelID) {
    LevelSettings* found = nullptr;
    for (LevelSettings& level : s_Levels) // the last record with the identifier wins
        if (level.LevelID == levelID)
            found = &level;
    return found;
}

// Subtracts pack sizes from rawLevel until the rest fits into a pack. With packs of 3, 5 and 4
// levels, raw level 6 leaves 3 after the first pack and gives index 3 in the second. Raw level 20
// leaves 8 after the first pass of 12; the loop is 5 + 4 = 9 long, so 8 stays, and taking off 5
// gives index 3 in the third pack.
const LevelPackSettings* GameInstance::GetCurrentLevelPack(int rawLevel, bool& looped, int& levelIndex) {
    looped = false;
    levelIndex = 0;
    InitializeDatabases();
    if (!s_Progression || s_Progression->levelPackIDs.empty() || rawLevel < 0) {
        if (rawLevel < 0)
            Log::Error("GameInstance: raw level " + std::to_string(rawLevel) + " is negative.");
        return nullptr;
    }
    const std::vector<std::string>& ids = s_Progression->levelPackIDs;

    // First pass: every pack in order.
    for (const std::string& id : ids) {
        const LevelPackSettings* pack = FindPack(id);
        // An unknown pack ends the lookup, since skipping it would shift the number of each level
        // behind it.
        if (!pack)
            return nullptr;
        const int n = static_cast<int>(pack->levels.size());
        if (rawLevel < n) {
            levelIndex = rawLevel;
            return pack;
        }
        rawLevel -= n;
    }

    // Later passes cycle through every pack but the first. Reducing by the loop's length first
    // keeps huge numbers cheap and an empty loop from spinning forever.
    looped = true;
    int loopLength = 0;
    for (size_t p = 1; p < ids.size(); ++p) {
        const LevelPackSettings* pack = FindPack(ids[p]);
        if (!pack)
            return nullptr;
        loopLength += static_cast<int>(pack->levels.size());
    }
    if (loopLength == 0) {
        Log::Error("GameInstance: raw level past the last level, but the progression has no looping levels "
                   "(it needs a second pack with levels).");
        return nullptr;
    }
    rawLevel %= loopLength;
    for (size_t p = 1; p < ids.size(); ++p) {
        const LevelPackSettings* pack = FindPack(ids[p]);
        // No null check is needed: the loop that summed the sizes has already found each of these
        // packs.
        const int n = static_cast<int>(pack->levels.size());
        if (rawLevel < n) {
            levelIndex = rawLevel;
            return pack;
        }
        rawLevel -= n;
    }
    return nullptr; // unreachable: rawLevel < loopLength
}

LevelSettings* GameInstance::RecordOf(int rawLevel) {
    InitializeDatabases();
    bool looped = false;
    int index = 0;
    const LevelPackSettings* pack = GetCurrentLevelPack(rawLevel, looped, index);
    if (!pack)
        return nullptr;
    LevelSettings* level = FindLevel(pack->levels[static_cast<size_t>(index)]);
    if (level && looped) {
        // Kept on the shared record for the rest of the process.
        level->displayString = "LEVEL " + std::to_string(rawLevel);
        if (level->timer == 0.0f && s_Levels.size() > 1)
            level->timer = s_Levels[1].timer;
    }
    return level;
}

const std::vector<LocationSettings>& GameInstance::AllLocations() {
    InitializeDatabases();
    return s_Locations;
}

const LocationSettings* GameInstance::CurrentLocation() {
    bool looped = false;
    int index = 0;
    if (const LevelPackSettings* pack = GetCurrentLevelPack(Level(), looped, index)) {
        for (const LocationSettings& location : s_Locations)
            if (location.LocationID == pack->location)
                return &location;
    }
    Log::Error("Unable to find a location for Level " + std::to_string(Level()) + "!");
    return nullptr;
}

// The reverse of GetLevelId() for the first pass: the sizes of the packs before it plus the
// position in its own. The third level of the second pack, after a first pack of 3, gives 3 + 2 =
// 5. A level listed twice gets its earliest number.
int GameInstance::GetLevelIndex(const std::string& levelID, bool errorMsg) {
    InitializeDatabases();
    int count = 0;
    if (s_Progression) {
        for (const std::string& id : s_Progression->levelPackIDs) {
            const LevelPackSettings* pack = FindPack(id);
            // The offsets of later packs cannot be known without this one's size, so the search
            // ends as not found.
            if (!pack)
                break;
            const auto it = std::find(pack->levels.begin(), pack->levels.end(), levelID);
            if (it != pack->levels.end())
                return count + static_cast<int>(it - pack->levels.begin());
            count += static_cast<int>(pack->levels.size());
        }
    }
    if (errorMsg)
        Log::Error("Level " + levelID + " is not included in the progression.");
    return -1;
}

std::optional<std::string> GameInstance::GetLevelId(int level, bool allowLoop) {
    bool looped = false;
    int index = 0;
    const LevelPackSettings* pack = GetCurrentLevelPack(level, looped, index);
    if (!pack || (looped && !allowLoop))
        return std::nullopt;
    // The index is in range because a pack is returned only when the remaining number is below its
    // size.
    return pack->levels[static_cast<size_t>(index)];
}

// Leaves m_CachedLevel and m_CurrentLevel alone, so other levels can be looked up during play.
const LevelSettings* GameInstance::GetLevelSettings(int level) {
    const std::optional<std::string> id = GetLevelId(level, true);
    return id ? FindLevel(*id) : nullptr;
}

void GameInstance::RefreshInterstitialDelay() {
    GameSettings* settings = GameSettings::Instance();
    if (!settings) {
        Log::Error("GameInstance.RefreshInterstitialDelay: no game settings are registered.");
        return;
    }
    const PlayerData* player = PlayerData::Instance();
    // Without a player record the delay for players who are not new applies.
    const bool newPlayer = player && player->Level == 0;
    // Stored as an absolute time, so ShouldShowInterstitial() only has to compare it with the
    // clock. The seconds are widened to 64 bits before they are multiplied into ticks.
    NextInterstitial =
        WallClock::NowTicks() +
        static_cast<int64_t>(settings->Ads.InterstitialTime(newPlayer)) * WallClock::TicksPerSecond;
}

// Asking does not move the deadline; that takes a call to RefreshInterstitialDelay().
bool GameInstance::ShouldShowInterstitial() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings || !settings->Ads.Enabled ||
        settings->Ads.Timing == GameSettings::AdsSettings::InterstitialTiming::Never)
        return false;
    return WallClock::NowTicks() >= NextInterstitial;
}

int64_t GameInstance::TimeUntilNextDailyReward() {
    const GameSettings* settings = GameSettings::Instance();
    const PlayerData* player = PlayerData::Instance();
    if (!settings || !player)
        return 0;
    const int64_t day =
        settings->DailyRewards.TestWith2Minutes ? 120 * WallClock::TicksPerSecond : WallClock::TicksPerDay;
    // A stamp 20 hours old leaves 4 hours; one 25 hours old gives minus 1 hour, which is returned
    // as 0.
    const int64_t left = player->LastDayStamp + day - WallClock::NowTicks();
    return left > 0 ? left : 0;
}

bool GameInstance::IsDailyRewardAvailable() {
    GameSettings* settings = GameSettings::Instance();
    const PlayerData* player = PlayerData::Instance();
    if (!settings || !player)
        return false;
    GameSettings::DailyRewardsSettings& daily = settings->DailyRewards;
    return (daily.Repopulate || player->DailyRewardsCollected <= 7) && daily.Enabled &&
           Level() >= daily.DailyRewardLevel() && TimeUntilNextDailyReward() == 0;
}

void GameInstance::ResetForTests() {
    NextInterstitial = 0;
    GamesSinceLastThumbnail = 0;
    PlaySession::Current().Reset();
    s_Loaded = false;
    s_WarnedNoLevel = false;
    s_Levels.clear();
    s_LevelPacks.clear();
    s_Locations.clear();
    s_Progression.reset();
}

} // namespace pz
