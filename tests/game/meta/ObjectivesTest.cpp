/*
 * Tests how objectives are chosen, shown, advanced, completed and restored. The picker first hands
 * out the onboarding list in order, then rotates through categories and takes one of the least
 * completed objectives that is free. Progress, completion and cooldown act on the player's
 * records, while targets are worked out from the definition and the completion count. Most tests
 * change the picker before Boot and the records after it, because Boot creates the records and
 * fills the slots. The final test puts the shipped content through the same steps.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/settings/ObjectiveContent.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/data/JsonDTO.h"
#include "tests/game/meta/ObjectiveFixture.h"

namespace pz::test {
namespace {

// Adds nothing to the fixture but a suite name. The namespace is opened again at the end of the
// file, and the test there belongs to this same suite.
class ObjectivePickerTest : public ObjectiveFixture {};

// ---- onboarding ----

TEST_F(ObjectivePickerTest, AFreshPlayerGetsTheOnboardingSequenceInSlotOrder) {
    // There are four steps for three slots, so one step is left over for the first replacement.
    // The definitions are passed in another order to show that this list alone decides the
    // sequence.
    m_Picker->OnboardingObjectives = {"Jab", "Stars", "Break", "Levels"};
    Boot({Def("Levels", Cat::Progression), Def("Stars", Cat::Progression), Def("Jab", Cat::Deliberation),
          Def("Break", Cat::Deliberation), Def("Flip", Cat::Skill)});

    EXPECT_EQ(InSlot(0), "Jab");
    EXPECT_EQ(InSlot(1), "Stars");
    EXPECT_EQ(InSlot(2), "Break");
    EXPECT_EQ(Player().LastObjectiveID, "Break");
    // The index points at the next step to hand out, so after three filled slots it is 3.
    EXPECT_EQ(Player().OnboardingObjectiveIndex, 3);
    // Every definition has a record; the unslotted ones wait with no slot and no cooldown.
    EXPECT_EQ(Player().Objectives.Size(), 5u);
    EXPECT_EQ(Obj("Levels").ActiveSlot, -1);
    // One counter in the definition gives one value, starting at zero.
    EXPECT_EQ(Obj("Jab").Values, std::vector<float>{0.0f});

    // The next claim takes the fourth step, whatever its category.
    m_Database->ReplaceObjective(1);
    EXPECT_EQ(InSlot(1), "Levels");
    EXPECT_EQ(Player().OnboardingObjectiveIndex, 4);
    EXPECT_EQ(Player().LastObjectiveID, "Levels");
}

TEST_F(ObjectivePickerTest, AnOnboardingStepTheContentLacksIsPassedOver) {
    m_Picker->OnboardingObjectives = {"Jab", "Gone", "Stars"};
    Boot({Def("Jab", Cat::Deliberation), Def("Stars", Cat::Progression), Def("Flip", Cat::Skill)});

    EXPECT_EQ(InSlot(0), "Jab");
    // The missing step uses up no slot: Stars moves into slot 1 where Gone would have been.
    EXPECT_EQ(InSlot(1), "Stars");
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Objective Gone does not exist"));
    // Onboarding used up: the third slot is a random pick, from the category after Stars'.
    EXPECT_EQ(InSlot(2), "Flip");
}

// ---- rotation and lowest count ----

TEST_F(ObjectivePickerTest, TheRandomPickComesFromTheCategoryAfterTheLastObjectives) {
    // The rotation finds the last objective's category in the cycle and moves on by one. After D
    // at position 2 the next position is 3, which wraps to 0 and gives P. Each category has a
    // single objective, so the random pick has only one possible result.
    struct Case {
        const char* last;
        std::vector<Cat> cycle;
        const char* picked;
    };
    const Case cases[] = {
        {"P", {Cat::Progression, Cat::Skill, Cat::Deliberation}, "S"},
        {"S", {Cat::Progression, Cat::Skill, Cat::Deliberation}, "D"},
        {"D", {Cat::Progression, Cat::Skill, Cat::Deliberation}, "P"}, // wraps
        {"D", {Cat::Skill, Cat::Progression}, "S"},                    // not in the cycle: first entry
    };
    for (const Case& c : cases) {
        // A new player drops the last objective and the records left by the previous case.
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        m_Picker->Cycle = c.cycle;
        m_Picker->MaxActiveObjectives = 0; // nothing slotted at boot
        Boot({Def("P", Cat::Progression), Def("S", Cat::Skill), Def("D", Cat::Deliberation)});
        // Set after Boot so that the boot step cannot change it before the pick.
        Player().LastObjectiveID = c.last;
        EXPECT_EQ(m_Picker->SelectObjective(), c.picked) << "after " << c.last;
    }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Category Deliberation is not in the cycle"));
}

// The lowest completion count is found first, and just the objectives at that count are offered.
// With counts 2, 1, 1, 5 the lowest is 1, which leaves B and C.
TEST_F(ObjectivePickerTest, CandidatesAreTheLeastCompletedActiveUnslottedOnes) {
    struct Case {
        const char* name;
        std::vector<int> counts; // of A, B, C, D in record order
        bool allowRepeat;
        std::vector<std::string> candidates;
    };
    // D is the last objective; E is inactive with count 0; F holds a slot with count 0.
    const Case cases[] = {
        {"TwoTiedBelowAHigherOne", {2, 1, 1, 5}, false, {"B", "C"}},
        {"TheLowestAfterHigherOnes", {3, 2, 0, 5}, false, {"C"}},
        {"TheLastIsLeftOut", {1, 1, 1, 1}, false, {"A", "B", "C"}},
        {"TheLastMayRepeat", {1, 1, 1, 1}, true, {"A", "B", "C", "D"}},
        // The last objective alone at the lowest count: it still sets the bar for the others.
        {"TheLastAloneLowest", {2, 2, 2, 0}, false, {}},
    };
    for (const Case& c : cases) {
        PlayerData::SetInstance(std::make_unique<PlayerData>());
        // Without slots to fill, Boot leaves each objective free, and the test alone decides which
        // one is taken.
        m_Picker->MaxActiveObjectives = 0;
        m_Picker->AllowLastChallengeRepeat = c.allowRepeat;
        // P is in another category with count 0, so it would lower the bar for Skill if categories
        // were mixed.
        Boot({Def("A", Cat::Skill), Def("B", Cat::Skill), Def("C", Cat::Skill), Def("D", Cat::Skill),
              Def("E", Cat::Skill, false), Def("F", Cat::Skill), Def("P", Cat::Progression)});
        const char* ids[] = {"A", "B", "C", "D"};
        // The counts can be set only now, because Boot creates the records.
        for (size_t i = 0; i < 4; ++i)
            Obj(ids[i]).CompletionCount = c.counts[i];
        // F and E both have count 0. If either took part, the lowest count would be 0 in all cases
        // and the expected lists would differ.
        Obj("F").ActiveSlot = 0;
        Player().LastObjectiveID = "D";
        EXPECT_EQ(m_Picker->CollectLowestCountObjectives(Cat::Skill), c.candidates) << c.name;
    }
}

TEST_F(ObjectivePickerTest, ACategoryWithoutCandidatesPassesToTheNextOne) {
    m_Picker->MaxActiveObjectives = 0;
    Boot({Def("P", Cat::Progression), Def("S", Cat::Skill), Def("D1", Cat::Deliberation),
          Def("D2", Cat::Deliberation)});
    // After P comes Skill, whose only objective was the last one: Deliberation is tried.
    Obj("S").CompletionCount = 0;
    Obj("P").CompletionCount = 0;
    Player().LastObjectiveID = "S";
    Obj("S").ActiveSlot = -1;
    std::set<std::string> picks;
    // A fixed seed makes the 40 draws repeatable, and that many draws leaves room for both
    // candidates to turn up.
    Random::InitState(7);
    // A failed pick becomes an empty string in the set, so the comparison below would reveal it.
    for (int i = 0; i < 40; ++i)
        picks.insert(m_Picker->SelectObjective().value_or(""));
    EXPECT_EQ(picks, (std::set<std::string>{"D1", "D2"}));
}

// Onboarding hands out its step even though the definition is inactive. The random pick does skip
// inactive ones, so the other two slots find nothing and the search ends after the cycle's
// categories have been tried.
TEST_F(ObjectivePickerTest, WithNothingToOfferTheSlotStaysEmptyInsteadOfSearchingForever) {
    m_Picker->OnboardingObjectives = {"Only"};
    Boot({Def("Only", Cat::Skill, false)});
    EXPECT_EQ(InSlot(0), "Only");
    EXPECT_EQ(InSlot(1), "");
    EXPECT_EQ(InSlot(2), "");
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no category of the cycle has an objective to offer"));
}

// ---- targets and captions ----

TEST(ObjectiveTargetsTest, TargetsGrowWithEachCompletionUpToTheHighest) {
    const ObjectiveData data = [] {
        ObjectiveData d;
        d.values = {{5, 20, 5}};
        return d;
    }();
    // The target is first + completions * growth, held at the highest: three completions give 5 +
    // 3 * 5 = 20, and a fourth would give 25 but stays at 20.
    const float expected[] = {5, 10, 15, 20, 20};
    for (int count = 0; count < 5; ++count)
        EXPECT_EQ(data.Target(0, count), expected[count]) << count;
}

TEST(ObjectiveCaptionTest, PlaceholdersShowTheirTargetsByType) {
    struct Case {
        const char* caption;
        std::vector<float> targets;
        const char* shown;
    };
    // Whole numbers are cut, not rounded: 7.9 shows as 7, and 0.255 becomes 25.5 and then 25%.
    // Targets are used in order of appearance. An unknown placeholder or one without a target
    // leaves no text, so the spaces around it remain, while an unclosed bracket is kept as
    // written.
    const Case cases[] = {
        {"Break [int] props", {7.9f}, "Break 7 props"},
        {"Win with [percent] left", {0.255f}, "Win with 25% left"},
        {"Fly [float] metres", {2.5f}, "Fly 2.5 metres"},
        {"[int] flips and [int] jabs", {3, 10}, "3 flips and 10 jabs"},
        {"Odd [word] here", {1}, "Odd  here"},
        {"Unclosed [int", {4}, "Unclosed [int"},
        {"No target [int]", {}, "No target "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCaption(c.caption, c.targets), c.shown) << c.caption;
}

class ObjectiveProgressTest : public ObjectiveFixture {};

TEST_F(ObjectiveProgressTest, ProgressCountsOnlyWhileTheObjectiveIsOnThePanelAndNotCoolingDown) {
    // One onboarding step and one slot put Jab on the panel and leave Idle with a record but no
    // slot.
    m_Picker->OnboardingObjectives = {"Jab"};
    m_Picker->MaxActiveObjectives = 1;
    Boot({Def("Jab", Cat::Skill), Def("Idle", Cat::Skill)});
    PlayerData& p = Player();

    p.NotifyObjectiveProgress("Idle", true, {1});
    EXPECT_EQ(Obj("Idle").Values[0], 0.0f) << "not on the panel";
    p.NotifyObjectiveProgress("Jab", true, {1});
    EXPECT_EQ(Obj("Jab").Values[0], 1.0f);

    const int64_t now = WallClock::NowTicks();
    // A single tick in the future is enough to block progress, which pins the border from one
    // side.
    Obj("Jab").CooldownExpiry = now + 1;
    p.NotifyObjectiveProgress("Jab", true, {1});
    EXPECT_EQ(Obj("Jab").Values[0], 1.0f) << "cooling down";
    // Expiry equal to the current time counts as ended, so the comparison must not include that
    // moment.
    Obj("Jab").CooldownExpiry = now;
    p.NotifyObjectiveProgress("Jab", true, {1});
    EXPECT_EQ(Obj("Jab").Values[0], 2.0f) << "a cooldown ending now already counts";

    // The log line names the objective by its caption.
    EXPECT_TRUE(m_Log->Contains(LogLevel::Info, "Do it 3 times (2)"));
    EXPECT_FALSE(m_Log->Contains(LogLevel::Error, "does not exist"));
}

TEST_F(ObjectiveProgressTest, CompletingPaysNothingByItselfAndRaisesTheNextTarget) {
    m_Picker->OnboardingObjectives = {"Jab"};
    m_Picker->MaxActiveObjectives = 1;
    // The first counter asks for 3, then 6, then 9; the second asks for 0.5 every time.
    Boot({Def("Jab", Cat::Skill, true, {{3, 9, 3}, {0.5f, 0.5f, 0}})});
    PlayerObjective& o = Obj("Jab");
    ASSERT_EQ(o.Values.size(), 2u);
    // The first counter reaches 3 but the second stands at 0.4 of 0.5, so the objective is still
    // open.
    o.IncreaseValues({3, 0.4f});
    EXPECT_FALSE(o.IsComplete()) << "every counter must reach its target";
    o.IncreaseValues({0, 0.1f});
    EXPECT_TRUE(o.IsComplete());
    o.Complete();
    EXPECT_EQ(o.CompletionCount, 1);
    EXPECT_EQ(o.ActiveSlot, -1);
    // After one completion the targets are 3 + 1 * 3 = 6 and an unchanged 0.5.
    EXPECT_EQ(o.GetTargetValues(), (std::vector<float>{6, 0.5f}));
    // Complete only updates the record, so whoever calls it has to pay the reward separately.
    EXPECT_EQ(Player().Currency, 0);
    // An index past the last counter gives a target that cannot be reached, so a wrong index
    // cannot complete an objective by accident.
    EXPECT_EQ(o.CalculateTarget(2), std::numeric_limits<float>::max());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error,
                                "Invalid Target calculation: index 2 for a 2 size array for objective Jab"));
}

// ---- saves from other content ----

TEST_F(ObjectiveProgressTest, ASaveWithAVanishedObjectiveKeepsWhatThePlayerEarned) {
    // The saved state is put in place before Boot, since it is Init that compares the records with
    // the definitions.
    PlayerData& p = Player();
    p.Currency = 750;
    // The single onboarding step counts as done, so the freed slot must be filled by the random
    // pick.
    p.OnboardingObjectiveIndex = 1;
    PlayerObjective gone;
    gone.ObjectiveID = "Retired";
    gone.CompletionCount = 4;
    gone.Values = {2};
    gone.ActiveSlot = 1;
    p.Objectives.Add("Retired", gone);
    PlayerObjective kept;
    kept.ObjectiveID = "Jab";
    kept.CompletionCount = 2;
    kept.Values = {5}; // the definition now has two counters
    kept.ActiveSlot = 0;
    p.Objectives.Add("Jab", kept);
    p.LastObjectiveID = "Retired";
    m_Picker->OnboardingObjectives = {"Jab"};

    Boot({Def("Jab", Cat::Skill, true, {{10, 10, 0}, {1, 1, 0}}), Def("S", Cat::Progression),
          Def("D", Cat::Deliberation)});

    // Counts the log lines at every level, so the vanished objective may be reported once but not
    // again by each later lookup.
    int lines = 0;
    for (const auto& [level, line] : m_Log->Lines())
        if (line.find("Retired") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "no longer defines (Retired)"));
    EXPECT_EQ(p.Currency, 750);
    EXPECT_EQ(Obj("Retired").CompletionCount, 4);
    // The record is kept for its completion count but gives up its slot, as an undefined objective
    // cannot be shown.
    EXPECT_EQ(Obj("Retired").ActiveSlot, -1);
    // Its slot goes to an objective that exists; the one still defined keeps its progress.
    EXPECT_NE(InSlot(1), "");
    EXPECT_NE(InSlot(1), "Retired");
    EXPECT_EQ(InSlot(0), "Jab");
    // The list grows to the two counters now defined: the saved 5 stays and the new one starts at
    // 0.
    EXPECT_EQ(Obj("Jab").Values, (std::vector<float>{5, 0}));
    EXPECT_EQ(Obj("Jab").CompletionCount, 2);
    // The last objective is also the retired one, so this shows that choosing the next category
    // does not report it as an error.
    EXPECT_FALSE(m_Log->Contains(LogLevel::Error, "does not exist"));
}

// ---- the cooldown against a moving clock ----

TEST_F(ObjectiveProgressTest, ACooldownNeverOutlastsItsLengthAndAnEndedOneStaysEnded) {
    m_Picker->MaxActiveObjectives = 0;
    Boot({Def("A", Cat::Skill)});
    PlayerObjective& o = Obj("A");
    const int64_t now = WallClock::NowTicks();
    struct Case {
        const char* name;
        int64_t expiry;
        int64_t remaining;
    };
    // The result is kept between 0 and the 24-hour cooldown. An expiry 365 days ahead, as after
    // the clock is set back, therefore gives 24 hours.
    const Case cases[] = {
        {"none", 0, 0},
        {"halfway", now + 12 * kHour, 12 * kHour},
        {"ended", now - 1, 0},
        {"clock set back a year", now + 24 * 365 * kHour, 24 * kHour},
    };
    for (const Case& c : cases) {
        o.CooldownExpiry = c.expiry;
        EXPECT_EQ(ObjectiveDatabase::RemainingCooldown(o), c.remaining) << c.name;
    }
    // The shortened cooldown is also stored. Otherwise it would stay at 24 hours on each query and
    // not run down until the distant expiry came near.
    EXPECT_EQ(o.CooldownExpiry, now + 24 * kHour);

    // At the next boot an ended cooldown is settled, so the clock set back does not revive it.
    o.ActiveSlot = 0;
    // The stored expiry is now + 24 hours, so 25 hours on it has passed by one hour.
    WallClock::Set(now + 25 * kHour);
    m_Database->Init();
    EXPECT_EQ(o.CooldownExpiry, 0);
    // Back at the earlier time, an expiry of now + 24 hours would be in the future again and block
    // the progress below. The stored 0 prevents that.
    WallClock::Set(now);
    Player().NotifyObjectiveProgress("A", true, {1});
    EXPECT_EQ(o.Values[0], 1.0f);
}

TEST(ObjectiveCooldownTest, TheLengthIsCutIntoWholeHoursMinutesAndSeconds) {
    GameSettings settings;
    // Init registers the settings, which the static CooldownTicks depends on to read the value set
    // in the loop.
    settings.Init();
    struct Case {
        float hours;
        int64_t seconds;
    };
    // Negative lengths become 0, and very large ones are limited to 8760 hours, which is 365 days.
    // The limit also keeps the conversion to ticks within range.
    const Case cases[] = {{24.0f, 86400}, {1.5f, 5400}, {0.0f, 0}, {-3.0f, 0}, {1.0e9f, 8760 * 3600}};
    for (const Case& c : cases) {
        settings.ObjectiveCooldown = c.hours;
        EXPECT_EQ(ObjectiveDatabase::CooldownTicks(), c.seconds * WallClock::TicksPerSecond) << c.hours;
    }
}

} // namespace
} // namespace pz::test

namespace pz::test {
namespace {

// The shipped picker over the shipped definitions: a new player's panel fills without a fault,
// and every category of the rotation has objectives to offer once onboarding is over.
TEST_F(ObjectivePickerTest, TheShippedContentFillsANewPlayersPanel) {
    // Registration must come first, as Load finds the database by its resource path. This test
    // uses that database instead of the fixture's, but both work on the same player record.
    content::RegisterObjectiveContent();
    auto* database = Resources::Load<ObjectiveDatabase>(ObjectiveDatabase::ResourcePath);
    ASSERT_NE(database, nullptr);
    std::vector<std::string> faults;
    const std::string file = std::string(PAWZOLLA_SOURCE_DIR) + "/content/JSON/ObjectiveData.json";
    // The definitions are parsed directly from the source tree, with problems gathered in faults,
    // so a bad entry fails here and is not just passed over.
    database->SetDefinitions(
        JsonDTO<ObjectiveData>::ParseCollection(*FileUtil::ReadAll(file), "ObjectiveData.json", faults));
    EXPECT_TRUE(faults.empty());
    database->Init();

    const ObjectivePicker& picker = *database->Picker();
    // Each slot must match the onboarding entry at the same position, which needs a list at least
    // as long as the number of slots.
    for (int slot = 0; slot < picker.MaxActiveObjectives; ++slot)
        EXPECT_EQ(InSlot(slot), picker.OnboardingObjectives[static_cast<size_t>(slot)]) << slot;
    for (const std::string& id : picker.OnboardingObjectives)
        EXPECT_NE(database->Get(id), nullptr) << id;
    // Objectives already in slots and the last one handed out are not candidates, so each category
    // needs an active objective beyond those.
    for (Cat category : picker.Cycle)
        EXPECT_FALSE(picker.CollectLowestCountObjectives(category).empty())
            << ObjectiveCategoryName(category);
    for (const ObjectiveData& data : database->Definitions())
        EXPECT_FALSE(database->GetSprite(data.id).empty()) << data.id;
    // Warnings count as well, so content that loads but is reported as doubtful also fails.
    EXPECT_EQ(m_Log->Count(LogLevel::Error) + m_Log->Count(LogLevel::Warning), 0);
}

} // namespace
} // namespace pz::test
