/*
 * Turns one JSON level record into a LevelSettings and enforces the content limits while reading.
 * The from_json overloads read the fields of each type, and the Read helpers add rules that need
 * several fields at once, such as a swing with its period or a placement with the room. Repairable
 * values are replaced and reported through FieldFaults::Report, broken list elements are left out,
 * and FieldFaults::Fail is used where the record cannot be used at all. The checks that depend on
 * the level's mode come last, because they look at values already clamped and lists already
 * filtered.
 */
#include "game/data/LevelSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/data/JsonFields.h"

namespace pz {

using DTO::FieldFaults;
using DTO::FieldScope;
using DTO::FormatNumber;
using DTO::Range;
using DTO::ReadField;
using DTO::Shown;
using Limits = LevelSettings::Limits;

int LevelSettings::CoinRushSetup::GetCoinValue(int x, int y) const {
    // Tested before the bags, so a bag placed outside the grid has no value. In a 3 by 2 grid, x =
    // 3 gives 0.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    for (const Vector3Int& bag : staticCoinBags)
        if (bag.x == x && bag.y == y)
            return bag.z;
    return 1;
}

namespace {

// Exact comparison is intended: any movement other than 0 counts as a swing. The two overloads let
// ReadCycle serve both flat placements and barriers.
bool IsZero(const Vector2& v) {
    return v.x == 0.0f && v.y == 0.0f;
}
bool IsZero(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

std::string Point(float x, float y) {
    return "(" + FormatNumber(x) + ", " + FormatNumber(y) + ")";
}

// A swing needs a period: without one (0 or less) the object stands still, as the movement
// would otherwise divide by zero; a very short or very long one is clamped.
template <typename M> void ReadCycle(const nlohmann::json& j, M& movement, float& cycle) {
    const bool present = ReadField(j, "cycleDuration", cycle);
    // A still object needs no period, so whatever was read is left unchecked.
    if (IsZero(movement))
        return;
    // Handled before the range below, which would otherwise lift a period of 0 to the smallest
    // allowed one and set the object swinging. The value is shown only when present, because j is
    // const and must not be indexed with an absent key.
    if (!present || cycle <= 0.0f) {
        FieldFaults::Report("cycleDuration", (present ? Shown(j["cycleDuration"]) : std::string("missing")) +
                                                 " while the object has a movement; it does not move");
        movement = M{};
        cycle = 0.0f;
        return;
    }
    FieldScope scope("cycleDuration");
    // Reached only by moving objects with a positive period: 0.05 becomes 0.1 and 5000 becomes
    // 3600.
    cycle = DTO::ApplyRange(j["cycleDuration"], Range<float>{Limits::MinCycle, Limits::MaxCycle});
}

// Reads the list under key element by element; `keep` reads one element and says whether it
// stays in the list.
template <typename E>
void ReadList(const nlohmann::json& j, const char* key, std::vector<E>& out,
              const std::function<bool(const nlohmann::json&, E&)>& keep) {
    // An absent key leaves out as it was, so the field keeps its default.
    const auto it = j.find(key);
    if (it == j.end())
        return;
    FieldScope scope(key);
    if (!it->is_array())
        FieldFaults::Fail(std::string("expected a list, not ") + it->type_name());
    // Collected apart and moved over at the end, so the file's list replaces the old content of
    // out instead of being appended to it.
    std::vector<E> list;
    for (size_t i = 0; i < it->size(); ++i) {
        // The index is the position in the file. When element 1 is left out, the next one is still
        // reported as [2], although it lands in slot 1.
        FieldScope index("[" + std::to_string(i) + "]");
        E element{};
        if (keep((*it)[i], element))
            list.push_back(std::move(element));
    }
    out = std::move(list);
}

// Stars, keys and hoops: a placement needs a location, and it stays inside the room all along
// its swing, or nothing can reach it.
bool ReadPlacement(const nlohmann::json& e, LevelSettings::StarSetup& s) {
    // Comes before contains, which answers false for anything but an object and would make a wrong
    // type look like a missing location.
    DTO::RequireObject(e, "a placement");
    if (!e.contains("location")) {
        FieldFaults::Report("location", "missing; the placement is left out");
        return false;
    }
    // This already runs ReadCycle, so a movement without a usable period is zero by now and cannot
    // be reported as leaving the room.
    e.get_to(s);
    const auto clampX = [](float x) { return std::clamp(x, Limits::RoomMinX, Limits::RoomMaxX); };
    const auto clampY = [](float y) { return std::clamp(y, Limits::RoomMinY, Limits::RoomMaxY); };
    // A placement written to end on the room's edge (0.3 - 1.2 = -0.9) sums a hair past it in
    // floats; only what lies farther out than that is outside.
    constexpr float kEdgeTolerance = 1e-4f;
    const auto outside = [](Vector2 point, Vector2 inside) {
        return std::fabs(point.x - inside.x) > kEdgeTolerance ||
               std::fabs(point.y - inside.y) > kEdgeTolerance;
    };
    // Each axis is clamped on its own: (5, 1) becomes (4, 1). A start within the tolerance keeps
    // its written value.
    const Vector2 start(clampX(s.location.x), clampY(s.location.y));
    if (outside(s.location, start)) {
        FieldFaults::Report("location", Point(s.location.x, s.location.y) + " is outside the room; " +
                                            Point(start.x, start.y) + " is used");
        s.location = start;
    }
    // Measured from the corrected start. From x = 3 a movement of 2 ends at 5, the clamped end is
    // 4, and the movement becomes 1. The room is a rectangle, so a straight swing with both ends
    // inside stays inside all the way.
    const Vector2 end = s.location + s.movement;
    const Vector2 inside(clampX(end.x), clampY(end.y));
    if (outside(end, inside)) {
        const Vector2 movement = inside - s.location;
        FieldFaults::Report("movement", Point(s.movement.x, s.movement.y) + " swings outside the room; " +
                                            Point(movement.x, movement.y) + " is used");
        s.movement = movement;
    }
    return true;
}

bool ReadBarrier(const nlohmann::json& e, LevelSettings::BarrierSetup& b) {
    e.get_to(b);
    Vector3& d = b.dimensions;
    // Dimensions default to 0, so a barrier that does not give them is left out here as well.
    if (d.x <= 0.0f || d.y <= 0.0f || d.z <= 0.0f) {
        FieldFaults::Report("dimensions", "(" + FormatNumber(d.x) + ", " + FormatNumber(d.y) + ", " +
                                              FormatNumber(d.z) +
                                              ") has a size of 0 or less; the barrier is left out");
        return false;
    }
    // The pairs hold pointers into b.dimensions, so the assignment changes the barrier itself.
    // Each axis is limited alone: (12, 1, 1) becomes (10, 1, 1), which changes the proportions.
    for (const auto& [axis, value] : {std::pair{"x", &d.x}, std::pair{"y", &d.y}, std::pair{"z", &d.z}}) {
        if (*value > Limits::MaxBarrierSize) {
            FieldFaults::Report(std::string("dimensions.") + axis,
                                FormatNumber(*value) + " is above " + FormatNumber(Limits::MaxBarrierSize) +
                                    "; " + FormatNumber(Limits::MaxBarrierSize) + " is used");
            *value = Limits::MaxBarrierSize;
        }
    }
    return true;
}

// Returns true for each bag, since a bad value is brought into range rather than costing the bag.
// A z that is given must be at least 1, as GetCoinValue hands it out as the cell's value.
bool ReadStaticBag(const nlohmann::json& e, Vector3Int& bag) {
    DTO::ReadValue(e, bag);
    if (e.contains("z")) {
        FieldScope scope("z");
        bag.z = DTO::ApplyRange(e["z"], Range<int>{1, Limits::MaxReward});
    }
    return true;
}

} // namespace

void from_json(const nlohmann::json& j, LevelSettings::StarSetup& r) {
    DTO::RequireObject(j, "a placement");
    ReadField(j, "location", r.location);
    ReadField(j, "movement", r.movement);
    // Must follow the movement, which ReadCycle inspects and may reset to zero.
    ReadCycle(j, r.movement, r.cycleDuration);
}

void from_json(const nlohmann::json& j, LevelSettings::BarrierSetup& r) {
    DTO::RequireObject(j, "a barrier");
    ReadField(j, "dimensions", r.dimensions);
    ReadField(j, "location", r.location);
    ReadField(j, "movement", r.movement);
    ReadField(j, "rotation", r.rotation);
    ReadCycle(j, r.movement, r.cycleDuration);
}

void from_json(const nlohmann::json& j, LevelSettings::CoinBagSetup& r) {
    // The cast selects the StarSetup overload; without it the call would pick this function again
    // and never end.
    from_json(j, static_cast<LevelSettings::StarSetup&>(r));
    ReadField(j, "amount", r.amount, Range<int>{1, Limits::MaxReward});
}

void from_json(const nlohmann::json& j, LevelSettings::CoinRushSetup& r) {
    DTO::RequireObject(j, "a coin rush grid");
    ReadField(j, "bottomleft", r.bottomleft);
    // Every cell is a spawned coin: the sides are bounded so a grid stays a grid on the table.
    ReadField(j, "width", r.width, Range<int>{1, Limits::MaxGridSide});
    ReadField(j, "height", r.height, Range<int>{1, Limits::MaxGridSide});
    ReadField(j, "spacing", r.spacing, Range<float>{Limits::MinSpacing, Limits::MaxSpacing});
    ReadList<Vector3Int>(j, "staticCoinBags", r.staticCoinBags, ReadStaticBag);
    // Read without ReadPlacement: these locations are offsets from the grid's corner, so the
    // room's bounds do not apply to them.
    ReadField(j, "floatingCoinBags", r.floatingCoinBags);
}

namespace {
// Keeps the first `max` placements of a list, one line when there were more.
template <typename T> void CapList(std::vector<T>& list, const char* field, const char* noun, size_t max) {
    if (list.size() <= max)
        return;
    // Reported before the resize, while size() still gives the full count. With 12 stars and a
    // limit of 10, the first 10 stay.
    FieldFaults::Report(field, std::to_string(list.size()) + " " + noun + "; a level holds at most " +
                                   std::to_string(max) + ", the rest are left out");
    list.resize(max);
}
} // namespace

void from_json(const nlohmann::json& j, LevelSettings& r) {
    DTO::RequireObject(j, "a level record");
    ReadField(j, "LevelID", r.LevelID);
    // Checked first, because packs refer to a level by this identifier alone.
    if (r.LevelID.empty()) {
        FieldScope scope("LevelID");
        FieldFaults::Fail("a level needs an identifier");
    }
    ReadField(j, "displayString", r.displayString);
    ReadField(j, "progressionReward", r.progressionReward);
    ReadField(j, "bossID", r.bossID);
    ReadField(j, "bossHP", r.bossHP, Range<int>{0, Limits::MaxBossHP});
    ReadField(j, "bossSpawnPosition", r.bossSpawnPosition);
    ReadField(j, "enableCoinFeed", r.enableCoinFeed);
    ReadField(j, "prop", r.prop);
    if (ReadField(j, "props", r.props) && r.props.empty())
        FieldFaults::Report("props", "an empty list; the level's single prop is used instead");
    ReadField(j, "loopProps", r.loopProps);
    ReadField(j, "fractureOnTarget", r.fractureOnTarget);
    // A timer of exactly 0 is a level without owner clock: the clock stands and the owner never
    // comes home (a looped level borrows a timer). Any other time must be one that will pass.
    if (const auto timer = j.find("timer");
        timer != j.end() && timer->is_number() && timer->get<double>() == 0.0) {
        // Set directly to bypass the range below, whose minimum is 1 and which would replace the
        // deliberate 0. A timer of 0.5 does go through it and becomes 60.
        r.timer = 0.0f;
    } else if (!ReadField(j, "timer", r.timer,
                          Range<float>{Limits::MinTimer, Limits::MaxTimer, Limits::DefaultTimer})) {
        r.timer = Limits::DefaultTimer;
        FieldFaults::Report("timer", "missing; " + FormatNumber(Limits::DefaultTimer) + " is used");
    }
    ReadField(j, "baseReward", r.baseReward, Range<int>{0, Limits::MaxReward});
    ReadField(j, "starBonus", r.starBonus, Range<int>{0, Limits::MaxReward});
    ReadList<LevelSettings::StarSetup>(j, "stars", r.stars, ReadPlacement);
    // Applied after ReadPlacement has filtered the list, so placements left out do not use up any
    // of the slots.
    CapList(r.stars, "stars", "stars", Limits::MaxStars);
    ReadField(j, "sequentialStars", r.sequentialStars);
    ReadField(j, "starSpawnDelay", r.starSpawnDelay, Range<float>{0.0f, Limits::MaxStarSpawnDelay});
    ReadList<LevelSettings::StarSetup>(j, "keys", r.keys, ReadPlacement);
    ReadList<LevelSettings::StarSetup>(j, "casketballHoops", r.casketballHoops, ReadPlacement);
    CapList(r.casketballHoops, "casketballHoops", "hoops", Limits::MaxHoops);
    ReadList<LevelSettings::BarrierSetup>(j, "barriers", r.barriers, ReadBarrier);
    CapList(r.barriers, "barriers", "barriers", Limits::MaxBarriers);
    ReadField(j, "coinRush", r.coinRush);
    ReadField(j, "TableClothTarget", r.TableClothTarget, Range<int>{0, Limits::MaxTarget});
    ReadField(j, "CatsketBallTarget", r.CatsketBallTarget, Range<int>{0, Limits::MaxNets});
    // Read through a local because the field is optional: without the key it stays empty, which
    // differs from a target of 0.
    if (int target = 0; ReadField(j, "targetDifficulty", target, Range<int>{0, Limits::MaxDifficulty}))
        r.targetDifficulty = target;
    ReadField(j, "difficultyBand", r.difficultyBand, Range<int>{Limits::MinBand, Limits::MaxBand});

    // The range above allows 0 since levels without a boss have no hit points. A boss with -5 is
    // therefore first clamped to 0 and then raised to 1 here, and the line quotes the value as
    // written.
    if (!r.bossID.empty() && r.bossHP < 1) {
        FieldFaults::Report("bossHP", (j.contains("bossHP") ? Shown(j["bossHP"]) : std::string("missing")) +
                                          " on a boss level; 1 is used");
        r.bossHP = 1;
    }
    // An ordinary level is won by its last star; with none it could not be played.
    const bool ordinary =
        r.coinRush.empty() && r.bossID.empty() && r.TableClothTarget <= 0 && r.CatsketBallTarget <= 0;
    // Judged on the final values: a table-cloth target of -3 has become 0 and no longer sets a
    // mode, and a level whose only star was left out for lacking a location fails here.
    if (ordinary && r.stars.empty()) {
        FieldScope scope("stars");
        FieldFaults::Fail("an ordinary level needs at least one star");
    }
}

} // namespace pz
