/*
 * Builds the level content from its four files and then makes the files agree with each other.
 * Read parses the collections through a caller-supplied reader, and CheckReferences edits them in
 * place, adding one fault line for each thing it drops or finds missing. Its steps depend on their
 * order: identifiers are made unique first, then packs are checked against locations and levels,
 * then the progression against the surviving packs, and the closing checks count what is left.
 * Faults never stop the load; the caller gets the reduced content together with the lines.
 */
#include "game/data/LevelContent.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "game/data/JsonDTO.h"
#include "game/data/JsonFields.h"
#include "game/data/Settings.h"

namespace pz {

namespace {

template <typename T> std::string File() {
    return JsonDTO<T>::GetJsonResourcePath() + ".json";
}

std::string Quote(const std::string& s) {
    return DTO::Quoted(s);
}

template <typename T>
std::vector<T> ReadCollection(const LevelContent::FileReader& read, std::vector<std::string>& faults) {
    const std::string file = File<T>();
    // A file that cannot be read becomes an empty collection without a fault line here. The
    // consequences show up later, for instance as packs whose location is not found.
    const std::optional<std::string> text = read(file);
    if (!text)
        return {};
    return JsonDTO<T>::ParseCollection(*text, file, faults);
}

} // namespace

LevelContent LevelContent::Read(const FileReader& read, std::vector<std::string>& faults) {
    LevelContent content;
    std::vector<ProgressionSettings> progression = ReadCollection<ProgressionSettings>(read, faults);
    // Only the first record counts; further ones are ignored without a line. With none,
    // Progression stays empty, which CheckReferences reports.
    if (!progression.empty())
        content.Progression = std::move(progression.front());
    content.Packs = ReadCollection<LevelPackSettings>(read, faults);
    content.Locations = ReadCollection<LocationSettings>(read, faults);
    content.Levels = ReadCollection<LevelSettings>(read, faults);
    content.CheckReferences(faults);
    return content;
}

LevelContent LevelContent::Load() {
    std::vector<std::string> faults;
    LevelContent content = Read(
        [](const std::string& file) { return Settings::FileProvider().GetFileContentsString(file); }, faults);
    // Faults are only logged, so the returned content has the repairs applied but may still be
    // unplayable, for example without a progression.
    for (const std::string& line : faults)
        Log::Error(line);
    return content;
}

void LevelContent::CheckReferences(std::vector<std::string>& faults) {
    const std::string packFile = File<LevelPackSettings>();
    const std::string levelFile = File<LevelSettings>();
    const std::string progressionFile = File<ProgressionSettings>();

    // Lookups by identifier: the game plays the last record of a level, and the first of a pack
    // or a location; the others are dropped.
    for (size_t i = 0; i < Levels.size(); ++i) {
        // Looks only behind record i, so an earlier record gives way to a later one. With A, B, A
        // the first A is erased and B, A remain; three records of one identifier give two lines.
        const auto later =
            std::find_if(Levels.begin() + static_cast<std::ptrdiff_t>(i) + 1, Levels.end(),
                         [&](const LevelSettings& l) { return l.LevelID == Levels[i].LevelID; });
        if (later == Levels.end())
            continue;
        faults.push_back(levelFile + ": level " + Quote(Levels[i].LevelID) +
                         ": LevelID: defined more than once; the last one is used");
        // Erased after the line is built, because the line still quotes this record.
        Levels.erase(Levels.begin() + static_cast<std::ptrdiff_t>(i));
        // The next record has moved into slot i and must be visited too. At i = 0 the unsigned
        // index wraps round and the loop's ++i brings it back to 0.
        --i;
    }
    DTO::DropLaterDuplicates(Packs, packFile, "pack", "LevelPackID", faults);
    DTO::DropLaterDuplicates(Locations, File<LocationSettings>(), "location", "LocationID", faults);

    const auto hasLevel = [&](const std::string& id) {
        return std::any_of(Levels.begin(), Levels.end(),
                           [&](const LevelSettings& l) { return l.LevelID == id; });
    };
    for (size_t p = 0; p < Packs.size(); ++p) {
        LevelPackSettings& pack = Packs[p];
        // Built before any erase, since pack refers into Packs and no longer names this record
        // once the element is removed.
        const std::string where = packFile + ": pack " + Quote(pack.LevelPackID) + ": ";
        const bool hasLocation =
            std::any_of(Locations.begin(), Locations.end(),
                        [&](const LocationSettings& l) { return l.LocationID == pack.location; });
        if (!hasLocation) {
            faults.push_back(where + "location: " + Quote(pack.location) + " is not in " +
                             File<LocationSettings>() + "; the pack is left out");
            // A pack left out here is also missing for the progression below, so a listed one
            // yields a second line there.
            Packs.erase(Packs.begin() + static_cast<std::ptrdiff_t>(p));
            --p;
            continue;
        }
        // Only unknown levels go here. A level repeated within the pack stays until the pass over
        // the listed packs.
        std::vector<std::string> kept;
        for (const std::string& id : pack.levels) {
            if (hasLevel(id))
                kept.push_back(id);
            else
                faults.push_back(where + "levels: level " + Quote(id) + " is not in " + levelFile +
                                 "; the pack skips it");
        }
        pack.levels = std::move(kept);
    }

    // The remaining rules all start from the progression's list, so there is nothing left to check
    // without it.
    if (!Progression) {
        faults.push_back(progressionFile + ": no progression record; no level can be played");
        return;
    }
    const std::string where = progressionFile + ": record 0: levelPackIDs: ";
    // The pointer leads into Packs, so it holds only while Packs is not resized; nothing below
    // adds or erases packs.
    const auto findPack = [&](const std::string& id) -> LevelPackSettings* {
        for (LevelPackSettings& p : Packs)
            if (p.LevelPackID == id)
                return &p;
        return nullptr;
    };
    std::vector<std::string> listed;
    for (const std::string& id : Progression->levelPackIDs) {
        // Compared with the accepted packs only, so an unknown pack listed twice is reported twice
        // as unknown, not as a repeat.
        if (std::find(listed.begin(), listed.end(), id) != listed.end())
            faults.push_back(where + "pack " + Quote(id) +
                             " is listed more than once; the later listing is dropped");
        else if (!findPack(id))
            faults.push_back(where + "pack " + Quote(id) + " is not in " + packFile + "; it is dropped");
        else
            listed.push_back(id);
    }
    Progression->levelPackIDs = listed;

    // A raw level number names one level; a level listed twice would be played twice and
    // counted under two numbers.
    std::map<std::string, std::string> packOfLevel;
    for (const std::string& id : listed) {
        // Never null, as listed holds only identifiers that findPack has just resolved.
        LevelPackSettings& pack = *findPack(id);
        std::vector<std::string> kept;
        for (const std::string& level : pack.levels) {
            // Packs are visited in play order, so the earliest listed pack keeps the level. With
            // P1 = {a, b} and P2 = {b, c}, P2 ends up as {c}. A repeat inside one pack is caught
            // too, and the line then names that same pack.
            const auto [it, added] = packOfLevel.emplace(level, pack.LevelPackID);
            if (added)
                kept.push_back(level);
            else
                faults.push_back(packFile + ": pack " + Quote(pack.LevelPackID) + ": levels: level " +
                                 Quote(level) + " is already in pack " + Quote(it->second) +
                                 "; it is dropped here");
        }
        pack.levels = std::move(kept);
    }

    if (listed.size() < 2)
        faults.push_back(where + "lists " + std::to_string(listed.size()) +
                         " pack(s); a game that loops after its last level needs at least two");
    size_t looping = 0;
    // Counted after the repeats are gone: a later pack that only repeated levels of the first one
    // now adds 0.
    for (size_t i = 1; i < listed.size(); ++i)
        looping += findPack(listed[i])->levels.size();
    if (listed.size() >= 2 && looping == 0)
        faults.push_back(where + "the looping packs (all but the first) hold no levels");

    if (listed.empty())
        return;
    const LevelPackSettings& first = *findPack(listed.front());
    if (first.levels.empty()) {
        faults.push_back(where + "the first pack " + Quote(first.LevelPackID) + " holds no levels");
        return;
    }
    // Raw level 0 is the first-time level; the last record of an identifier is played.
    const std::string& ftue = first.levels.front();
    const auto level = std::find_if(Levels.rbegin(), Levels.rend(),
                                    [&](const LevelSettings& l) { return l.LevelID == ftue; });
    // More than three stars pass; only a shortage is a fault.
    if (level != Levels.rend() && level->stars.size() < FirstTimeStars) {
        faults.push_back(levelFile + ": level " + Quote(ftue) + ": stars: the first-time level has " +
                         std::to_string(level->stars.size()) + " stars; its cinematic stages " +
                         std::to_string(FirstTimeStars));
        // The record carries its own copy of the line, so code holding just the level can tell it
        // is faulty.
        level->ContentFaults.push_back(faults.back());
    }
}

} // namespace pz
