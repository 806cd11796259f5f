#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/hud/HudContent.h"
#include "content/pickups/LevelContent.h"
#include "content/props/PropContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/BossAgent.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/OwnerAgent.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/RandomTemplatePicker.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerData.h"
#include "game/runtime/RoutineStarter.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// The owner of the location, without location content: always the same template.
class FixedOwnerSpawner final : public RandomTemplatePicker {
public:
    // Records the owner both in the single field and in the list inherited from the picker. The
    // result is false if the template gave no object.
    bool SpawnProp() override {
        GameObject* owner = Resources::Instantiate("OwnerSam", &GetTransform());
        m_SpawnInstance = owner;
        m_SpawnInstances.emplace_back(owner);
        return owner != nullptr;
    }
};

// A small game scene: physics, the routine starter, the trick feed, the table-top detection
// zone, the star swapper and the owner, with the level manager wired to them. The flow's events
// are raised by the test as the flow would.
class LevelManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_World = std::make_unique<PhysicsWorld>();
        m_Engine->AddSystem(m_World.get());
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
        m_Settings = std::make_unique<GameSettings>();
        m_Settings->Init();
        auto player = std::make_unique<PlayerData>();
        player->Level = 3;
        for (const char* id : {"BeatLevels", "WinsInARow", "EarnStars"})
            player->Objectives.Add(id, PlayerObjective{id, 0, {0.0f}, 0, 0});
        PlayerData::SetInstance(std::move(player));
        GA::Initialized = true;

        m_Level.LevelID = "K01";
        m_Level.timer = 20.0f;
        m_Level.stars = {At(3, 1)};
        GameInstance::SetCurrentLevel(&m_Level);

        content::RegisterHudContent();
        content::RegisterLevelContent();
        GameObject::Create("Routines")->AddComponent<RoutineStarter>();
        Resources::Instantiate("TrickFeed");
        auto* swapper = GameObject::Create("Swapper")->AddComponent<AssetSwapper>();
        const Template* star = Resources::FindTemplate("Target");
        swapper->Database = {{"Target", false, star, {}, star}};
        m_Zone = content::CreateDetectionZone()->GetComponent<ObjectDetector>();
        auto* owners = GameObject::Create("OwnerSpawner")->AddComponent<FixedOwnerSpawner>();
        m_Manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        m_Manager->m_OwnerSpawner = owners;
        m_Manager->m_DetectionZone = m_Zone;
        m_Subs += Gameflow::OnActionPhaseSuccess.Subscribe([this] { m_Ends.push_back("Success"); });
        m_Subs += Gameflow::OnActionPhaseFailure.Subscribe([this] { m_Ends.push_back("Failure"); });
        Step();
    }
    void TearDown() override {
        m_Subs.Clear();
        EngineFixture::TearDown();
        m_World.reset();
        GA::Initialized = false;
        PlayerData::SetInstance(nullptr);
        m_Settings.reset();
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
    }

    static LevelSettings::StarSetup At(float x, float y) {
        LevelSettings::StarSetup s;
        s.location = {x, y};
        return s;
    }

    // Front end opened, then the first drag: reset, start and activation as the flow runs them.
    // The flow is not running here: it is made fresh, and the attempt is opened on the session
    // as the flow's start does, so the new attempt's outcome is open.
    void ResetAndActivate() {
        Gameflow::ResetForTests();
        Gameflow::OnActionPhaseReset.Raise();
        Step();
        PlaySession::Current().BeginAttempt();
        Gameflow::OnActionPhaseStart.Raise();
        LevelManager::ActivateGame();
        Step();
    }

    // A prop body with its flight recorder.
    Rigidbody* Prop(const Vector3& position) {
        GameObject* ball = GameObject::Create("Ball");
        ball->SetLayer(PropLayers::Objects());
        ball->GetTransform().SetPosition(position);
        auto* rb = ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->SetRadius(0.08f);
        ball->AddComponent<StatsAccumulator>();
        return rb;
    }
    // A prop that leaves the table top downwards and keeps falling until the test settles it.
    Rigidbody* PropInFlight() {
        Rigidbody* rb = Prop({0, 0.3f, 0});
        Simulate(0.5);
        EXPECT_TRUE(ObjectDetector::InFlight());
        return rb;
    }
    // Drops a prop through star i.
    void HitStar(size_t i) {
        Prop(LevelManager::Stars().at(i)->GetTransform().Position() + Vector3(0, 0.5f, 0));
        Simulate(0.5);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : m_Log->Lines())
            n += line.second.find(text) != std::string::npos;
        return n;
    }

    std::unique_ptr<PhysicsWorld> m_World;
    std::unique_ptr<GameSettings> m_Settings;
    LevelSettings m_Level;
    LevelManager* m_Manager = nullptr;
    ObjectDetector* m_Zone = nullptr;
    // The ends in the order they were raised. Comparing the whole list also catches an attempt
    // that ends twice or both ways.
    std::vector<std::string> m_Ends;
    Subscriptions m_Subs;
};

