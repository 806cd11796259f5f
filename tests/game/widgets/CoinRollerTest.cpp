#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/player/PlayerCoins.h"
#include "game/player/PlayerData.h"
#include "game/widgets/CoinRoller.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

constexpr double kDt = 0.0625; // exact in binary, so the roll's clock lands on round times

// A HUD coin counter and a reward panel with its roller, as a result screen would hold them.
class CoinRollerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetSize(1080, 1920);
        Screen::SetSafeArea(Rect{});
        UI::Reset();
        Random::InitState(3);
        Haptics::ClearHistory();
        static const bool registered = [] {
            Resources::RegisterTemplate("RollCoin", [](GameObject& root) {
                GameObject::CreateWith<RectTransform>("Sprite", &root.GetTransform())
                    ->AddComponent<Image>()
                    ->SetSprite("coin");
            });
            return true;
        }();
        ASSERT_TRUE(registered);

        auto record = std::make_unique<PlayerData>();
        record->Currency = 1500; // 1000 owned plus the 500 the caller has just credited
        PlayerData::SetInstance(std::move(record));

        GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        UI::UpdateLayout(); // sized to the screen before anything is placed on it
        GameObject* counter = Element("Coins", canvas, {900, 1800});
        m_CounterLabel = counter->AddComponent<Text>();
        counter->AddComponent<PlayerCoins>()->CoinLabel = m_CounterLabel;

        GameObject* panel = Element("RewardPanel", canvas, {540, 900});
        m_RewardLabel = Element("Reward", panel, {540, 900})->AddComponent<Text>();
        m_RewardLabel->SetText("500");
        m_Roller = panel->AddComponent<CoinRoller>();
        m_Roller->Origin = &panel->GetTransform();
        m_Roller->SpawnTemplate = "RollCoin";
        m_Roller->m_CoinSpawnRatio = 1.0f / 64; // 500 coins: 7 sprites
        m_Roller->DelayBetweenActivations = 0.0625f;
        m_Roller->DestroyOnCompletion = true;
        m_Roller->Distance = {AnimationCurve::Linear(0, 0, 0.5f, 1)};
        m_Roller->m_RewardLabel = m_RewardLabel;
        Step(1, kDt); // the counter registers itself
    }
    void TearDown() override {
        EngineFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        UI::Reset();
    }

    static GameObject* Element(const std::string& name, GameObject* parent, Vector2 position) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent->GetTransform());
        go->GetTransform().SetPosition({position.x, position.y, 0});
        return go;
    }
    static int Currency() { return PlayerData::Instance()->Currency; }
    // What the counter shows, read where its label reads it.
    static int Shown() { return PlayerCoins::Shown(); }
    Transform& CounterTransform() const { return PlayerCoins::Instance()->GetTransform(); }

    Text* m_CounterLabel = nullptr;
    Text* m_RewardLabel = nullptr;
    CoinRoller* m_Roller = nullptr;
    int m_Callbacks = 0;
};

// The roll is a display: the counter starts 500 short and counts up, while the player's total
// (and so any save made meanwhile) holds all 1500 at every step.
TEST_F(CoinRollerTest, HoldsTheRewardBackFromTheCounterAndRollsItIn) {
    m_Roller->RollOut(500, [this] { ++m_Callbacks; });
    EXPECT_EQ(Shown(), 1000);
    EXPECT_EQ(CounterTransform().ChildCount(), 7u); // the sprites fly from under the counter

    // One sample per step of the roll; the first step ran inside RollOut.
    int previousLabel = 500;
    int previousShown = 1000;
    int step = 1;
    for (; m_Callbacks == 0 && step < 60; ++step) {
        const double t = step * kDt;
        const int label = std::stoi(m_RewardLabel->GetText());
        EXPECT_LE(label, previousLabel) << t;
        if (t >= 0.35)
            EXPECT_EQ(label, 0) << "the label is empty " << m_Roller->m_FXDuration << " s in";
        EXPECT_GE(Shown(), previousShown) << t;
        if (t < 0.5)
            EXPECT_EQ(Shown(), 1000) << "nothing is shown before the first coin lands, " << t;
        EXPECT_EQ(Currency(), 1500) << "the total never moves, " << t;
        previousLabel = label;
        previousShown = Shown();
        Step(1, kDt);
    }
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_EQ(Shown(), 1500);
    // The sprites' flight lasts 6 x 0.0625 + 0.5 s; then the 0.35 s lead-out.
    EXPECT_GE(step * kDt, 6 * 0.0625 + 0.5 + 0.35);
    EXPECT_EQ(CounterTransform().ChildCount(), 0u);
    // One selection tick per 0.15 s over the 0.875 s of the count.
    EXPECT_EQ(std::count(Haptics::History().begin(), Haptics::History().end(), Haptics::Pattern::Selection),
              6);
    Step(10, kDt);
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_EQ(m_CounterLabel->GetText(), "1500");
}

TEST_F(CoinRollerTest, RollsThatCannotRunCallBackAtOnceAndLeaveTheTotal) {
    struct Case {
        int amount;
        bool active;
    };
    for (const Case& c : {Case{0, true}, Case{-5, true}, Case{500, false}}) {
        m_Roller->GetGameObject().SetActive(c.active);
        m_Callbacks = 0;
        m_Roller->RollOut(c.amount, [this] { ++m_Callbacks; });
        EXPECT_EQ(m_Callbacks, 1) << c.amount;
        EXPECT_EQ(Currency(), 1500) << c.amount;
        EXPECT_EQ(Shown(), 1500) << c.amount;
        EXPECT_EQ(CounterTransform().ChildCount(), 0u) << c.amount;
        EXPECT_EQ(m_RewardLabel->GetText(), "500") << c.amount;
    }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "is inactive"));
}

TEST_F(CoinRollerTest, TheCounterEndsOnTheTotalWhetherTheRollFliesNothingOrIsCutShort) {
    // Too small a reward to spawn a sprite: the roll still counts and finishes.
    m_Roller->RollOut(20, [this] { ++m_Callbacks; });
    EXPECT_EQ(Shown(), 1480);
    Simulate(2.0, kDt);
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_EQ(Shown(), 1500);

    // The screen holding the roller closes mid-roll.
    m_Roller->RollOut(500, [this] { ++m_Callbacks; });
    Step(4, kDt);
    EXPECT_LT(Shown(), 1500);
    m_Roller->GetGameObject().SetActive(false);
    Step(1, kDt);
    EXPECT_EQ(Shown(), 1500);
    EXPECT_EQ(Currency(), 1500);
    EXPECT_EQ(m_Callbacks, 1);
    EXPECT_EQ(CounterTransform().ChildCount(), 0u) << "no sprite is left stranded on the counter";
}

} // namespace
