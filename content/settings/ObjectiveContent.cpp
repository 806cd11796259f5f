/*
 * Registers factories under resource paths for the objective picker, one asset per row of the icon
 * table, and the database that ties them together. The database factory loads the picker and the
 * objectives back through Resources by the same paths, so a path must match in both places. The
 * icon table drives both loops, so a new row there yields both an asset and a database entry.
 */
#include "content/settings/ObjectiveContent.h"

#include <memory>
#include <utility>

#include "engine/core/Resources.h"
#include "game/meta/Objective.h"
#include "game/meta/ObjectiveDatabase.h"
#include "game/meta/ObjectivePicker.h"

namespace pz::content {
namespace {

// The card icon of each objective: what the objective is about, in the sprites the game has.
constexpr std::pair<const char*, const char*> kIcons[] = {
    {"BeatLevels", "crown"},
    {"WinsInARow", "crown"},
    {"EarnStars", "star"},
    {"EarnCoins", "coin"},
    {"JabObjects", "hand"},
    {"ScoreOnTheEdge", "cathead"},
    {"ScoreCeilingHit", "burst"},
    {"ScoreBackOnTheTable", "cathead"},
    {"ScoreOffTheWall", "burst"},
    {"NiceOneShots", "star"},
    {"ScoreFlipShot", "burst"},
    {"ScoreDoubleFlipShot", "burst"},
    {"ScoreTripleFlipShot", "burst"},
    {"BreakObjects", "cloth"},
    {"ScoreCombo5", "hand"},
    {"ScoreCombo6", "hand"},
    {"ScoreCombo7", "hand"},
    {"ScoreCombo8", "hand"},
    {"ScoreCombo9", "hand"},
    {"ScoreCombo10", "hand"},
    {"CollectKeys", "key"},
    {"OpenChests", "key"},
    {"DefeatBosses", "crown"},
    {"ScoreBaskets", "basket"},
    {"WinCoinRushes", "coin"},
    {"ClearTableCloths", "cloth"},
    {"UnlockCustomizations", "cathead"},
    {"CollectDailyRewards", "coin"},
    {"CollectCoinBags", "coin"},
    {"PerfectLevels", "star"},
};

} // namespace

void RegisterObjectiveContent() {
    Resources::RegisterAsset<ObjectivePicker>(ObjectivePicker::ResourcePath, [] {
        auto picker = std::make_unique<ObjectivePicker>();
        // A new player learns the paw first, then what a level asks for, then a trick.
        picker->OnboardingObjectives = {"JabObjects", "EarnStars", "BreakObjects", "BeatLevels",
                                        "ScoreOffTheWall"};
        picker->Cycle = {ObjectiveCategory::Progression, ObjectiveCategory::Skill,
                         ObjectiveCategory::Deliberation};
        picker->AllowLastChallengeRepeat = false;
        picker->MaxActiveObjectives = 3;
        return picker;
    });
    for (const auto& [id, icon] : kIcons) {
        // The init captures copy the two pointers out of the structured binding, so the factory
        // does not depend on the loop variables. They point at string literals, which live as long
        // as the program.
        Resources::RegisterAsset<Objective>(std::string("Objectives/") + id, [id = id, icon = icon] {
            auto objective = std::make_unique<Objective>();
            // Only the id and the icon are filled in here; the id is the same text that ends the
            // asset's path.
            objective->Data.id = id;
            objective->ObjectiveIcon = icon;
            return objective;
        });
    }
    Resources::RegisterAsset<ObjectiveDatabase>(ObjectiveDatabase::ResourcePath, [] {
        auto database = std::make_unique<ObjectiveDatabase>();
        database->m_ObjectivePicker =
            Ref<ObjectivePicker>(Resources::Load<ObjectivePicker>(ObjectivePicker::ResourcePath));
        // Entries are appended in table order, so reordering the rows of kIcons reorders the
        // database too.
        for (const auto& [id, icon] : kIcons)
            database->Objectives.emplace_back(Resources::Load<Objective>(std::string("Objectives/") + id));
        return database;
    });
}

} // namespace pz::content
