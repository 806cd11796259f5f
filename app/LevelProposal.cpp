#include "app/LevelProposal.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "game/data/LevelSettings.h"
#include "game/data/LevelSimilarity.h"

namespace pz::app {

namespace {
using json = nlohmann::ordered_json;

// Placements drawn for the seed: more than any shipped level holds.
constexpr size_t kMostPlacements = LevelSettings::Limits::MaxStars;

std::string ModeOf(const json& level) {
    const auto has = [&level](const char* key) {
        return level.contains(key) && !level[key].is_null() &&
               (level[key].is_array()    ? !level[key].empty()
                : level[key].is_string() ? !level[key].get<std::string>().empty()
                : level[key].is_number() ? level[key].get<double>() > 0.0
                                         : true);
    };
    // In the order the level manager tells them apart.
    if (has("coinRush"))
        return "coin-rush";
    if (has("bossID"))
        return "boss";
    if (has("CatsketBallTarget"))
        return "hoops";
    if (has("TableClothTarget"))
        return "table-cloth";
    return "stars";
}

const char* PlacementsKey(const std::string& mode) {
    return mode == "hoops" ? "casketballHoops" : "stars";
}

// To a multiple of `step`, written as a designer would write it (0.7, not 0.7000000000000001).
double Round(double v, double step) {
    return std::round(std::round(v / step) * step * 1000.0) / 1000.0;
}
} // namespace

const std::vector<std::string>& LevelProposal::Modes() {
    static const std::vector<std::string> modes = {"stars", "coin-rush", "hoops", "table-cloth", "boss"};
    return modes;
}

LevelProposal::LevelProposal(const json& levels, const json& packs, const std::string& mode,
                             const std::string& location, uint32_t seed)
    : m_Mode(mode) {
    std::vector<const json*> shipped, here;
    for (const json& level : levels) {
        if (!level.is_object() || ModeOf(level) != mode)
            continue;
        shipped.push_back(&level);
        const std::string id = level.value("LevelID", "");
        for (const json& pack : packs)
            if (pack.is_object() && pack.value("location", "") == location && pack.contains("levels") &&
                pack["levels"].is_array() &&
                std::find(pack["levels"].begin(), pack["levels"].end(), id) != pack["levels"].end()) {
                here.push_back(&level);
                break;
            }
    }
    if (shipped.empty()) {
        m_Why = "the content ships no " + mode + " level to start from";
        return;
    }
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const std::vector<const json*>& from = here.empty() ? shipped : here;
    m_Template = *from[static_cast<size_t>(u(rng) * static_cast<double>(from.size())) % from.size()];
    if (m_Template.contains("props") && m_Template["props"].is_array())
        for (const json& p : m_Template["props"])
            if (p.is_string())
                m_Props.push_back(p.get<std::string>());
    Survey(shipped);

    for (size_t i = 0; i < kMostPlacements; ++i) {
        m_Along.push_back(u(rng));
        m_Up.push_back(u(rng));
        m_Swing.push_back(u(rng));
        m_SwingSize.push_back(u(rng));
    }
    std::shuffle(m_Props.begin(), m_Props.end(), rng);
    m_Sequential = mode == "stars" && u(rng) < 0.3;
    m_Lift = Round(LevelSimilarity::MaxMeanDistance + 0.1 + 0.2 * u(rng), 0.05);
}

void LevelProposal::Survey(const std::vector<const json*>& shipped) {
    bool first = true;
    bool placed = false;
    const auto widen = [](Range& r, double v, bool start) {
        r.low = start ? v : std::min(r.low, v);
        r.high = start ? v : std::max(r.high, v);
    };
    for (const json* level : shipped) {
        widen(m_Timer, level->value("timer", static_cast<double>(LevelSettings::Limits::DefaultTimer)),
              first);
        widen(m_Target, level->value(m_Mode == "hoops" ? "CatsketBallTarget" : "TableClothTarget", 0.0),
              first);
        widen(m_HitPoints, level->value("bossHP", 0.0), first);
        const char* key = PlacementsKey(m_Mode);
        if (level->contains(key) && (*level)[key].is_array() && !(*level)[key].empty()) {
            const json& list = (*level)[key];
            widen(m_Count, static_cast<double>(list.size()), !placed);
            for (const json& s : list) {
                const json location = s.contains("location") ? s["location"] : json::object();
                widen(m_X, location.value("x", 2.0), !placed);
                widen(m_Y, location.value("y", 0.3), !placed);
                placed = true;
            }
        }
        first = false;
    }
    // The easiest end keeps the stars low over the table's edge.
    m_Y.low = std::max(m_Y.low, 0.0);
    // The shipped levels are forgiving: at the hard end the owner comes home sooner than in any
    // of them, down to a third of the shortest shipped timer, so a missed drag has no time to be
    // made good.
    m_Timer = {m_Timer.high,
               std::max(static_cast<double>(LevelSettings::Limits::MinTimer) + 9.0, m_Timer.low / 3.0)};
    // A boss with few hit points is the easy end; the shipped bosses are all middling, so the dial
    // runs from two hits to three times the toughest.
    m_HitPoints = {2.0, std::max(4.0, 3.0 * m_HitPoints.high)};
    // Nets to score: from one to twice the most any shipped level asks.
    if (m_Mode == "hoops")
        m_Target = {1.0, std::max(2.0, 2.0 * m_Target.high)};
    // A cloth that breaks one prop, up to one that breaks every prop.
    if (m_Mode == "table-cloth")
        m_Target = {1.0, std::max(1.0, static_cast<double>(m_Props.size()))};
}

std::string LevelProposal::TemplateId() const {
    return Ok() ? m_Template.value("LevelID", "") : std::string();
}

json LevelProposal::Placements(double hardness, size_t count) const {
    json list = json::array();
    for (size_t i = 0; i < count; ++i) {
        // Spread along the row, each a little off its slot; higher when harder.
        const double slot = (static_cast<double>(i) + 0.2 + 0.6 * m_Along[i]) / static_cast<double>(count);
        const double x = Round(m_X.At(std::clamp(slot * (0.5 + 0.5 * hardness), 0.0, 1.0)), 0.05);
        const double y = Round(m_Y.At(hardness * m_Up[i]), 0.05);
        json s = {{"location", {{"x", x}, {"y", y}}}};
        // The harder, the more of them swing, the wider and the faster: a swinging star wants
        // the drag at its moment as well as of its length.
        if (m_Swing[i] < hardness && hardness > 0.3) {
            const bool across = m_SwingSize[i] < 0.5;
            const double size = Round(0.3 + 0.6 * hardness * (0.5 + m_SwingSize[i]), 0.05);
            // Away from the star's place, farther along or down, unless that leaves the room
            // (a short margin off the wall or the floor): then the other way.
            constexpr double margin = 0.05;
            const double along = x + size <= LevelSettings::Limits::RoomMaxX - margin ? size : -size;
            const double down = y - size >= LevelSettings::Limits::RoomMinY + margin ? -size : size;
            s["movement"] = {{"x", across ? along : 0.0}, {"y", across ? 0.0 : down}};
            s["cycleDuration"] = Round(3.5 - 2.5 * hardness, 0.25);
        }
        list.push_back(std::move(s));
    }
    return list;
}

json LevelProposal::Record(double hardness, const std::string& id) const {
    hardness = std::clamp(hardness, 0.0, 1.0);
    json r = m_Template;
    r["LevelID"] = id;
    r["displayString"] = "LEVEL " + id;
    if (!m_Props.empty()) {
        r["props"] = m_Props;
        r.erase("prop");
    }
    r["timer"] = Round(m_Timer.At(hardness), 1.0);
    // What comes with the shipped level and is not set along the dial (its keys, its coin grids)
    // hangs higher by the seed's lift, farther than a near-copy's placements lie from its own.
    const auto lift = [&](json& location, double top) {
        if (location.is_object() && location.contains("y") && location["y"].is_number())
            location["y"] = std::min(top, Round(location["y"].get<double>() + m_Lift, 0.05));
    };
    if (r.contains("keys") && r["keys"].is_array())
        for (json& key : r["keys"])
            if (key.is_object() && key.contains("location"))
                lift(key["location"], LevelSettings::Limits::RoomMaxY - 0.5);
    if (r.contains("coinRush") && r["coinRush"].is_array())
        for (json& grid : r["coinRush"])
            if (grid.is_object() && grid.contains("bottomleft"))
                lift(grid["bottomleft"], 0.5);
    if (m_Mode == "stars") {
        const auto count = static_cast<size_t>(std::lround(m_Count.At(hardness)));
        r["stars"] = Placements(hardness, std::clamp<size_t>(count, 1, kMostPlacements));
        if (m_Sequential)
            r["sequentialStars"] = true;
        else
            r.erase("sequentialStars");
    } else if (m_Mode == "hoops") {
        const auto count = static_cast<size_t>(std::lround(m_Count.At(hardness)));
        r["casketballHoops"] = Placements(hardness, std::clamp<size_t>(count, 1, kMostPlacements));
        r["CatsketBallTarget"] = std::max(1L, std::lround(m_Target.At(hardness)));
    } else if (m_Mode == "boss") {
        r["bossHP"] = std::lround(m_HitPoints.At(hardness));
    } else if (m_Mode == "table-cloth") {
        r["TableClothTarget"] = std::max(1L, std::lround(m_Target.At(hardness)));
    }
    return r;
}

} // namespace pz::app
