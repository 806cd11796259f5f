/*
 * Turns JSON records into objectives, checks the finished collection and fills captions with their
 * targets. from_json confirms that the required keys exist, reads the plain fields and the
 * counters, then compares the caption's placeholders with the counters it kept. Fail abandons the
 * record being read, while Report notes a repair and reading goes on. Placeholders and counters
 * are paired purely by position, both in that check and in FormatCaption.
 */
#include "game/data/ObjectiveData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/data/JsonFields.h"

namespace pz {

namespace {

// Indexed by the enum's numeric value in both directions, so the order here must follow
// ObjectiveCategory.
constexpr const char* kCategoryNames[ObjectiveCategoryCount] = {"Progression", "Skill", "Deliberation"};

// A category as a designer writes it: its name or its number.
ObjectiveCategory ReadCategory(const nlohmann::json& j) {
    DTO::FieldScope scope("category");
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        for (int i = 0; i < ObjectiveCategoryCount; ++i)
            if (name == kCategoryNames[i])
                return static_cast<ObjectiveCategory>(i);
        DTO::FieldFaults::Fail("unknown category " + DTO::Quoted(name) +
                               " (Progression, Skill or Deliberation)");
    }
    // Only JSON integers count, so 1.0 is refused although 1 is Skill. The range test runs on 64
    // bits before the cast; narrowing first could turn 4294967296 into 0 and pass it as
    // Progression.
    if (j.is_number_integer()) {
        const int64_t n = j.get<int64_t>();
        if (n >= 0 && n < ObjectiveCategoryCount)
            return static_cast<ObjectiveCategory>(n);
    }
    DTO::FieldFaults::Fail("unknown category " + DTO::Shown(j) + " (Progression, Skill or Deliberation)");
}

// The reference points into j and lives no longer than it does. Fail does not return, so the end
// iterator is never dereferenced.
const nlohmann::json& Required(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) {
        DTO::FieldScope scope(key);
        DTO::FieldFaults::Fail("missing");
    }
    return *it;
}

// One counter: a positive target (0 would be complete before anything happened; fractions are
// fine for "percent" captions), a highest target not below it, a non-negative step.
void ReadCounter(const nlohmann::json& j, Vector3& v) {
    using DTO::Range;
    constexpr float max = ObjectiveData::Limits::MaxTarget;
    DTO::RequireObject(j, "a counter (x, y, z)");
    // Presence is checked separately because ReadField lets an absent key keep its old value. z is
    // left out of the check: without it the caller's 0 stays and the target never grows.
    Required(j, "x");
    Required(j, "y");
    DTO::ReadField(j, "x", v.x, Range<float>{ObjectiveData::Limits::MinTarget, max});
    DTO::ReadField(j, "y", v.y, Range<float>{ObjectiveData::Limits::MinTarget, max});
    DTO::ReadField(j, "z", v.z, Range<float>{0.0f, max});
    // Compared after clamping, so both numbers are already in range. With x = 10 and y = 4, y
    // becomes 10, and Target then gives 10 at any completion count, whatever z is.
    if (v.y < v.x) {
        DTO::FieldFaults::Report("y", DTO::FormatNumber(v.y) + " is below the base target " +
                                          DTO::FormatNumber(v.x) + "; " + DTO::FormatNumber(v.x) +
                                          " is used");
        v.y = v.x;
    }
}

} // namespace

std::string ObjectiveCategoryName(ObjectiveCategory category) {
    const int n = static_cast<int>(category);
    if (n >= 0 && n < ObjectiveCategoryCount)
        return kCategoryNames[n];
    return "Category " + std::to_string(n);
}

// With values {5, 20, 5} the target is 5 at first, 15 after two completions, and 20 from the third
// on. A counter that does not exist gets the largest float, a target out of practical reach,
// instead of an error.
float ObjectiveData::Target(size_t i, int completionCount) const {
    if (i >= values.size())
        return std::numeric_limits<float>::max();
    const Vector3& v = values[i];
    return std::min(v.y, v.x + v.z * static_cast<float>(completionCount));
}

std::vector<std::string> CaptionPlaceholders(const std::string& caption) {
    std::vector<std::string> words;
    size_t from = 0;
    while (true) {
        const size_t open = caption.find('[', from);
        if (open == std::string::npos)
            break;
        const size_t close = caption.find(']', open + 1);
        // An opening bracket that is never closed ends the scan, so the rest of the caption is
        // plain text. FormatCaption stops at the same point, which keeps the numbering of both
        // functions equal.
        if (close == std::string::npos)
            break;
        words.push_back(caption.substr(open + 1, close - open - 1));
        from = close + 1;
    }
    return words;
}

