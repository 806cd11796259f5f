/*
 * Checks two HUD meters against scenes built by the content code: the boss meter, which also
 * serves table-cloth levels, and the row of nodes showing progress through a level pack. Both take
 * their state from the current level when OnActionPhaseReset is raised, so the tests first set up
 * the level, then raise the event, then read the widgets. The boss tests edit one level record in
 * place, while the progression tests write a small set of settings files and address its levels by
 * raw number.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/screens/ScreenContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/hud/BossMeter.h"
#include "game/hud/LevelProgressionMeter.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "tests/game/data/DataContentFixture.h"
#include "tests/game/hud/HudSceneFixture.h"
#include "tests/support/EngineFixture.h"

namespace pz::test {
namespace {

// The HUD scene as the content builds it, over a level record the test edits.
class BossMeterTest : public HudSceneFixture {
protected:
    void SetUp() override {
        HudSceneFixture::SetUp();
        // A failed ASSERT in SetUp makes the framework skip the test body, so the tests may use
        // m_Meter without checking it.
        ASSERT_NE(BossMeter::Instance(), nullptr);
        m_Meter = BossMeter::Instance();
    }

    // The record has to be changed before the event, since the meter reads it while handling the
    // reset.
    void Reset(std::string boss, int clothTarget) {
        m_Level.bossID = std::move(boss);
        m_Level.TableClothTarget = clothTarget;
        Gameflow::OnActionPhaseReset.Raise();
        Step();
    }
    // An unassigned reference counts as hidden. Only the widget's own flag is read, so a hidden
    // parent makes no difference.
    template <typename T> static bool Shown(const Ref<T>& widget) {
        return widget && widget->GetGameObject().ActiveSelf();
    }

    BossMeter* m_Meter = nullptr;
};

TEST_F(BossMeterTest, ShownOnBossAndTableClothLevelsWithTheirOwnCaptionAndDirection) {
    EXPECT_FALSE(m_Meter->GetGameObject().ActiveSelf()) << "hidden until a level asks for it";
    struct Case {
        const char* name;
        std::string boss;
        int cloth;
        bool shown, head, clothLabel;
        Slider::Direction direction;
    };
    // The last row sets both fields to fix the priority: a cloth target wins over a boss id. The
    // rows run on one meter, so the ordinary level also shows that a visible meter is hidden again
    // and the row after it that it can return.
    const Case cases[] = {
        {"boss", "RoboVacuum", 0, true, true, false, Slider::Direction::RightToLeft},
        {"ordinary", "", 0, false, false, false, Slider::Direction::RightToLeft},
        {"table cloth", "", 4, true, false, true, Slider::Direction::LeftToRight},
        {"boss with a cloth target", "Pigeon", 2, true, false, true, Slider::Direction::LeftToRight},
    };
    for (const Case& c : cases) {
        Reset(c.boss, c.cloth);
        EXPECT_EQ(m_Meter->GetGameObject().ActiveSelf(), c.shown) << c.name;
        // A hidden meter's captions and direction are not checked.
        if (!c.shown)
            continue;
        EXPECT_EQ(Shown(m_Meter->m_CatHead), c.head) << c.name;
        EXPECT_EQ(Shown(m_Meter->m_BossLevelLabel), c.head) << c.name;
        EXPECT_EQ(Shown(m_Meter->m_TableclothLabel), c.clothLabel) << c.name;
        EXPECT_EQ(m_Meter->m_Meter->GetDirection(), c.direction) << c.name;
    }
}

TEST_F(BossMeterTest, TheClothCaptionCountsBrokenPropsAgainstTheTarget) {
    // A nonzero count makes the 0/5 below prove that the reset clears it.
    PlaySession::Current().Fractured = 3; // left over from the attempt before
    Reset("", 5);
    Text& label = *m_Meter->m_TableclothLabel;
    EXPECT_EQ(label.GetText(), "0/5 DESTROYED");
    EXPECT_FLOAT_EQ(m_Meter->m_Meter->MaxValue(), 5.0f);
    EXPECT_FLOAT_EQ(m_Meter->m_Meter->Value(), 0.0f);

    PlaySession::Current().Fractured = 2;
    // Called by hand because the count was written directly. Caption, target and bar are expected
    // to agree at once, with no frame run in between.
    m_Meter->UpdateTableclothLabel();
    EXPECT_EQ(label.GetText(), "2/5 DESTROYED");
    EXPECT_FLOAT_EQ(m_Meter->TargetValue(), 2.0f);
    EXPECT_FLOAT_EQ(m_Meter->m_Meter->Value(), 2.0f);
}

TEST_F(BossMeterTest, ABossHitDropsTheBarAtOnceAndTheTrailDrainsAfterIt) {
    Reset("RoboVacuum", 0);
    m_Meter->SetInitialValues(10, 10);
    Step();
    m_Meter->Set(7);
    EXPECT_FLOAT_EQ(m_Meter->m_Meter->Value(), 7.0f);
    Step(20);
    const float speed = m_Meter->m_TempMeterSpeed;
    // With a speed of zero the trail would stay at 10 and the formula below would still hold,
    // proving nothing.
    ASSERT_GT(speed, 0.0f);
    // Twenty frames of a sixtieth are a third of a second. At a speed of 3, for example, the trail
    // would have fallen from 10 to 9. The maximum keeps the expectation at 7 for speeds that
    // finish draining sooner.
    EXPECT_NEAR(m_Meter->TempHP(), std::max(7.0f, 10.0f - speed * 20.0f / 60.0f), 1e-3f);
    // Ten seconds, long enough for the last 3 points at any speed from 0.3 up; the trail must then
    // rest on the bar and not pass it.
    Step(600);
    EXPECT_FLOAT_EQ(m_Meter->TempHP(), 7.0f);
}

// Packs "A" of 5 levels, the last a hoop level, and "B" of 3 ending on a table-cloth level,
// with the front end built for the level the test sets.
class LevelProgressionMeterTest : public DataContentFixture {
protected:
    void SetUp() override {
        DataContentFixture::SetUp();
        using json = nlohmann::json;
        json levels = json::array();
        // Returns a pointer into the array so the caller can add a field to the new level. The
        // next push may move the elements, so use it at once and do not keep it.
        auto level = [&](const std::string& id) {
            levels.push_back(
                {{"LevelID", id}, {"timer", 20}, {"stars", {{{"location", {{"x", 2.0}, {"y", 0.5}}}}}}});
            return &levels.back();
        };
        for (const char* id : {"A0", "A1", "A2", "A3"})
            level(id);
        (*level("A4"))["CatsketBallTarget"] = 3;
        level("B0");
        level("B1");
        (*level("B2"))["TableClothTarget"] = 2;
        // Raw level numbers run through the packs in order: 0 to 4 are A0 to A4, and 5 to 7 are B0
        // to B2. That makes 4 and 7 the special levels.
        WriteJson("LevelSettings", json{{"Entries", levels}}.dump());
        WriteJson("LevelPackSettings", R"({"Entries": [
            {"LevelPackID": "A", "location": "Room", "levels": ["A0", "A1", "A2", "A3", "A4"]},
            {"LevelPackID": "B", "location": "Room", "levels": ["B0", "B1", "B2"]}]})");
        WriteJson("LocationSettings", R"({"Entries": [{"LocationID": "Room", "room": "Kitchen"}]})");
        WriteJson("ProgressionSettings", R"({"Entries": [{"levelPackIDs": ["A", "B"]}]})");
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        // The front end is built anew by Open, so UI state is cleared on both sides of a test.
        UI::Reset();
    }
    void TearDown() override {
        UI::Reset();
        DataContentFixture::TearDown();
    }

    // Builds the front end for a raw level and opens it as the flow does: reset in that frame.
    LevelProgressionMeter& Open(int rawLevel) {
        // The level is chosen before the scene is built. Use the reference from the latest call,
        // as a test may open several levels in turn.
        GameInstance::SetLevel(rawLevel);
        content::BuildFrontEndScene();
        Gameflow::OnActionPhaseReset.Raise();
        Step();
        return *LevelProgressionMeter::Instance();
    }
    // Must also find text under a look that is switched off: the tests read both looks of a node,
    // and one of them is inactive.
    static std::string Number(const Ref<GameObject>& look) {
        return look->GetComponentInChildren<Text>(true)->GetText();
    }
};

TEST_F(LevelProgressionMeterTest, TheCurrentNodeStandsOutAndTheEndNodeShowsThePacksSpecialLevel) {
    LevelProgressionMeter& meter = Open(2);
    ASSERT_TRUE(meter.GetGameObject().ActiveSelf());
    ASSERT_EQ(meter.Nodes.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const auto& node = meter.Nodes[static_cast<size_t>(i)];
        EXPECT_EQ(node.active->ActiveSelf(), i == 2) << i;
        EXPECT_EQ(node.inactive->ActiveSelf(), i != 2) << i;
        // Only the current node carries a number: its level as players count it.
        EXPECT_EQ(Number(node.active), i == 2 ? "3" : "") << i;
        EXPECT_EQ(Number(node.inactive), i == 2 ? "3" : "") << i;
    }
    // The icon comes from A4, the pack's last level, and not from the level being played.
    EXPECT_EQ(meter.m_SpecialLevel->Sprite(), meter.m_BasketIcon);

    // Numbers on every node, counted as the raw level without an offset.
    meter.m_DisplayLevelsOnAllNodes = true;
    // Pack A begins at raw level 0, so without the offset node i reads exactly i.
    meter.m_LevelOffset = 0;
    Gameflow::OnActionPhaseReset.Raise();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Number(meter.Nodes[static_cast<size_t>(i)].inactive), std::to_string(i)) << i;
}

TEST_F(LevelProgressionMeterTest, NodesBeyondAShortPackHideButTheEndNodeStays) {
    LevelProgressionMeter& meter = Open(5); // B0, the first of three
    // Give the meter two more nodes than the pack has levels.
    Transform* row = meter.Nodes[0].active->GetTransform().Parent()->Parent();
    ASSERT_NE(row, nullptr);
    std::vector<LevelProgressionMeter::Node> nodes = meter.Nodes;
    for (int i = 0; i < 2; ++i) {
        GameObject* group = GameObject::CreateWith<RectTransform>("Extra", row);
        LevelProgressionMeter::Node extra;
        extra.active = GameObject::CreateWith<RectTransform>("Active", &group->GetTransform());
        extra.inactive = GameObject::CreateWith<RectTransform>("Inactive", &group->GetTransform());
        // Inserting before the last element keeps the end node last, where the meter expects it.
        // The order becomes two ordinary nodes, two extras and the end node, at indices 0 to 4.
        nodes.insert(nodes.end() - 1, extra);
    }
    meter.Nodes = nodes;
    Gameflow::OnActionPhaseReset.Raise();
    auto groupShown = [&](size_t i) {
        return meter.Nodes[i].active->GetTransform().Parent()->GetGameObject().ActiveSelf();
    };
    EXPECT_TRUE(groupShown(0));
    EXPECT_TRUE(groupShown(1));
    EXPECT_FALSE(groupShown(2)) << "the pack's last level is shown by the end node";
    EXPECT_FALSE(groupShown(3));
    EXPECT_TRUE(groupShown(4));
    EXPECT_EQ(meter.m_SpecialLevel->Sprite(), meter.m_TableClothIcon);
}

TEST_F(LevelProgressionMeterTest, HiddenOnEverySpecialLevel) {
    const struct {
        int raw;
        bool shown;
    } cases[] = {{0, true}, {4, false}, {7, false}, {6, true}};
    for (const auto& c : cases) {
        LevelProgressionMeter& meter = Open(c.raw);
        EXPECT_EQ(meter.GetGameObject().ActiveSelf(), c.shown) << c.raw;
    }
}

} // namespace
} // namespace pz::test
