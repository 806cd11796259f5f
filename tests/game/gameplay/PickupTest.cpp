/*
 * Drops physical balls through stars, coins and keys and checks what the play session, the events
 * and the objectives record. The fixture brings up the physics world, the settings, the player
 * data and a three-star level before it instantiates any content. A typical test places its
 * pickups, steps once so that they start, drops a ball above one, simulates until it has fallen
 * through and reads PlaySession::Current(). That session is shared by all the steps of a test, so
 * tests that run several cases set its counters again or begin a new attempt in between.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "content/hud/HudContent.h"
#include "content/pickups/LevelContent.h"
#include "content/props/PropContent.h"
#include "content/screens/ScreenContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/ads/GA.h"
#include "game/data/GameSettings.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/ObjectDetector.h"
#include "game/gameplay/PickupCoin.h"
#include "game/gameplay/PickupKey.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/ScoreFeedback.h"
#include "game/gameplay/StatsAccumulator.h"
#include "game/hud/AdSkip.h"
#include "game/hud/CoinRushTally.h"
#include "game/player/PlaySession.h"
#include "game/player/PlayerCoins.h"
#include "game/player/PlayerData.h"
#include "game/widgets/UITranslation.h"
#include "tests/support/EngineFixture.h"

namespace pz {
namespace {

// Pickups built from their content templates in a physics world with the trick feed, the table's
// detection zone and a level in play; props are balls dropped through them.
class PickupTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_World = std::make_unique<PhysicsWorld>();
        // The engine gets a plain pointer and the fixture keeps ownership, so the world has to
        // outlive the engine; TearDown releases it only after the engine is down.
        m_Engine->AddSystem(m_World.get());
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
        m_Settings = std::make_unique<GameSettings>();
        m_Settings->Init();
        auto player = std::make_unique<PlayerData>();
        // The objective starts at 0, so the stars collected in a test can be read straight from
        // Values[0].
        player->Objectives.Add("EarnStars", PlayerObjective{"EarnStars", 0, {0.0f}, 0, 0});
        PlayerData::SetInstance(std::move(player));
        // A static flag, so TearDown clears it again to keep it from leaking into the next test.
        GA::Initialized = true;

        m_Level.stars = {At(3, 1), At(5, 1), At(7, 1)};
        // The game holds the address of the fixture's own level, so a test may edit m_Level.stars
        // or m_Level.keys later, as long as it does so before the pickup is initialised.
        GameInstance::SetCurrentLevel(&m_Level);
        PlaySession::Current().Active = true;

        content::RegisterHudContent();
        content::RegisterLevelContent();
        Resources::Instantiate("TrickFeed");
        m_Detector = content::CreateDetectionZone()->GetComponent<ObjectDetector>();
        Step();
    }
    void TearDown() override {
        // The engine goes first because its objects may still use the world, the player data and
        // the settings; those are released afterwards and the global state is reset last.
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
        // Only the place is set; the movement and the cycle keep their defaults.
        s.location = {x, y};
        return s;
    }

    // The level's stars, initialised as the level manager does.
    std::vector<PickupStar*> SpawnStars() {
        std::vector<PickupStar*> stars;
        for (int i = 0; i < static_cast<int>(m_Level.stars.size()); ++i) {
            auto* star = Resources::Instantiate("Target")->GetComponent<PickupStar>();
            // The id is the index of the star's record in m_Level.stars, so it must be set before
            // Initialize reads the record.
            star->Id = i;
            star->Initialize(true);
            stars.push_back(star);
        }
        // One step lets the new stars start and take their places before a caller reads their
        // positions to aim a drop.
        Step();
        return stars;
    }

    // A prop body with its flight recorder, dropped from just above `over`.
    StatsAccumulator* Drop(const Vector3& over, int throwId = 0) {
        GameObject* ball = GameObject::Create("Ball");
        // The layer and the flight recorder added below are what the kinematic hoop in the sweep
        // test goes without.
        ball->SetLayer(PropLayers::Objects());
        // The ball starts clear of the pickup and enters it from above. Under ordinary gravity it
        // falls about 1.8 units in the 0.6 s of Fall, so it ends well below its target.
        ball->GetTransform().SetPosition(over + Vector3(0, 0.6f, 0));
        ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->SetRadius(0.08f);
        auto* stats = ball->AddComponent<StatsAccumulator>();
        // 0, the default, means that the prop has no throw yet; a star that it hits then gives it
        // the detector's current number.
        stats->SetThrowID(throwId);
        return stats;
    }
    // Long enough for a dropped ball to fall through what it was dropped over.
    void Fall() { Simulate(0.6); }

    static int Count(ScoreFeedback::Event e) {
        const auto all = PlaySession::Current().Score.Lines();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [e](const auto& f) { return f.scoreEvent == e; }));
    }

    std::unique_ptr<PhysicsWorld> m_World;
    std::unique_ptr<GameSettings> m_Settings;
    LevelSettings m_Level;
    // Owned by the scene, not by the fixture, so it is valid only until the engine is torn down.
    ObjectDetector* m_Detector = nullptr;
};

TEST_F(PickupTest, ThreeStarsCountPitchAndWinOnce) {
    int picked = 0, last = 0;
    auto a = PickupStar::OnStarPickedUp.Subscribe([&] { ++picked; });
    auto b = PickupStar::OnLastStarPickedUp.Subscribe([&] { ++last; });
    // Starts above zero so that the 0 expected at the end can only come from winning.
    PlaySession::Current().Attempts = 2;
    const auto stars = SpawnStars();

    // Each star raises the pitch by 0.25: 1 + 0.25 * 2 = 1.5 for the third. Minimum and maximum
    // are equal, so no random spread is left.
    const float expectedPitch[] = {1.0f, 1.25f, 1.5f};
    for (int i = 0; i < 3; ++i) {
        Drop(stars[static_cast<size_t>(i)]->GetTransform().Position());
        Fall();
        EXPECT_EQ(PlaySession::Current().StarsPickedUp, i + 1);
        EXPECT_FLOAT_EQ(stars[static_cast<size_t>(i)]->m_PickupSFX.MinPitch, expectedPitch[i]);
        EXPECT_FLOAT_EQ(stars[static_cast<size_t>(i)]->m_PickupSFX.MaxPitch, expectedPitch[i]);
        EXPECT_FALSE(stars[static_cast<size_t>(i)]->Enabled()) << "a collected star is off";
        EXPECT_EQ(last, i == 2 ? 1 : 0) << "the last star is the third";
    }
    EXPECT_EQ(picked, 3);
    EXPECT_EQ(PlaySession::Current().Attempts, 0);
    EXPECT_EQ(PlayerData::Instance()->Objectives.Find("EarnStars")->Values[0], 3.0f);
    int firstTarget = 0;
    for (const auto& [level, line] : m_Log->Lines())
        firstTarget += line.find("FirstTarget:0000") != std::string::npos;
    EXPECT_EQ(firstTarget, 1) << "sent for the first star of the level only";
}

TEST_F(PickupTest, OneShotOnlyWhenEveryStarCameFromTheSameThrow) {
    struct Case {
        int firstThrow;
        int oneShots;
    };
    // Throws 5, 5, 5 give one one-shot; throws 4, 5, 5 give none, although the last two stars
    // share a throw.
    for (const Case c : {Case{5, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.firstThrow);
        const auto stars = SpawnStars();
        Drop(stars[0]->GetTransform().Position(), c.firstThrow);
        Drop(stars[1]->GetTransform().Position(), 5);
        Fall();
        EXPECT_EQ(Count(ScoreFeedback::Event::OneShot), 0) << "no one-shot before the set is complete";
        Drop(stars[2]->GetTransform().Position(), 5);
        Fall();
        EXPECT_EQ(Count(ScoreFeedback::Event::OneShot), c.oneShots);
        // Without a new attempt the one-shot line of the first case would still be counted in the
        // second, which expects none.
        PlaySession::Current().BeginAttempt(); // the next attempt starts with no tricks
        Gameflow::OnActionPhaseStart.Raise();
        // Both cases put their stars in the same places, so the old ones must go or the next balls
        // would pass through two sets.
        for (PickupStar* s : stars)
            Destroy(&s->GetGameObject());
    }
}

TEST_F(PickupTest, APropWithoutAThrowGetsTheCurrentThrowNumber) {
    m_Detector->Activate();
    Step(10); // the detector opens a few throws of its own, then holds the current one
    m_Detector->Deactivate();
    // If the detector's number were 0, the comparison below would also pass for a prop that was
    // never given one.
    ASSERT_GT(m_Detector->ThrowID(), 0);
    const auto stars = SpawnStars();
    StatsAccumulator* prop = Drop(stars[1]->GetTransform().Position(), 0);
    Fall();
    EXPECT_EQ(prop->ThrowID(), m_Detector->ThrowID());
    // The session stores the throw under the star's own index, here 1, not in the order of
    // collection.
    EXPECT_EQ(PlaySession::Current().StarThrowIDs[1], prop->ThrowID());
}

TEST_F(PickupTest, CoinsCountOnceAndTheLastWinsAtOnceEvenWithPropsInFlight) {
    int successes = 0;
    bool inFlightAtWin = false;
    auto s = Gameflow::OnActionPhaseSuccess.Subscribe([&] {
        ++successes;
        // Sampled inside the handler because the flight has to be under way at the moment of the
        // win, not after the simulation has run on.
        inFlightAtWin = ObjectDetector::InFlight();
    });
    std::vector<PickupCoin*> coins;
    for (int i = 0; i < 6; ++i) {
        // Five single coins stand at x = 3 to 7 and the bag at x = 8, one unit apart, so that each
        // ball meets just one of them.
        GameObject* go = Resources::Instantiate(i == 5 ? "CoinBag" : "Coin");
        go->GetTransform().SetPosition({3.0f + static_cast<float>(i), 1.0f, 0.0f});
        coins.push_back(go->GetComponent<PickupCoin>());
    }
    coins[5]->SetAmount(5);
    EXPECT_EQ(coins[5]->GetGameObject().GetComponentInChildren<Text>()->GetText(), "5");
    // CoinsLeft counts pickups, not their worth: the bag is one of the 6 although it pays 5.
    PlaySession::Current().CoinsLeft = 6;
    PlaySession::Current().CollectedCoins = 0;
    Step();

    // Two props through the same coin.
    Drop(coins[0]->GetTransform().Position());
    // The second ball starts 0.3 higher and reaches the coin a little after the first. The coin
    // must by then be spent: 1 collected, 5 left.
    Drop(coins[0]->GetTransform().Position() + Vector3(0, 0.3f, 0));
    Simulate(1.0);
    EXPECT_EQ(PlaySession::Current().CollectedCoins, 1);
    EXPECT_EQ(PlaySession::Current().CoinsLeft, 5);

    // A prop leaves the table and is still flying when the last coin goes.
    m_Detector->Activate();
    Drop({0, 0.2f, 0});
    Simulate(0.6);
    // Guards the point of the test: without a prop in flight here, the win below would show
    // nothing about props in flight.
    ASSERT_TRUE(ObjectDetector::InFlight());
    for (int i = 1; i < 6; ++i)
        Drop(coins[static_cast<size_t>(i)]->GetTransform().Position());
    Fall();
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(inFlightAtWin);
    // One coin from the first part, four more now and the bag's 5 make 10.
    EXPECT_EQ(PlaySession::Current().CollectedCoins, 10);
    EXPECT_EQ(PlaySession::Current().CoinsLeft, 0);
}

// A coin picked up flies without its amount, to the tally that counts it while one shows and to
// the coin counter otherwise.
TEST_F(PickupTest, ACoinPickedUpFliesWithoutItsAmountToTheTallyThatCountsIt) {
    GameObject* holder = GameObject::Create("CoinRushTally");
    GameObject* row = GameObject::Create("TallyLayout", &holder->GetTransform());
    GameObject* icon = GameObject::Create("TallyCoin", &row->GetTransform());
    auto* tally = holder->AddComponent<CoinRushTally>();
    // The row decides whether the tally counts as shown, and the icon is where coins fly to; the
    // loop below switches only the row.
    tally->m_Layout = row;
    tally->m_Icon = &icon->GetTransform();
    GameObject* counter = GameObject::Create("Coins");
    counter->AddComponent<PlayerCoins>();
    Step();
    ASSERT_EQ(CoinRushTally::FlightTarget(), nullptr) << "hidden until a coin rush starts";

    struct Case {
        bool tallyShown;
        const Transform* destination;
    };
    const Case cases[] = {{true, &icon->GetTransform()}, {false, &counter->GetTransform()}};
    for (const Case& c : cases) {
        row->SetActive(c.tallyShown);
        GameObject* coin = Resources::Instantiate("Coin");
        coin->GetTransform().SetPosition({3, 1, 0});
        // Two left means that this pickup leaves one, so it does not win the level. A decided
        // attempt would make the next round's coin uncollectable.
        PlaySession::Current().CoinsLeft = 2;
        Step();
        Text* amount = coin->GetComponentInChildren<Text>(true);
        ASSERT_NE(amount, nullptr);
        // The amount has to be visible before the pickup, or finding it hidden afterwards would
        // prove nothing.
        ASSERT_TRUE(amount->GetGameObject().ActiveInHierarchy());
        Drop({3, 1, 0});
        Fall();
        EXPECT_EQ(coin->GetComponent<UITranslation>()->Destination.Get(), c.destination)
            << "tally shown: " << c.tallyShown;
        EXPECT_FALSE(amount->GetGameObject().ActiveSelf()) << "tally shown: " << c.tallyShown;
        // The next round places its coin at the same spot, so this one has to be gone first.
        Destroy(coin);
        Step();
    }
}

TEST_F(PickupTest, ACoinAfterTheAttemptWasDecidedDoesNotEndItAgain) {
    int successes = 0;
    auto s = Gameflow::OnActionPhaseSuccess.Subscribe([&] { ++successes; });
    GameObject* coin = Resources::Instantiate("Coin");
    coin->GetTransform().SetPosition({3, 1, 0});
    PlaySession::Current().CoinsLeft = 1;
    Step();
    // Raised by hand before the drop, this accounts for the single success expected below. The
    // coin then does not count at all: CoinsLeft stays at 1 instead of reaching 0 and raising the
    // event again.
    Gameflow::OnActionPhaseSuccess.Raise(); // the owner's time ran out on a coin rush
    Drop({3, 1, 0});
    Fall();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(PlaySession::Current().CoinsLeft, 1);
}

TEST_F(PickupTest, KeyShowsOnlyWithAPlacementAndIsCollectedOnce) {
    // A key switches itself off when it first starts, so a test that wants it in play has to step
    // once, activate it and only then call Initialize.
    auto* key = Resources::Instantiate("Key")->GetComponent<PickupKey>();
    Step();
    EXPECT_FALSE(key->GetGameObject().ActiveSelf()) << "hidden until a key level shows it";
    EXPECT_FLOAT_EQ(PlaySession::Current().KeyWinDelay, 0.35f);

    key->GetGameObject().SetActive(true);
    key->Initialize();
    EXPECT_FALSE(key->GetGameObject().ActiveSelf()) << "the level has no keys list";

    // Changing the list is enough, as Initialize reads the current level each time it is called.
    // The record has only x and y; z becomes 0.
    m_Level.keys = {At(3, 1)};
    key->GetGameObject().SetActive(true);
    key->Initialize();
    ASSERT_TRUE(key->GetGameObject().ActiveSelf());
    EXPECT_TRUE(PlaySession::Current().KeyWaiting);
    EXPECT_EQ(key->GetTransform().Position(), Vector3(3, 1, 0));

    Drop({3, 1, 0});
    Fall();
    EXPECT_TRUE(PlaySession::Current().CollectedKey);
    EXPECT_FALSE(PlaySession::Current().KeyWaiting);

    // With the HUD's key panel the key flies there and stays in the scene meanwhile; a second
    // prop through it on the way takes nothing.
    content::BuildGameUIScene();
    Step();
    key->Initialize();
    Drop(key->GetTransform().Position());
    Fall();
    ASSERT_TRUE(PlaySession::Current().CollectedKey);
    ASSERT_TRUE(key->GetGameObject().ActiveSelf()) << "flying to the panel";
    // Cleared by hand so that a second collection would show as true again; the ball is then aimed
    // at wherever the key has got to on its flight.
    PlaySession::Current().CollectedKey = false;
    Drop(key->GetTransform().Position());
    Fall();
    EXPECT_FALSE(PlaySession::Current().CollectedKey);
}

// The in-level ad skip ends the level as won: a key still waiting is collected with it, once,
// and a level whose key was already taken (or that shows none) gains nothing from the skip.
TEST_F(PickupTest, TheAdSkipCollectsAWaitingKeyOnce) {
    auto* key = Resources::Instantiate("Key")->GetComponent<PickupKey>();
    Step();
    // The key has not been initialised with a placement yet, so none is waiting and the skip has
    // nothing to collect.
    AdSkip::OnTrigger.Raise();
    EXPECT_FALSE(PlaySession::Current().CollectedKey) << "no key level: nothing to take";

    m_Level.keys = {At(3, 1)};
    key->GetGameObject().SetActive(true);
    key->Initialize();
    ASSERT_TRUE(PlaySession::Current().KeyWaiting);
    AdSkip::OnTrigger.Raise();
    EXPECT_TRUE(PlaySession::Current().CollectedKey);
    EXPECT_FALSE(PlaySession::Current().KeyWaiting);

    // Only the collected flag is cleared. KeyWaiting stays false from the first skip, and that is
    // what keeps the second one from collecting again.
    PlaySession::Current().CollectedKey = false;
    AdSkip::OnTrigger.Raise();
    EXPECT_FALSE(PlaySession::Current().CollectedKey) << "taken once";
}

// Level furniture that moves on a path (a hoop, a barrier) is kinematic: it sweeps through a
// star, a coin and a key on its way and takes none of them; a prop then takes all three.
TEST_F(PickupTest, OnlyPropsTakePickupsNotTheKinematicFurnitureThatSweepsThroughThem) {
    m_Level.stars = {At(3, 1), At(9, 1)}; // two, so the first does not end the attempt
    m_Level.keys = {At(5, 1)};
    PickupStar* star = SpawnStars()[0];
    auto* key = Resources::Instantiate("Key")->GetComponent<PickupKey>();
    Step(); // the key hides itself when it first starts
    key->GetGameObject().SetActive(true);
    key->Initialize();
    GameObject* coin = Resources::Instantiate("Coin");
    coin->GetTransform().SetPosition({7.0f, 1.0f, 0.0f});
    // Two left, so that the one coin taken at the end does not finish the attempt.
    PlaySession::Current().CoinsLeft = 2;
    PlaySession::Current().CollectedCoins = 0;
    Step();

    GameObject* hoop = GameObject::Create("Hoop");
    hoop->GetTransform().SetPosition({2.0f, 1.0f, 0.0f});
    auto* body = hoop->AddComponent<Rigidbody>();
    // A kinematic body is not pulled down by gravity, so the loop below alone decides its path.
    body->SetKinematic(true);
    hoop->AddComponent<SphereCollider>()->SetRadius(0.2f);
    // The hoop goes from x = 2.0 to 7.9, past the star at 3, the key at 5 and the coin at 7, but
    // stops short of the second star at 9. Steps of 0.1 are smaller than its radius of 0.2, so it
    // cannot jump over a pickup.
    for (int i = 0; i < 60; ++i) {
        body->SetPosition({2.0f + 0.1f * static_cast<float>(i), 1.0f, 0.0f});
        Step();
    }
    EXPECT_EQ(PlaySession::Current().StarsPickedUp, 0);
    EXPECT_FALSE(PlaySession::Current().CollectedKey);
    EXPECT_EQ(PlaySession::Current().CollectedCoins, 0);

    // The same three pickups must now react to props; this shows that the zeros above were not due
    // to pickups that could not be collected.
    for (const Vector3& at :
         {star->GetTransform().Position(), key->GetTransform().Position(), coin->GetTransform().Position()})
        Drop(at);
    Fall();
    EXPECT_EQ(PlaySession::Current().StarsPickedUp, 1);
    EXPECT_TRUE(PlaySession::Current().CollectedKey);
    EXPECT_EQ(PlaySession::Current().CollectedCoins, 1);
}

TEST_F(PickupTest, PauseFreezesThePulse) {
    const auto stars = SpawnStars();
    // A few frames move the scale away from 1, so that a frozen pulse can be told from one that
    // never began.
    Step(10);
    const float scale = stars[0]->GetTransform().LocalScale().x;
    EXPECT_NE(scale, 1.0f) << "pulsing";
    Gameflow::OnPauseGame.Raise();
    Step(10);
    // Compared exactly, with no tolerance: a paused star must not change its scale at all.
    EXPECT_EQ(stars[0]->GetTransform().LocalScale().x, scale);
    Gameflow::OnResumeGame.Raise();
    Step(10);
    EXPECT_NE(stars[0]->GetTransform().LocalScale().x, scale);
}

} // namespace
} // namespace pz
