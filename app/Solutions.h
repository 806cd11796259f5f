#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/data/LevelContent.h"

namespace pz::app {

// The recorded winning inputs of tests/solutions: one script per raw level of the progression's
// first pass, named after its number and LevelID, and the list UNSOLVED of levels that have
// none yet, each with the reason. Solutions live beside the content they were made for: the
// folder ../tests/solutions of a content folder.
struct Solutions {
    struct Level {
        int number = 0; // raw level number
        const LevelSettings* record = nullptr;
    };

    // The raw levels of the first pass through the progression, in order (later numbers replay
    // the loop, so they have no solutions of their own).
    static std::vector<Level> RawLevels(const LevelContent& content);
    // "stars", "coin rush", "hoops", "table cloth" or "boss", as the level manager tells them apart.
    static std::string Mode(const LevelSettings& level);
    // "level-07-K02.input".
    static std::string FileName(int number, const std::string& levelId);
    // The folder of solutions for a content folder.
    static std::filesystem::path FolderFor(const std::filesystem::path& contentDir);
    // UNSOLVED: "<LevelID> <reason>" a line, '#' comments; LevelID to reason.
    static std::map<std::string, std::string> ReadUnsolved(const std::filesystem::path& folder);

    // For `content check`: when the folder exists, one line per raw level without a solution.
    // A level listed in UNSOLVED is a note; one with neither a script nor an entry is a fault.
    // Returns the number of faults.
    static int Check(const std::string& contentDir, std::ostream& out);

    // figures.tsv (written by scripts/solve-all.sh): each level's measured difficulty, the share
    // of a typical player's attempts that win, in percent, by LevelID; a level measured "-" has
    // none.
    static std::map<std::string, double> ReadMeasured(const std::filesystem::path& folder);

    // Levels within this share of the raw levels may measure outside their band (each is a
    // warning); more are a fault of the curve.
    static constexpr double MinShareWithinBand = 0.9;

    // For `content check`, when the solutions folder exists: every raw level has a
    // targetDifficulty and, unless it is listed in UNSOLVED, a measured difficulty. One measured
    // outside its targetDifficulty +- difficultyBand is a warning naming the level; fewer than
    // MinShareWithinBand of the measured levels inside their band is one fault more. Returns the
    // number of faults.
    static int CheckDifficulty(const std::string& contentDir, std::ostream& out);
};

} // namespace pz::app
