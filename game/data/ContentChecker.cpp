#include "game/data/ContentChecker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "game/data/JsonDTO.h"
#include "game/data/LevelPackSettings.h"
#include "game/data/LevelSettings.h"
#include "game/data/LocationSettings.h"
#include "game/data/ProgressionSettings.h"

namespace pz {

namespace {

// Stars beyond this have no slot in the throw bookkeeping of the pickups.
constexpr size_t MaxStars = 10;
// The first-time cinematic stages exactly this many stars.
constexpr size_t FirstTimeStars = 3;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

class ContentChecker {
public:
    ContentChecker(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options)
        : m_Dir(contentDir), m_Out(out), m_Options(options) {}

    int Run() {
        LoadGuide();
        const auto progression = Load<ProgressionSettings>();
        const auto packs = Load<LevelPackSettings>();
        const auto locations = Load<LocationSettings>();
        const auto levels = Load<LevelSettings>();
        CheckLevels(levels);
        CheckLocations(locations);
        CheckPacks(packs, locations, levels);
        CheckProgression(progression, packs, levels);
        if (m_Faults == 0)
            m_Out << "Content check passed: " << levels.size() << " levels, " << packs.size() << " packs, "
                  << locations.size() << " locations.\n";
        return m_Faults == 0 ? 0 : 1;
    }

private:
    template <typename T> static std::string File() { return JsonDTO<T>::GetJsonResourcePath() + ".json"; }

    void Fault(const std::string& line) {
        m_Out << line << '\n';
        ++m_Faults;
    }

    template <typename T> std::vector<T> Load() {
        const std::string file = File<T>();
        const std::string path = FileUtil::Join(m_Dir, file);
        const auto text = FileUtil::ReadAll(path);
        if (!text) {
            Fault(file + ": cannot read " + path);
            return {};
        }
        std::vector<std::string> errors;
        std::vector<T> entries = JsonDTO<T>::ParseCollection(*text, file, errors);
        for (const std::string& e : errors)
            Fault(e);
        return entries;
    }

    // The ```templates block of the guide: lines "<kind> <name>".
    void LoadGuide() {
        const auto text = FileUtil::ReadAll(m_Options.GuidePath);
        if (!text) {
            if (!m_Options.TemplatesRegistered)
                Fault(m_Options.GuidePath +
                      ": cannot read the list of template and room names; names not checked");
            return;
        }
        m_HaveGuide = true;
        std::istringstream in(*text);
        std::string line;
        bool inBlock = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("```", 0) == 0) {
                inBlock = !inBlock && line == "```templates";
                continue;
            }
            if (!inBlock)
                continue;
            std::istringstream words(line);
            std::string kind, name;
            if (words >> kind >> name)
                m_Names[kind].insert(kind == "room" ? name : Lower(name));
        }
    }

    // Templates are named by content in any case; rooms are environment keys, matched exactly.
    bool Known(const std::string& kind, const std::string& name) const {
        if (kind != "room" && m_Options.TemplatesRegistered)
            return Resources::FindTemplateIgnoreCase(name) != nullptr;
        if (!m_HaveGuide)
            return true;
        const auto it = m_Names.find(kind);
        return it != m_Names.end() && it->second.count(kind == "room" ? name : Lower(name)) > 0;
    }

    std::string Unknown(const std::string& kind, const std::string& name) const {
        return "unknown " + kind + " " + Quote(name) +
               (kind != "room" && m_Options.TemplatesRegistered ? " (no such template is registered)"
                                                                : " (not listed in the designers' guide)");
    }

    template <typename T> void CheckDuplicates(const std::vector<T>& entries, const char* what) {
        std::set<std::string> seen;
        for (const T& e : entries)
            if (!seen.insert(e.GetKey()).second)
                Fault(File<T>() + ": " + what + " " + Quote(e.GetKey()) + " is defined more than once (the " +
                      (std::is_same_v<T, LevelSettings> ? "last" : "first") + " one is used)");
    }

    void CheckLevels(const std::vector<LevelSettings>& levels) {
        const std::string file = File<LevelSettings>();
        CheckDuplicates(levels, "level");
        for (const LevelSettings& level : levels) {
            const std::string where = file + ": level " + Quote(level.LevelID) + ": ";
            if (level.LevelID.empty())
                Fault(file + ": a level has no LevelID");
            if (level.stars.size() > MaxStars)
                Fault(where + std::to_string(level.stars.size()) + " stars; a level holds at most " +
                      std::to_string(MaxStars));
            if (!level.prop.empty() && !Known("prop", level.prop))
                Fault(where + "prop: " + Unknown("prop", level.prop));
            for (const std::string& prop : level.props)
                if (!prop.empty() && !Known("prop", prop))
                    Fault(where + "props: " + Unknown("prop", prop));
            if (!level.bossID.empty() && !Known("boss", level.bossID))
                Fault(where + "bossID: " + Unknown("boss", level.bossID));
        }
    }

