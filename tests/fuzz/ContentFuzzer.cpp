// libFuzzer target: one content file at a time through the loader's rules, the same path
// `pawzolla content check` takes. The first byte picks which file the rest of the input stands
// for; the other files are a small set that holds together, so a mutated level list still meets
// packs and a progression. Besides crashes and sanitizer reports it checks what the rules promise the
// game: every pack the progression keeps exists, every level a kept pack lists exists, no
// identifier is kept twice, and reading the same text twice gives the same faults.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/JsonDTO.h"
#include "game/data/LevelContent.h"
#include "game/data/TabSettingsData.h"

namespace {
const char* const kFiles[] = {"JSON/ProgressionSettings.json", "JSON/LevelPackSettings.json",
                              "JSON/LocationSettings.json", "JSON/LevelSettings.json",
                              "JSON/TabSettingsData.json"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// The companions of the fuzzed file: a small set that holds together (a progression of two
// packs, their locations and levels), so an execution spends its time on the fuzzed text rather
// than on the shipped files, which the seed corpus carries instead.
const std::map<std::string, std::string>& Shipped() {
    static const std::map<std::string, std::string> files = {
        {kFiles[0], R"({"Entries": [{"levelPackIDs": ["Tutorial", "Kitchen"]}]})"},
        {kFiles[1],
         R"({"Entries": [{"LevelPackID": "Tutorial", "location": "Kitchen", "levels": ["FTUE", "T02"]},
                                    {"LevelPackID": "Kitchen", "location": "Kitchen", "levels": ["K01"]}]})"},
        {kFiles[2],
         R"({"Entries": [{"LocationID": "Kitchen", "room": "Kitchen", "palettes": ["Kitchen"]}]})"},
        {kFiles[3], R"({"Entries": [
            {"LevelID": "FTUE", "prop": "Mug", "timer": 60, "stars": [{"location": {"x": 1.7, "y": 0.3}},
             {"location": {"x": 2.2, "y": 0.6}}, {"location": {"x": 2.7, "y": 0.3}}], "starBonus": [0, 10, 20]},
            {"LevelID": "T02", "prop": "Book", "timer": 45, "stars": [{"location": {"x": 1.8, "y": 0.0}}]},
            {"LevelID": "K01", "props": ["Mug", "Vase"], "loopProps": true, "timer": 60,
             "coinRush": [{"bottomleft": {"x": 1.5, "y": 0, "z": 0}, "width": 3, "height": 2, "spacing": 0.3}]}]})"},
        {kFiles[4], R"({"Entries": [{"pages": [{"items": [{"count": 2}]}]}]})"},
    };
    return files;
}

template <typename T> void NoDuplicates(const std::vector<T>& entries) {
    std::set<std::string> keys;
    for (const T& e : entries)
        if (!keys.insert(e.GetKey()).second)
            std::abort();
}

std::vector<std::string> ReadAll(const std::string& fuzzed, const char* file, pz::LevelContent& content) {
    std::vector<std::string> faults;
    const auto read = [&](const std::string& name) -> std::optional<std::string> {
        if (name == file)
            return fuzzed;
        const auto it = Shipped().find(name);
        return it == Shipped().end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    content = pz::LevelContent::Read(read, faults);
    const std::string tabFile = pz::JsonDTO<pz::TabSettingsData>::GetJsonResourcePath() + ".json";
    if (const auto text = read(tabFile))
        pz::JsonDTO<pz::TabSettingsData>::ParseCollection(*text, tabFile, faults);
    return faults;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pz::Log::SetConsoleEnabled(false);
    Shipped();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const char* file = kFiles[data[0] % kFileCount];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    pz::LevelContent content;
    const std::vector<std::string> faults = ReadAll(text, file, content);

    NoDuplicates(content.Packs);
    NoDuplicates(content.Levels);
    NoDuplicates(content.Locations);
    if (content.Progression)
        for (const std::string& pack : content.Progression->levelPackIDs)
            if (std::none_of(content.Packs.begin(), content.Packs.end(),
                             [&](const pz::LevelPackSettings& p) { return p.LevelPackID == pack; }))
                std::abort();
    for (const pz::LevelPackSettings& pack : content.Packs)
        for (const std::string& level : pack.levels)
            if (std::none_of(content.Levels.begin(), content.Levels.end(),
                             [&](const pz::LevelSettings& l) { return l.LevelID == level; }))
                std::abort();

    pz::LevelContent again;
    if (ReadAll(text, file, again) != faults)
        std::abort();
    return 0;
}
