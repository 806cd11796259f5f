/*
 * Reads the content folder with the game's own readers, then cross-checks the names, level copies,
 * prizes, daily items and pickup positions found there, writing one line per fault and turning the
 * count into an exit code. The guide's names are loaded first because the later checks look them
 * up. The readers append to one shared list, which is printed before the cross-checks start; those
 * report straight to the stream. Depending on the options, a name is looked up in the registered
 * resources or in the guide's list.
 */
#include "game/data/ContentChecker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/Resources.h"
#include "game/data/ChestPrizes.h"
#include "game/data/CollectorContent.h"
#include "game/data/DailyRewardData.h"
#include "game/data/GameSettings.h"
#include "game/data/JsonDTO.h"
#include "game/data/JsonFields.h"
#include "game/data/LevelContent.h"
#include "game/data/LevelSimilarity.h"
#include "game/data/ObjectiveData.h"
#include "game/data/PaletteDatabase.h"
#include "game/data/TabSettingsData.h"

namespace pz {

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for a negative value other
    // than EOF, which a plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Quote(const std::string& s) {
    return DTO::Quoted(s);
}

class ContentChecker {
public:
    ContentChecker(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options)
        : m_Dir(contentDir), m_Out(out), m_Options(options) {}

    int Run() {
        LoadGuide();
        // The same rules the game's loader applies, reading from the folder instead.
        std::vector<std::string> faults;
        // A failed read records its own fault here and returns no value, so callers just skip the
        // file; reporting it again would count one fault twice.
        const auto read = [&](const std::string& file) -> std::optional<std::string> {
            const std::string path = FileUtil::Join(m_Dir, file);
            std::string error;
            auto text = FileUtil::ReadAll(path, &error);
            if (!text)
                faults.push_back(file + ": cannot read " + error);
            return text;
        };
        const LevelContent content = LevelContent::Read(read, faults);
        const std::string tabFile = JsonDTO<TabSettingsData>::GetJsonResourcePath() + ".json";
        std::vector<TabSettingsData> pages;
        // An unreadable page file leaves `pages` empty and the run goes on, so one run can show
        // faults in several files. CheckDailyItems relies on that empty list to stay quiet.
        if (const auto text = read(tabFile))
            pages = JsonDTO<TabSettingsData>::ParseCollection(*text, tabFile, faults);
        const std::string objectiveFile = File<ObjectiveData>();
        size_t objectives = 0;
        if (const auto text = read(objectiveFile))
            objectives = JsonDTO<ObjectiveData>::ParseCollection(*text, objectiveFile, faults).size();
        const std::string dailyFile = File<DailyRewardData>();
        std::vector<DailyRewardData> days;
        if (const auto text = read(dailyFile))
            days = JsonDTO<DailyRewardData>::ParseCollection(*text, dailyFile, faults);
        // This appends to `faults` like the readers above, so it has to come before the loop that
        // prints and counts them; a line added later would be lost.
        CheckCollector(faults);
        for (const std::string& line : faults)
            Fault(line);
        CheckLevelNames(content.Levels);
        CheckNearCopies(content.Levels);
        CheckLocationNames(content.Locations);
        CheckChestPrizes();
        CheckDailyItems(days, pages);
        if (m_Options.OwnerWalk)
            CheckOwnerWalk(content.Levels, *m_Options.OwnerWalk);
        if (m_Faults == 0)
            m_Out << "Content check passed: " << content.Levels.size() << " levels, " << content.Packs.size()
                  << " packs, " << content.Locations.size() << " locations, " << pages.size()
                  << " customization pages, " << objectives << " objectives, " << days.size()
                  << " daily rewards.\n";
        return m_Faults == 0 ? 0 : 1;
    }

private:
    template <typename T> static std::string File() { return JsonDTO<T>::GetJsonResourcePath() + ".json"; }

    void Fault(const std::string& line) {
        m_Out << line << '\n';
        ++m_Faults;
    }

    // The collector file is optional; when present, its URL must be one the uploader takes.
    void CheckCollector(std::vector<std::string>& faults) const {
        const std::string path = FileUtil::Join(m_Dir, CollectorContent::File);
        if (!FileUtil::Exists(path))
            return;
        std::string error;
        const auto text = FileUtil::ReadAll(path, &error);
        // A file that exists but cannot be read is a fault, unlike an absent one, which returned
        // above without a line.
        if (!text) {
            faults.push_back(std::string(CollectorContent::File) + ": cannot read: " + error);
            return;
        }
        if (!CollectorContent::Parse(*text, error))
            faults.push_back(std::string(CollectorContent::File) + ": " + error);
    }

