// libFuzzer target: one content file at a time through the loader's rules, the same path
// `pawzolla content check` takes. The first byte picks which file the rest of the input stands
// for; the other files are the shipped ones, so a mutated level list still meets real packs and
// a real progression. Besides crashes and sanitizer reports it checks what the rules promise the
// game: every pack the progression keeps exists, every level a kept pack lists exists, no
// identifier is kept twice, and reading the same text twice gives the same faults.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "game/data/JsonDTO.h"
#include "game/data/LevelContent.h"
#include "game/data/TabSettingsData.h"

namespace {
const char* const kFiles[] = {"JSON/ProgressionSettings.json", "JSON/LevelPackSettings.json",
                              "JSON/LocationSettings.json", "JSON/LevelSettings.json",
                              "JSON/TabSettingsData.json"};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

const std::map<std::string, std::string>& Shipped() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> m;
        for (const char* file : kFiles)
            m[file] = pz::FileUtil::ReadAll(std::string(PAWZOLLA_SOURCE_DIR "/content/") + file).value_or("");
        return m;
    }();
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
