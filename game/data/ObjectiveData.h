#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "game/data/ISerializableEntry.h"

namespace pz {

// The three kinds of objective the picker rotates through (Objective::Category).
enum class ObjectiveCategory : int { Progression = 0, Skill = 1, Deliberation = 2 };
inline constexpr int ObjectiveCategoryCount = 3;
// "Progression", "Skill", "Deliberation"; "Category <n>" for any other value.
std::string ObjectiveCategoryName(ObjectiveCategory category);

// One objective definition, a record of JSON/ObjectiveData.json. It sits beside the other content
// records (and not with the objective database) because the player record and the content check,
// both below the database, read it too.
//
// Every field is required: a record missing one is left out, so a half-written objective never
// reaches a player's panel. Numbers are clamped to the limits below, one line each.
class ObjectiveData : public ISerializableEntry {
public:
    struct Limits {
        static constexpr int MaxReward = 100000;   // coins of one claim
        static constexpr float MinTarget = 0.01f;  // a counter's lowest target
        static constexpr float MaxTarget = 1.0e5f; // a counter's highest target
        static constexpr int MaxValues = 4;        // counters of one objective
        static constexpr size_t MaxCaption = 200;  // characters, so a card can show it
    };

    std::string id;
    bool active = false; // eligible for random selection
    ObjectiveCategory category = ObjectiveCategory::Progression;
    std::string caption; // one "[int]", "[float]" or "[percent]" placeholder per value, in order
    int reward = 0;      // coins paid on claim
    // Per counter: x = base target, y = highest target, z = target increase per earlier completion.
    std::vector<Vector3> values;

    std::string GetKey() const override { return id; }

    // Target of counter i after `completionCount` completions: min(y, x + z * count).
    float Target(size_t i, int completionCount) const;
};

// The type words of a caption's placeholders, in order (the text between each '[' and the next ']').
std::vector<std::string> CaptionPlaceholders(const std::string& caption);
// The caption with placeholder k replaced by targets[k] formatted by its type word: "int" truncates,
// "float" prints the number in short decimal form, "percent" shows target x 100 truncated and "%".
// An unknown word (logged once per call as "Unknown paramater type for Objective <word>") and a
// placeholder without a target are replaced by nothing.
std::string FormatCaption(const std::string& caption, const std::vector<float>& targets);

// Reads one record by the rules above; a fault that leaves the record out is a content error.
void from_json(const nlohmann::json& j, ObjectiveData& data);
// Duplicate ids (the first is used) and progress identifiers the game feeds but no record defines
// (that progress is lost) are faults, one line each.
void CheckCollection(std::vector<ObjectiveData>& objectives, const std::string& file,
                     std::vector<std::string>& faults);
// The identifiers the game code reports progress on; the collection is expected to define each.
const std::vector<std::string>& FedObjectiveIds();

} // namespace pz
