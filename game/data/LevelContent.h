#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/data/ProgressionSettings.h"

namespace pz {

// The four level collections read together with every content rule applied: the rules of each
// record (in its reader) and the rules that tie the files to each other (CheckReferences). The
// game loads its levels through Load(); `pawzolla content check` reads through Read(), so both
// see the same faults and leave out or change the same things.
struct LevelContent {
    std::optional<ProgressionSettings> Progression; // the first progression record
    std::vector<LevelPackSettings> Packs;
    std::vector<LocationSettings> Locations;
    std::vector<LevelSettings> Levels;

    // The text of a content file ("JSON/LevelSettings.json"), or none when it cannot be read
    // (the reader reports why).
    using FileReader = std::function<std::optional<std::string>(const std::string& file)>;

    // Reads and checks the four files; each fault adds one line "<file>: <record>: <field>: <what>",
    // and a level record keeps the lines about itself in its ContentFaults.
    static LevelContent Read(const FileReader& read, std::vector<std::string>& faults);
    // Reads through Settings::FileProvider(); each fault is one error line in the log.
    static LevelContent Load();

    // The rules between the files, in this order: identifiers defined twice (the record the game
    // would find is kept); a pack whose location is missing is left out;
    // a pack skips levels that are missing; the progression drops packs that are missing or
    // listed twice; a level already in an earlier listed pack is dropped from the later one; the
    // progression must loop and the first-time level must have its three stars.
    void CheckReferences(std::vector<std::string>& faults);

    // The first-time cinematic stages exactly this many stars.
    static constexpr size_t FirstTimeStars = 3;
};

} // namespace pz
