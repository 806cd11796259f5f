/*
 * Holds the content's levels against the recorded solutions and the measured win rates in
 * tests/solutions, beside the content folder. Both checks number the levels the same way, through
 * RawLevels, and look them up by LevelID in small text files kept with the solutions. They write
 * their findings to the given stream and return how many count as faults; notes and warnings are
 * written but not counted. Without the solutions folder both return 0 before reading the content.
 */
#include "app/Solutions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/FileUtil.h"
#include "game/data/LevelSimilarity.h"

namespace pz::app {

namespace fs = std::filesystem;

namespace {
// The content as the game would load it from contentDir (its faults are the content check's).
LevelContent ReadContent(const std::string& contentDir) {
    std::vector<std::string> faults;
    return LevelContent::Read(
        [&](const std::string& file) { return FileUtil::ReadAll(FileUtil::Join(contentDir, file)); }, faults);
}
} // namespace

// The records point into content.Levels, so content must outlive the result and its levels must
// not be moved meanwhile.
std::vector<Solutions::Level> Solutions::RawLevels(const LevelContent& content) {
    std::vector<Level> out;
    if (!content.Progression)
        return out;
    // The loader has already dropped missing packs and levels, so this is what the game counts.
    for (const std::string& packId : content.Progression->levelPackIDs) {
        const auto pack = std::find_if(content.Packs.begin(), content.Packs.end(),
                                       [&](const LevelPackSettings& p) { return p.LevelPackID == packId; });
        if (pack == content.Packs.end())
            continue;
        for (const std::string& levelId : pack->levels) {
            const auto level = std::find_if(content.Levels.begin(), content.Levels.end(),
                                            [&](const LevelSettings& l) { return l.LevelID == levelId; });
            // The number is the count of levels found so far, so an unknown id uses none up and
            // the numbers have no gaps. A level listed in two packs appears twice, under two
            // numbers.
            if (level != content.Levels.end())
                out.push_back({static_cast<int>(out.size()), &*level});
        }
    }
    return out;
}

std::string Solutions::Mode(const LevelSettings& level) {
    return LevelSimilarity::Mode(level);
}

// Pads the number to two digits so that names sort in level order up to 99: number 1 with id T02
// gives "level-01-T02.input", number 123 starts with "level-123-".
std::string Solutions::FileName(int number, const std::string& levelId) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "level-%02d-", number);
    return buffer + levelId + ".input";
}

fs::path Solutions::FolderFor(const fs::path& contentDir) {
    fs::path dir = fs::absolute(contentDir).lexically_normal();
    // Normalizing keeps a trailing slash, which leaves the last part empty. "/work/content/"
    // becomes "/work/content" here, and so both spellings give "/work/tests/solutions"; without
    // this step the slash would lead to "/work/content/tests/solutions".
    if (!dir.has_filename()) // "content/"
        dir = dir.parent_path();
    return dir.parent_path() / "tests" / "solutions";
}

// Reads one level a line: the id, white space, then the reason up to the end or a '#'. "T05 too
// high # retry" gives T05 the reason "too high". A missing file gives an empty map, and the last
// line for an id wins.
std::map<std::string, std::string> Solutions::ReadUnsolved(const fs::path& folder) {
    std::map<std::string, std::string> out;
    std::ifstream in(folder / "UNSOLVED");
    for (std::string line; std::getline(in, line);) {
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string id, reason;
        if (!(words >> id))
            continue;
        std::getline(words >> std::ws, reason);
        // Drops the blank left before a cut-off '#' and the carriage return of a Windows line
        // ending. The cast matters, as isspace is undefined for negative char values.
        while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())))
            reason.pop_back();
        out[id] = reason.empty() ? "no reason given" : reason;
    }
    return out;
}

// Returns the number of levels with neither a solution file nor an entry in UNSOLVED. Only the
// file's presence is tested, not whether it wins.
int Solutions::Check(const std::string& contentDir, std::ostream& out) {
    // Without the folder (an installed game, a copy of the content) there is nothing to hold
    // the content to.
    const fs::path solutions = FolderFor(contentDir);
    std::error_code ec;
    if (!fs::is_directory(solutions, ec))
        return 0;
    const LevelContent content = ReadContent(contentDir);
    const auto unsolved = ReadUnsolved(solutions);
    int missing = 0;
    for (const Level& level : RawLevels(content)) {
        const std::string& id = level.record->LevelID;
        const std::string name = FileName(level.number, id);
        // The file name carries both number and id, so a level that moves to another place in the
        // order needs its file renamed to be found.
        if (fs::exists(solutions / name, ec))
            continue;
        const std::string where = "tests/solutions: level " + std::to_string(level.number) + " (" + id +
                                  ", " + Mode(*level.record) + ")";
        if (const auto it = unsolved.find(id); it != unsolved.end()) {
            out << "note: " << where << " has no solution yet: " << it->second << "\n";
            continue;
        }
        out << where << ": no recorded solution; run pawzolla solve --level " << level.number
            << " --out tests/solutions/" << name << "\n";
        ++missing;
    }
    return missing;
}