std::string FormatCaption(const std::string& caption, const std::vector<float>& targets) {
    std::string text = caption;
    size_t from = 0;
    // k advances for every bracket pair, even one with an unknown word. In "[int] [foo] [float]"
    // the last placeholder therefore takes targets[2], not targets[1].
    for (size_t k = 0;; ++k) {
        const size_t open = text.find('[', from);
        if (open == std::string::npos)
            break;
        const size_t close = text.find(']', open + 1);
        if (close == std::string::npos)
            break;
        const std::string word = text.substr(open + 1, close - open - 1);
        std::string shown;
        const bool have = k < targets.size();
        const double target = have ? static_cast<double>(targets[k]) : 0.0;
        // Truncation of a huge target would overflow an int; the limits keep content far below.
        const auto whole = [](double d) {
            return std::to_string(static_cast<long long>(std::clamp(d, -9.0e15, 9.0e15)));
        };
        // The percent product is taken in float before widening: 0.29f times 100 rounds to 29,
        // where a double product would fall just short and truncate to 28.
        if (word == "int")
            shown = have ? whole(target) : "";
        else if (word == "float")
            shown = have ? DTO::FormatNumber(target) : "";
        else if (word == "percent")
            shown = have ? whole(static_cast<double>(targets[k] * 100.0f)) + "%" : "";
        else
            Log::Error("Unknown paramater type for Objective " + word);
        text.replace(open, close - open + 1, shown);
        // Continues behind the inserted text, whose length may differ from the placeholder's. In
        // "Earn [int] coins" with target 50, the bracket is at 5 and the search resumes at 7.
        from = open + shown.size();
    }
    return text;
}

void from_json(const nlohmann::json& j, ObjectiveData& data) {
    using DTO::Range;
    using Limits = ObjectiveData::Limits;
    DTO::RequireObject(j, "an objective");
    // All keys are checked before any field is read, so the first one missing in this order is the
    // one named.
    for (const char* key : {"id", "active", "category", "caption", "reward", "values"})
        Required(j, key);
    DTO::ReadField(j, "id", data.id);
    if (data.id.empty()) {
        DTO::FieldScope scope("id");
        DTO::FieldFaults::Fail("empty");
    }
    DTO::ReadField(j, "active", data.active);
    data.category = ReadCategory(j.at("category"));
    DTO::ReadField(j, "caption", data.caption);
    if (data.caption.size() > Limits::MaxCaption) {
        DTO::FieldFaults::Report("caption", "longer than " + std::to_string(Limits::MaxCaption) +
                                                " characters; cut there");
        data.caption.resize(Limits::MaxCaption);
    }
    DTO::ReadField(j, "reward", data.reward, Range<int>{0, Limits::MaxReward});

    const nlohmann::json& values = j.at("values");
    {
        // The enclosing block closes this scope before the caption checks, so their faults are not
        // filed under "values".
        DTO::FieldScope scope("values");
        if (!values.is_array())
            DTO::FieldFaults::Fail(std::string("expected a list, not ") + values.type_name());
        if (values.empty())
            DTO::FieldFaults::Fail("no counter: the objective could never be completed");
        data.values.clear();
        for (size_t i = 0; i < values.size(); ++i) {
            DTO::FieldScope index("[" + std::to_string(i) + "]");
            // Reached at index 4, before the fifth counter is read, so a malformed entry beyond
            // the limit cannot reject the objective.
            if (static_cast<int>(i) == Limits::MaxValues) {
                DTO::FieldFaults::Report("more than " + std::to_string(Limits::MaxValues) +
                                         " counters; the rest are left out");
                break;
            }
            Vector3 v{};
            ReadCounter(values[i], v);
            data.values.push_back(v);
        }
    }

    // Must follow the caption cut and the counter limit, since it judges what was kept. Three
    // placeholders with two counters report the third.
    const std::vector<std::string> words = CaptionPlaceholders(data.caption);
    for (size_t k = 0; k < words.size(); ++k) {
        if (words[k] != "int" && words[k] != "float" && words[k] != "percent")
            DTO::FieldFaults::Report("caption", "placeholder [" + words[k] +
                                                    "] is not [int], [float] or [percent]; it shows nothing");
        else if (k >= data.values.size())
            DTO::FieldFaults::Report("caption", "placeholder " + std::to_string(k + 1) +
                                                    " has no counter; it shows nothing");
    }
}

void CheckCollection(std::vector<ObjectiveData>& objectives, const std::string& file,
                     std::vector<std::string>& faults) {
    // Duplicates go first, so the search below sees just the records that stay. A missing id adds
    // a line but removes nothing.
    DTO::DropLaterDuplicates(objectives, file, "record", "id", faults);
    for (const std::string& id : FedObjectiveIds()) {
        const bool defined = std::any_of(objectives.begin(), objectives.end(),
                                         [&](const ObjectiveData& o) { return o.id == id; });
        if (!defined)
            faults.push_back(file + ": objective \"" + id +
                             "\": not defined; the game reports progress on it, which is lost");
    }
}

const std::vector<std::string>& FedObjectiveIds() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The loop adds ScoreCombo5 to ScoreCombo10, making 20 ids.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> list = {
            "BeatLevels",     "WinsInARow",          "EarnStars",           "EarnCoins",       "JabObjects",
            "ScoreOnTheEdge", "ScoreCeilingHit",     "ScoreBackOnTheTable", "ScoreOffTheWall", "NiceOneShots",
            "ScoreFlipShot",  "ScoreDoubleFlipShot", "ScoreTripleFlipShot", "BreakObjects"};
        for (int n = 5; n <= 10; ++n)
            list.push_back("ScoreCombo" + std::to_string(n));
        return list;
    }();
    return ids;
}

} // namespace pz