TEST_F(LevelManagerTest, OnlyTheFirstInputActivatesTheLevel) {
    ResetAndActivate();
    EXPECT_TRUE(m_Manager->Enabled());
    ASSERT_NE(m_Manager->Owner(), nullptr);
    EXPECT_EQ(m_Manager->Owner()->RunTime(), 20.0f);
    EXPECT_TRUE(m_Zone->IsActive());
    EXPECT_TRUE(LevelManager::Stars().at(0)->GetCollider()->Enabled());
    Simulate(1.0);
    LevelManager::ActivateGame();
    EXPECT_EQ(Count("FirstInput:0000"), 1);
    EXPECT_EQ(Count("FirstInputAvailable:0000"), 1);
    EXPECT_NEAR(m_Manager->Owner()->TimeLeft(), 19.0f, 0.05f) << "the owner's run is not restarted";
}

TEST_F(LevelManagerTest, SuccessWaitsUntilNothingIsInFlight) {
    ResetAndActivate();
    Rigidbody* flying = PropInFlight();
    HitStar(0);
    EXPECT_TRUE(m_Manager->AllStarsPickedUp());
    Simulate(1.0);
    EXPECT_TRUE(m_Ends.empty()) << "a prop is still flying";

    flying->SetKinematic(true); // it broke on the floor
    Step(2);
    EXPECT_EQ(m_Ends, std::vector<std::string>{"Success"});
    EXPECT_GT(PlaySession::Current().Score.TrickCoins(), 0) << "the knock-off of the star's prop counts";
    EXPECT_FALSE(m_Manager->Enabled());
    EXPECT_EQ(m_Manager->Owner()->TimeFlow(), 0.0f);
    EXPECT_FALSE(m_Zone->IsActive());
}

TEST_F(LevelManagerTest, TimeUpFailsOnlyOnceThePropHasLandedUnlessItTookTheLastStar) {
    for (const bool takesLastStar : {false, true}) {
        SCOPED_TRACE(takesLastStar);
        m_Ends.clear();
        m_Level.timer = 0.6f;
        ResetAndActivate();
        Rigidbody* flying = PropInFlight();
        Simulate(0.3);
        ASSERT_TRUE(m_Manager->Owner()->ReachedCat());
        EXPECT_TRUE(m_Ends.empty()) << "the failure waits for the prop";
        if (takesLastStar)
            HitStar(0);
        flying->SetKinematic(true);
        Step(2);
        EXPECT_EQ(m_Ends, std::vector<std::string>{takesLastStar ? "Success" : "Failure"});
        EXPECT_EQ(PlaySession::Current().Result, takesLastStar ? 1 : 0);
    }
}

// A prop pushed just before the owner came home reaches the boss after the failure.
TEST_F(LevelManagerTest, ABossDefeatedAfterTheOwnerCameHomeLeavesTheAttemptLost) {
    m_Level.timer = 0.5f;
    ResetAndActivate();
    auto* boss = Resources::Instantiate("RoboVacuum")->GetComponent<BossAgent>();
    boss->Set(1.0f);
    Simulate(0.6);
    ASSERT_EQ(m_Ends, std::vector<std::string>{"Failure"});
    boss->Hit(1.0f);
    Step(2);
    EXPECT_EQ(m_Ends, std::vector<std::string>{"Failure"});
    EXPECT_EQ(PlaySession::Current().Result, 0) << "lost because the owner came home";
}