    // The ```templates block of the guide: lines "<kind> <name>".
    void LoadGuide() {
        // Without the guide there is no list to compare with. That is a fault when the guide is
        // the source for templates; with templates registered the run carries on silently, and
        // Known() then accepts any room name.
        const auto text = FileUtil::ReadAll(m_Options.GuidePath);
        if (!text) {
            if (!m_Options.TemplatesRegistered)
                Fault(m_Options.GuidePath +
                      ": cannot read the list of template and room names; names not checked");
            return;
        }
        // Set as soon as the guide is read, even if it holds no templates block. In that case
        // m_Names stays empty and each name looked up in the guide counts as unknown.
        m_HaveGuide = true;
        std::istringstream in(*text);
        std::string line;
        bool inBlock = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("```", 0) == 0) {
                // A fence line either closes the open block or opens a new one, and only an exact
                // "```templates" opens one that is read. A "```cpp" block leaves the flag false at
                // both its ends, so its lines are skipped.
                inBlock = !inBlock && line == "```templates";
                continue;
            }
            if (!inBlock)
                continue;
            std::istringstream words(line);
            std::string kind, name;
            // A line with fewer than two words is ignored, as are words after the second. "prop
            // Mug" is stored as "mug" under "prop", while a room or palette keeps its case.
            // Known() must fold names by the same rule or its lookups would miss.
            if (words >> kind >> name)
                m_Names[kind].insert(kind == "room" || kind == "palette" ? name : Lower(name));
        }
    }

    // Templates are named by content in any case; rooms are environment keys, matched exactly.
    bool Known(const std::string& kind, const std::string& name) const {
        if (kind == "palette" && m_Options.TemplatesRegistered) {
            // As the palette manager finds them: by the association's exact name.
            const auto* database = Resources::Load<PaletteDatabase>(PaletteDatabase::ResourcePath);
            // A palette database that does not load makes every palette unknown instead of letting
            // the names through. Empty association slots are skipped before their name is read.
            return database && std::any_of(database->Associations.begin(), database->Associations.end(),
                                           [&](const auto& a) { return a && a->Name() == name; });
        }
        // Rooms are left out of this branch even when templates are registered, so they are
        // compared with the guide's list in either mode.
        if (kind != "room" && m_Options.TemplatesRegistered)
            return Resources::FindTemplateIgnoreCase(name) != nullptr;
        // With no list loaded a name cannot be judged, so it passes; a missing guide is
        // LoadGuide's to report, once, rather than once per name.
        if (!m_HaveGuide)
            return true;
        const bool exact = kind == "room" || kind == "palette";
        const auto it = m_Names.find(kind);
        return it != m_Names.end() && it->second.count(exact ? name : Lower(name)) > 0;
    }

    std::string Unknown(const std::string& kind, const std::string& name) const {
        // The reason in brackets names the source Known() consulted, so a change to where a kind
        // is looked up has to be made in both methods.
        if (kind == "palette" && m_Options.TemplatesRegistered)
            return "unknown palette " + Quote(name) + " (no such palette association is registered)";
        return "unknown " + kind + " " + Quote(name) +
               (kind != "room" && m_Options.TemplatesRegistered ? " (no such template is registered)"
                                                                : " (not listed in the designers' guide)");
    }

    // Names are content outside the JSON files (templates, rooms, palettes), so they are checked
    // here; the game reports a name it cannot find where it uses it.
    void CheckLevelNames(const std::vector<LevelSettings>& levels) {
        const std::string file = File<LevelSettings>();
        for (const LevelSettings& level : levels) {
            const std::string where = file + ": level " + Quote(level.LevelID) + ": ";
            // An empty prop, props entry or boss means none is named, so it is not looked up.
            // Blank entries still count in the index: in ["Mug", "", "Cup"], a fault on "Cup"
            // reads props[2].
            if (!level.prop.empty() && !Known("prop", level.prop))
                Fault(where + "prop: " + Unknown("prop", level.prop));
            for (size_t i = 0; i < level.props.size(); ++i)
                if (!level.props[i].empty() && !Known("prop", level.props[i]))
                    Fault(where + "props[" + std::to_string(i) + "]: " + Unknown("prop", level.props[i]));
            if (!level.bossID.empty() && !Known("boss", level.bossID))
                Fault(where + "bossID: " + Unknown("boss", level.bossID));
        }
    }

    // Every level must be one of its own: a later level that plays like an earlier one is named.
    void CheckNearCopies(const std::vector<LevelSettings>& levels) {
        const std::string file = File<LevelSettings>();
        for (size_t i = 0; i < levels.size(); ++i)
            for (size_t k = 0; k < i; ++k)
                if (std::string why; LevelSimilarity::NearCopies(levels[k], levels[i], &why))
                    Fault(file + ": level " + Quote(levels[i].LevelID) + ": a near-copy of level " +
                          Quote(levels[k].LevelID) + ": " + why +
                          "; move its placements or change its props");
    }

    void CheckLocationNames(const std::vector<LocationSettings>& locations) {
        const std::string file = File<LocationSettings>();
        for (const LocationSettings& location : locations) {
            const std::string where = file + ": location " + Quote(location.LocationID) + ": ";
            if (!location.owner.empty() && !Known("owner", location.owner))
                Fault(where + "owner: " + Unknown("owner", location.owner));
            // Unlike the owner, the room has no exemption for an empty name. The guide's parser
            // cannot store an empty name, so with a guide loaded a blank room is reported.
            if (!Known("room", location.room))
                Fault(where + "room: " + Unknown("room", location.room));
            for (size_t i = 0; i < location.palettes.size(); ++i)
                if (!Known("palette", location.palettes[i]))
                    Fault(where + "palettes[" + std::to_string(i) +
                          "]: " + Unknown("palette", location.palettes[i]));
        }
    }

    // The prize table is a settings value, not a JSON file: it is read from the registered asset,
    // with the rules the chest room applies when it deals.
    void CheckChestPrizes() {
        // The asset exists only in registered content, so a run over a bare folder skips the prize
        // table, as does registered content that has no settings asset.
        if (!m_Options.TemplatesRegistered || !Resources::Exists("GameSettings"))
            return;
        const auto* settings = Resources::Load<GameSettings>("GameSettings");
        if (!settings)
            return;
        // A list of its own, because Run() has already printed the readers' list by this point.
        // The table Check() returns is dropped; only its faults are wanted here.
        std::vector<std::string> faults;
        ChestPrizes::Check(settings->Keys, m_Options.ChestRoomChests, faults);
        for (const std::string& line : faults)
            Fault(line);
    }

    // A daily item must be on a page of the catalogue; the game pays coins for one that is not.
    void CheckDailyItems(const std::vector<DailyRewardData>& days,
                         const std::vector<TabSettingsData>& pages) {
        if (pages.empty())
            return; // the page file's own fault says enough
        const std::string file = File<DailyRewardData>();
        for (const DailyRewardData& day : days) {
            for (size_t c = 0; c < day.unlockItems.size(); ++c) {
                // c is the ladder's cycle. A cycle that offers no item, or whose entry the reader
                // dropped, has nothing to find in the catalogue.
                if (!day.HasItem(static_cast<int>(c)))
                    continue;
                const Vector3& item = day.unlockItems[c];
                const int tab = static_cast<int>(item.x), page = static_cast<int>(item.y);
                const int index = static_cast<int>(item.z);
                // An inactive page counts as missing, even when its tab and page numbers match the
                // item's.
                const auto found = std::find_if(pages.begin(), pages.end(), [&](const TabSettingsData& p) {
                    return p.active && p.tab == tab && p.page == page;
                });
                // The end test must come first, since found->count is read only when a page was
                // found. Indexes start at 0, so a page with count 6 takes 0 to 5 and an index of 6
                // is a fault.
                if (found == pages.end() || index >= found->count)
                    Fault(file + ": record " + Quote(day.id) + ": unlockItems[" + std::to_string(c) +
                          "]: no item " + std::to_string(index) + " on page " + std::to_string(tab) + "." +
                          std::to_string(page) + " of the catalogue; cycle " + std::to_string(c) +
                          " pays coins instead");
            }
        }
    }

    // How far a point lies outside the walk's swept box (0 inside it).
    static float OutsideWalk(const OwnerWalkPath& walk, const Vector3& p) {
        // Seen from above, the walk is a segment in x and z widened by HalfWidth; height is
        // measured separately. For a walk from (0, 0, 2) to (4, 0, 2) with the default size, the
        // point (5, 2.1, 2) is 1 past the end, so 0.65 across, and 0.3 above the head at 1.8:
        // about 0.72 in all.
        const Vector2 a{walk.Start.x, walk.Start.z}, b{walk.End.x, walk.End.z}, q{p.x, p.z};
        const Vector2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping t keeps the nearest point between the two ends. An owner who stands still gives
        // len2 = 0, and t = 0 then measures from Start instead of dividing by zero.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float across = std::max(0.0f, glm::length(q - (a + ab * t)) - walk.HalfWidth);
        const float feet = std::min(walk.Start.y, walk.End.y),
                    head = std::max(walk.Start.y, walk.End.y) + walk.Height;
        const float up = std::max({0.0f, feet - p.y, p.y - head});
        return std::sqrt(across * across + up * up);
    }

    // The first point of a pickup's swing (from at to at + movement) that meets the walk.
    std::optional<Vector3> MeetsWalk(const OwnerWalkPath& walk, const Vector3& at,
                                     const Vector3& movement) const {
        // The swing is sampled at 17 points, both ends included, so the gap between samples is a
        // sixteenth of the movement: 0.2 for a swing of 3.2. The gap has to stay small beside
        // PickupRadius for the samples to stand for the whole path.
        constexpr int kSteps = 16;
        for (int i = 0; i <= kSteps; ++i) {
            const Vector3 p = at + movement * (static_cast<float>(i) / kSteps);
            // The comparison is strict: a pickup whose edge just touches the walk, exactly
            // PickupRadius away, is accepted.
            if (OutsideWalk(walk, p) < m_Options.PickupRadius)
                return p;
        }
        return std::nullopt;
    }

    static std::string Point(const Vector3& p) {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(2);
        s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
        return s.str();
    }

    // Pickups float where props fly; the owner walks the room behind. One that the owner would walk
    // through reads as a mistake, so the content keeps them apart.
    void CheckOwnerWalk(const std::vector<LevelSettings>& levels, const OwnerWalkPath& walk) {
        const std::string file = File<LevelSettings>();
        const std::string path = "the owner's walk from " + Point(walk.Start) + " to " + Point(walk.End);
        for (const LevelSettings& level : levels) {
            const std::string where = file + ": level " + Quote(level.LevelID) + ": ";
            // Reports at most one line per pickup, giving the sampled point where it first meets
            // the walk, which may differ from the location written in the content.
            const auto check = [&](const std::string& name, const Vector3& at, const Vector3& movement) {
                if (const auto p = MeetsWalk(walk, at, movement))
                    Fault(where + name + " at " + Point(*p) + " lies on " + path + "; move it off the walk");
            };
            const auto setups = [&](const char* kind, const std::vector<LevelSettings::StarSetup>& list) {
                for (size_t i = 0; i < list.size(); ++i)
                    check(std::string(kind) + "[" + std::to_string(i) + "]",
                          Vector3(list[i].location.x, list[i].location.y, 0.0f),
                          list[i].cycleDuration > 0.0f ? Vector3(list[i].movement.x, list[i].movement.y, 0.0f)
                                                       : Vector3(0.0f));
            };
            setups("stars", level.stars);
            setups("keys", level.keys);
            for (size_t g = 0; g < level.coinRush.size(); ++g) {
                const LevelSettings::CoinRushSetup& grid = level.coinRush[g];
                const std::string name = "coinRush[" + std::to_string(g) + "]";
                // Cells run along the camera's right and up, near enough the world's x and y.
                for (int x = 0; x < grid.width; ++x)
                    for (int y = 0; y < grid.height; ++y)
                        check(name + " coin (" + std::to_string(x) + ", " + std::to_string(y) + ")",
                              grid.bottomleft + Vector3(x * grid.spacing, y * grid.spacing, 0.0f),
                              Vector3(0.0f));
                for (size_t b = 0; b < grid.floatingCoinBags.size(); ++b) {
                    const auto& bag = grid.floatingCoinBags[b];
                    // A bag's location is an offset from the grid's bottom left corner, unlike a
                    // star's. With the corner at (1, 2, 0), a bag at (0.5, 1) is tested at (1.5,
                    // 3, 0).
                    check(name + ".floatingCoinBags[" + std::to_string(b) + "]",
                          grid.bottomleft + Vector3(bag.location.x, bag.location.y, 0.0f),
                          bag.cycleDuration > 0.0f ? Vector3(bag.movement.x, bag.movement.y, 0.0f)
                                                   : Vector3(0.0f));
                }
            }
        }
    }

    std::string m_Dir;
    std::ostream& m_Out;
    ContentCheckOptions m_Options;
    // Never reset, so a checker is good for one run; a second Run() on the same object would add
    // to the first one's count and guide names.
    int m_Faults = 0;
    bool m_HaveGuide = false;
    std::map<std::string, std::set<std::string>> m_Names; // kind -> names (templates lower-cased)
};

} // namespace

int RunContentCheck(const std::string& contentDir, std::ostream& out) {
    // The default options check templates against the guide's list and leave out the prize table
    // and the owner's walk.
    return RunContentCheck(contentDir, out, ContentCheckOptions{});
}

int RunContentCheck(const std::string& contentDir, std::ostream& out, const ContentCheckOptions& options) {
    return ContentChecker(contentDir, out, options).Run();
}

} // namespace pz