// Maps level ids to the "player" column of a tab-separated table. Columns are found by their
// header names, so their order is free and others may be added. A missing file, header or column
// gives an empty map.
std::map<std::string, double> Solutions::ReadMeasured(const fs::path& folder) {
    std::map<std::string, double> out;
    std::ifstream in(folder / "figures.tsv");
    const auto cells = [](const std::string& line) {
        std::vector<std::string> list;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, '\t');)
            list.push_back(cell);
        return list;
    };
    std::string line;
    if (!std::getline(in, line))
        return out;
    const std::vector<std::string> header = cells(line);
    const auto column = [&](const char* name) {
        // A name that is not found gives header.size(), which the range test below catches.
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t id = column("id"), player = column("player");
    if (id >= header.size() || player >= header.size())
        return out;
    while (std::getline(in, line)) {
        const std::vector<std::string> row = cells(line);
        // A short row would be read past its end; getline also yields no cell after a final tab,
        // so an empty last column shortens the row.
        if (row.size() <= std::max(id, player))
            continue;
        char* end = nullptr;
        const double value = std::strtod(row[player].c_str(), &end);
        // Takes the cell only when all of it is a finite number: "62.5" counts, while "", "62%"
        // and "nan" leave the level unmeasured.
        if (end != row[player].c_str() && *end == '\0' && std::isfinite(value))
            out[row[id]] = value;
    }
    return out;
}

// Counts a level without a target or a needed measurement as a fault each. A level outside its
// band only gets a warning; too many of them together add one fault at the end.
int Solutions::CheckDifficulty(const std::string& contentDir, std::ostream& out) {
    const fs::path solutions = FolderFor(contentDir);
    std::error_code ec;
    if (!fs::is_directory(solutions, ec))
        return 0;
    const LevelContent content = ReadContent(contentDir);
    const auto unsolved = ReadUnsolved(solutions);
    const auto measured = ReadMeasured(solutions);
    int count = 0;
    size_t inBand = 0, compared = 0;
    for (const Level& level : RawLevels(content)) {
        const LevelSettings& record = *level.record;
        const std::string where = "JSON/LevelSettings.json: level \"" + record.LevelID + "\" (raw level " +
                                  std::to_string(level.number) + ", " + Mode(record) + ")";
        if (!record.targetDifficulty) {
            out << where
                << ": no targetDifficulty; give it its place on the difficulty curve (docs/levels.md)\n";
            ++count;
            continue;
        }
        const auto it = measured.find(record.LevelID);
        if (it == measured.end()) {
            // Being listed as unsolved excuses only a missing figure; a listed level that has one
            // is compared like the others.
            if (unsolved.count(record.LevelID))
                continue; // no solution to measure, and noted as such
            out << where
                << ": no measured difficulty in tests/solutions/figures.tsv; run scripts/solve-all.sh "
                << "--measure-only --levels " << level.number << "\n";
            ++count;
            continue;
        }
        ++compared;
        const int target = *record.targetDifficulty, band = record.difficultyBand;
        // Both edges belong to the band: with target 60 and band 10, 50 and 70 pass and 70.4 does
        // not. The unrounded figure decides; the rounding below is only for the message.
        if (std::fabs(it->second - target) <= band) {
            ++inBand;
            continue;
        }
        char share[32];
        std::snprintf(share, sizeof share, "%.1f", it->second);
        out << "warning: " << where << ": a typical player wins " << share
            << " % of attempts, outside its targetDifficulty " << target << " +- " << band << "\n";
    }
    // Only levels with both a target and a figure are in compared, so unmeasured ones do not lower
    // the share. Exactly the minimum passes: were it 0.8, 8 of 10 would do and 7 would not.
    if (compared > 0 && static_cast<double>(inBand) < MinShareWithinBand * static_cast<double>(compared)) {
        out << "JSON/LevelSettings.json: only " << inBand << " of " << compared
            << " measured levels lie within their difficulty band; at least "
            << static_cast<int>(std::lround(100.0 * MinShareWithinBand)) << " % must\n";
        ++count;
    }
    return count;
}

} // namespace pz::app