TEST_F(LevelManagerTest, TheEndWaitsForAFlightThatNeverEndsOnlySoLongAndSaysSo) {
    // The props fall for ever here (no floor, no room): only the bound ends the attempt.
    struct Case {
        bool lastStar;
        const char* end;
        float bound; // seconds after the last star, or after the owner's arrival
        const char* line;
        float winDelay = 0.0f; // the flow's wait from the success to the card
    };
    // The card comes at most 3 s after the last star: the win delay's share comes off the wait.
    const Case cases[] = {
        {true, "Success", 3.0f, "props still in flight 3.0 s after the last star"},
        {true, "Success", 1.5f, "props still in flight 1.5 s after the last star", 1.5f},
        {false, "Failure", 1.0f, "props still in flight 1.0 s after the owner's arrival", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_Settings->WinDelay = c.winDelay;
        m_Ends.clear();
        m_Log->Clear();
        m_Level.timer = c.lastStar ? 20.0f : 0.5f;
        ResetAndActivate();
        PropInFlight(); // 0.5 s: a losing attempt's owner arrives now
        if (c.lastStar)
            HitStar(0);
        ASSERT_TRUE(c.lastStar ? m_Manager->AllStarsPickedUp() : m_Manager->Owner()->ReachedCat());
        // The star's prop took its star on the way down, up to half a second ago.
        Simulate(c.bound - 0.6);
        EXPECT_TRUE(m_Ends.empty()) << "the wait is not cut short";
        EXPECT_TRUE(ObjectDetector::InFlight());
        Simulate(1.0);
        EXPECT_EQ(m_Ends, std::vector<std::string>{c.end});
        EXPECT_EQ(Count(c.line), 1);
    }
}

TEST_F(LevelManagerTest, CoinRushTimeUpWinsAtOnceAndPaysTheCoinsPickedUp) {
    m_Level.coinRush.resize(1);
    m_Level.timer = 1.0f;
    ResetAndActivate();
    PlaySession::Current().CollectedCoins = 37;
    PropInFlight();
    Simulate(0.7);
    EXPECT_EQ(m_Ends, std::vector<std::string>{"Success"}) << "a coin rush does not wait for props";
    EXPECT_EQ(PlaySession::Current().Payout().total, 37 + PlaySession::Current().Score.TrickCoins())
        << "a coin rush pays its coins instead of the base reward";
}

TEST_F(LevelManagerTest, SequentialStarsAppearOneByOneAfterTheRealTimeDelay) {
    m_Level.stars = {At(3, 1), At(5, 1), At(7, 1)};
    m_Level.sequentialStars = true;
    m_Level.starSpawnDelay = 1.5f;
    ResetAndActivate();
    auto shown = [] {
        int n = 0;
        for (const auto& star : LevelManager::Stars())
            n += star->GetGameObject().ActiveSelf();
        return n;
    };
    ASSERT_EQ(LevelManager::Stars().size(), 3u);
    EXPECT_EQ(shown(), 1);

    HitStar(0); // 0.5 s of the delay pass while the prop falls
    EXPECT_EQ(PlaySession::Current().StarsPickedUp, 1);
    Time::SetTimeScale(0.0f); // the delay counts real time, not game time
    Simulate(0.9);
    EXPECT_FALSE(LevelManager::Stars()[1]->GetGameObject().ActiveSelf());
    Simulate(0.4);
    EXPECT_TRUE(LevelManager::Stars()[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(LevelManager::Stars()[1]->GetCollider()->Enabled());
    EXPECT_FALSE(LevelManager::Stars()[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(PlaySession::Current().StarsPickedUp, 1) << "the count is kept for the later stars";
    EXPECT_EQ(m_Manager->ActivatedStars(), 2);
    Time::SetTimeScale(1.0f);

    HitStar(1);
    EXPECT_TRUE(m_Manager->StarSpawnPending());
    Gameflow::OnActionPhaseReset.Raise(); // a restart during the delay
    EXPECT_FALSE(m_Manager->StarSpawnPending());
    Simulate(2.0);
    EXPECT_EQ(shown(), 1) << "the pending star of the old attempt never shows";
    EXPECT_EQ(m_Manager->ActivatedStars(), 1);
    EXPECT_EQ(PlaySession::Current().StarsPickedUp, 0);
}

TEST_F(LevelManagerTest, TheEndOfAnAttemptMovesTheObjectives) {
    struct Case {
        const char* end;
        int slot;
        float winsInARow, beatLevels;
    };
    for (const Case c : {Case{"Failure", 0, 0, 0}, Case{"Failure", -1, 4, 0}, Case{"Success", 0, 5, 1}}) {
        SCOPED_TRACE(std::string(c.end) + " slot " + std::to_string(c.slot));
        PlayerData& player = *PlayerData::Instance();
        PlayerObjective& wins = *player.Objectives.Find("WinsInARow");
        PlayerObjective& beat = *player.Objectives.Find("BeatLevels");
        wins.Values = {4.0f};
        beat.Values = {0.0f};
        wins.ActiveSlot = c.slot;
        PlaySession::Current().Attempts = 1; // the attempt opened below is the second
        ResetAndActivate();
        (std::string(c.end) == "Failure" ? Gameflow::OnActionPhaseFailure : Gameflow::OnActionPhaseSuccess)
            .Raise();
        EXPECT_EQ(wins.Values[0], c.winsInARow);
        EXPECT_EQ(beat.Values[0], c.beatLevels);
        EXPECT_EQ(PlaySession::Current().Attempts, std::string(c.end) == "Success" ? 0 : 2);
        EXPECT_FALSE(m_Manager->Enabled());
        EXPECT_FALSE(LevelManager::Stars().at(0)->GetCollider()->Enabled());
    }
}

} // namespace
} // namespace pz