    void CheckLocations(const std::vector<LocationSettings>& locations) {
        const std::string file = File<LocationSettings>();
        CheckDuplicates(locations, "location");
        for (const LocationSettings& location : locations) {
            const std::string where = file + ": location " + Quote(location.LocationID) + ": ";
            if (!location.owner.empty() && !Known("owner", location.owner))
                Fault(where + "owner: " + Unknown("owner", location.owner));
            if (!Known("room", location.room))
                Fault(where + "room: " + Unknown("room", location.room));
        }
    }

    void CheckPacks(const std::vector<LevelPackSettings>& packs,
                    const std::vector<LocationSettings>& locations,
                    const std::vector<LevelSettings>& levels) {
        const std::string file = File<LevelPackSettings>();
        CheckDuplicates(packs, "pack");
        for (const LevelPackSettings& pack : packs) {
            const std::string where = file + ": pack " + Quote(pack.LevelPackID) + ": ";
            const bool hasLocation =
                std::any_of(locations.begin(), locations.end(),
                            [&](const LocationSettings& l) { return l.LocationID == pack.location; });
            if (!hasLocation)
                Fault(where + "location " + Quote(pack.location) + " is not in " + File<LocationSettings>());
            for (const std::string& id : pack.levels) {
                const bool hasLevel = std::any_of(levels.begin(), levels.end(),
                                                  [&](const LevelSettings& l) { return l.LevelID == id; });
                if (!hasLevel)
                    Fault(where + "level " + Quote(id) + " is not in " + File<LevelSettings>());
            }
        }
    }

    void CheckProgression(const std::vector<ProgressionSettings>& progression,
                          const std::vector<LevelPackSettings>& packs,
                          const std::vector<LevelSettings>& levels) {
        const std::string file = File<ProgressionSettings>();
        if (progression.empty()) {
            Fault(file + ": no progression record; no level can be played");
            return;
        }
        const std::vector<std::string>& ids = progression.front().levelPackIDs;
        if (ids.size() < 2)
            Fault(file + ": record 0: levelPackIDs lists " + std::to_string(ids.size()) +
                  " pack(s); a game that loops after its last level needs at least two");
        const auto findPack = [&](const std::string& id) -> const LevelPackSettings* {
            for (const LevelPackSettings& p : packs)
                if (p.LevelPackID == id)
                    return &p;
            return nullptr;
        };
        size_t looping = 0;
        bool missing = false;
        for (size_t i = 0; i < ids.size(); ++i) {
            const LevelPackSettings* pack = findPack(ids[i]);
            if (!pack) {
                Fault(file + ": record 0: pack " + Quote(ids[i]) + " is not in " + File<LevelPackSettings>());
                missing = true;
                continue;
            }
            if (i > 0)
                looping += pack->levels.size();
        }
        if (ids.size() >= 2 && looping == 0 && !missing)
            Fault(file + ": record 0: the looping packs (all but the first) hold no levels");

        // Raw level 0 is the first-time level.
        const LevelPackSettings* first = ids.empty() ? nullptr : findPack(ids.front());
        if (!first || first->levels.empty()) {
            if (first)
                Fault(file + ": record 0: the first pack " + Quote(first->LevelPackID) + " holds no levels");
            return;
        }
        const std::string& ftue = first->levels.front();
        const LevelSettings* level = nullptr;
        for (const LevelSettings& l : levels)
            if (l.LevelID == ftue)
                level = &l; // the last record with the identifier is played
        if (level && level->stars.size() < FirstTimeStars)
            Fault(File<LevelSettings>() + ": level " + Quote(ftue) + ": the first-time level has " +
                  std::to_string(level->stars.size()) + " stars; its cinematic stages " +
                  std::to_string(FirstTimeStars));
    }

    std::string m_Dir;
    std::ostream& m_Out;
    ContentCheckOptions m_Options;
    int m_Faults = 0;
    bool m_HaveGuide = false;
    std::map<std::string, std::set<std::string>> m_Names; // kind -> names (templates lower-cased)
};

} // namespace

int RunContentCheck(const std::string& contentDir, std::ostream& out) {
    return RunContentCheck(contentDir, out, ContentCheckOptions{});
}

int RunContentCheck(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options) {
    return ContentChecker(contentDir, out, options).Run();
}

} // namespace pz
