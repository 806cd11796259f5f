#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "game/data/ISerializableEntry.h"

namespace pz {

// Everything one level contains; a record of JSON/LevelSettings.json. Field names are the
// JSON keys. The mode follows from the record: coinRush non-empty, bossID non-empty,
// CatsketBallTarget > 0 or TableClothTarget > 0, else an ordinary star level.
// The reader applies the content rules (LevelSettings.cpp): out-of-range numbers are clamped,
// broken placements left out, and a level that cannot be played is left out, one line each.
class LevelSettings : public ISerializableEntry {
public:
    // Bounds of the content rules; values beyond them are clamped by the reader.
    struct Limits {
        static constexpr float MaxTimer = 600.0f;    // seconds; a level is a short round
        static constexpr float MinTimer = 1.0f;      // below it, or absent: DefaultTimer
        static constexpr float DefaultTimer = 60.0f; // the typical round of the shipped levels
        static constexpr int MaxReward = 100000;     // coins of one reward, bonus or bag
        static constexpr int MaxBossHP = 1000;
        static constexpr int MaxTarget = 100; // props to break on a table-cloth level
        static constexpr int MaxNets = 10;    // each net lights a slot of the HUD's star panel
        static constexpr float MaxStarSpawnDelay = 60.0f;
        static constexpr size_t MaxStars = 10; // slots of the pickups' throw bookkeeping
        // Each hoop and barrier is a body that moves every frame and meets every other one it
        // overlaps; the shipped levels use two of each.
        static constexpr size_t MaxHoops = 10;
        static constexpr size_t MaxBarriers = 20;
        static constexpr float MinCycle = 0.1f; // seconds; faster swings are a blur
        static constexpr float MaxCycle = 3600.0f;
        static constexpr float MaxBarrierSize = 10.0f;
        static constexpr int MaxGridSide = 40;     // columns or rows of a coin grid
        static constexpr float MinSpacing = 0.05f; // coins closer than this overlap
        static constexpr float MaxSpacing = 2.0f;
        // The room's inside (content/rooms): walls at x = -4 and 4, floor top at y = -0.9,
        // ceiling at y = 3. Stars, keys and hoops are placed and swing within it.
        static constexpr float RoomMinX = -4.0f;
        static constexpr float RoomMaxX = 4.0f;
        static constexpr float RoomMinY = -0.9f;
        static constexpr float RoomMaxY = 3.0f;
        // The designed difficulty: the share of a typical player's attempts that win, in
        // percent, and how many points the measured share may stray from it.
        static constexpr int MaxDifficulty = 100;
        static constexpr int MinBand = 1;
        static constexpr int DefaultBand = 10;
        static constexpr int MaxBand = 100;
    };

    // A star target, key or hoop placement.
    struct StarSetup {
        Vector2 location{0.0f};     // world x, y of the start; z is 0
        Vector2 movement{0.0f};     // swings between location and location + movement
        float cycleDuration = 0.0f; // period of the swing; <= 0 means it does not move
    };

    // A box obstacle.
    struct BarrierSetup {
        Vector3 dimensions{0.0f}; // scale of the box
        Vector3 location{0.0f};
        Vector3 movement{0.0f};
        Vector3 rotation{0.0f}; // Euler angles in degrees
        float cycleDuration = 0.0f;
    };

    // A floating coin bag of a coin rush; location is measured from the grid's bottomleft along
    // the camera's right (x) and up (y).
    struct CoinBagSetup : StarSetup {
        int amount = 0;
    };

    // A rectangular grid of coins facing the camera.
    struct CoinRushSetup {
        Vector3 bottomleft{0.0f}; // world position of cell (0, 0)
        int width = 0;            // columns, along the camera's right
        int height = 0;           // rows, along the camera's up
        float spacing = 0.0f;
        std::vector<Vector3Int> staticCoinBags; // x = column, y = row, z = value
        std::vector<CoinBagSetup> floatingCoinBags;

        // 0 outside the grid; else the z of the first static bag on (x, y); else 1.
        int GetCoinValue(int x, int y) const;
    };

    std::string LevelID; // "FTUE" marks the first-time level
    std::string displayString;
    bool progressionReward = false;
    std::string bossID;
    int bossHP = 0;
    Vector3 bossSpawnPosition{0.0f};
    bool enableCoinFeed = true;
    std::string prop; // used when props is empty; empty picks a random template
    std::vector<std::string> props;
    bool loopProps = false;
    bool fractureOnTarget = false;
    float timer = 0.0f; // seconds before the owner reaches the table
    int baseReward = 0;
    std::vector<int> starBonus;
    std::vector<StarSetup> stars;
    bool sequentialStars = false;
    float starSpawnDelay = 1.0f; // real seconds
    std::vector<StarSetup> keys;
    std::vector<StarSetup> casketballHoops;
    std::vector<BarrierSetup> barriers;
    std::vector<CoinRushSetup> coinRush;
    int TableClothTarget = 0;
    int CatsketBallTarget = 0;
    // Where the level stands on the designed difficulty curve: the share of a typical player's
    // attempts that should win (0 to 100; absent: not designed yet), give or take difficultyBand
    // points. The game does not use it; the content check holds the measured figure to it.
    std::optional<int> targetDifficulty;
    int difficultyBand = Limits::DefaultBand;
    // Not read from the file: the content fault lines about this very record, in the order they
    // were found (its reader's, then those of the rules between the files); empty when it loaded
    // clean. A level with a fault is not played.
    std::vector<std::string> ContentFaults;

    std::string GetKey() const override { return LevelID; }
};

// Readers for the loader: present keys overwrite, absent keys keep the defaults above.
void from_json(const nlohmann::json& j, LevelSettings& r);
void from_json(const nlohmann::json& j, LevelSettings::StarSetup& r);
void from_json(const nlohmann::json& j, LevelSettings::BarrierSetup& r);
void from_json(const nlohmann::json& j, LevelSettings::CoinBagSetup& r);
void from_json(const nlohmann::json& j, LevelSettings::CoinRushSetup& r);

} // namespace pz
