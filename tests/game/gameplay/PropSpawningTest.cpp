/*
 * Checks what PropRespawner puts into a level and when it declares the level failed, then checks
 * the real prop and room content. A test writes its wishes into m_Level, which the base fixture
 * has made the current level, calls one of the spawner's Spawn methods and steps the engine.
 * Results are read from the spawner's own lists, ObjectDetector's count, the play session and the
 * log. SetUp leaves automatic respawning off, so props appear only on request until a test enables
 * it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/props/PropContent.h"
#include "content/rooms/RoomContent.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/AssetSwapper.h"
#include "game/gameplay/EnvironmentSpawner.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropLinks.h"
#include "game/gameplay/PropRespawner.h"
#include "game/player/PlaySession.h"
#include "tests/game/gameplay/PropFixture.h"

namespace pz::test {
namespace {

// A coin or boss stand-in that records what the spawner set on it.
class FakeLevelObject : public Component, public ICoinPickup, public IPathMovement, public IBossTarget {
public:
    void SetAmount(int amount) override { m_Amount = amount; }
    void StartMovement(const Vector3& start) override { m_Start = start; }
    void StopMovement() override {}
    void SetMovement(int index, const Vector3& offset, float cycle) override {
        m_Slot = index;
        m_Offset = offset;
        m_Cycle = cycle;
    }
    void Set(float hp) override { m_Hp = hp; }
    const Template* Hit(float) override { return nullptr; }

    // The defaults differ from the values the tests set, so a setter that was never called shows
    // up: slot -1, for example, cannot be mistaken for the expected slot 1.
    int m_Amount = 1, m_Slot = -1;
    Vector3 m_Offset{0}, m_Start{0};
    float m_Cycle = 0, m_Hp = 0;
};

// A 0.2 cube with its origin at the centre of its base, so that an instance placed at y 0 stands
// on the table top. It has the flight statistics but no TapObject.
void BuildTestProp(GameObject& root) {
    root.SetLayer(PropLayers::Objects());
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({0.2f, 0.2f, 0.2f});
    box->SetCenter({0, 0.1f, 0});
    root.AddComponent<Rigidbody>()->SetMass(0.5f);
    root.AddComponent<StatsAccumulator>();
}

// Adds a table, an active detector and a spawner that knows two prop templates, ready for props to
// be requested by hand.
class PropSpawningTest : public PropFixture {
protected:
    void SetUp() override {
        PropFixture::SetUp();
        // A function-local static runs its initialiser once per process, so the templates are
        // registered a single time however many tests run this SetUp.
        static const bool registered = [] {
            Resources::RegisterTemplate("TestCube", BuildTestProp);
            Resources::RegisterTemplate("testball", BuildTestProp);
            for (const char* name : {"TestCoin", "TestCoinBag", "TestBoss"})
                Resources::RegisterTemplate(name,
                                            [](GameObject& root) { root.AddComponent<FakeLevelObject>(); });
            return true;
        }();
        (void)registered;
        Table();
        Detector();
        GameObject* go = GameObject::Create("Spawner");
        m_Spawner = go->AddComponent<PropRespawner>();
        m_Spawner->SpawnerTransform = &go->GetTransform();
        m_Spawner->Objects = {Resources::FindTemplate("TestCube"), Resources::FindTemplate("testball")};
        m_Spawner->m_RespawnTime = 0.5f;
        m_Spawner->m_RespawnHeight = 0.3f;
        Steps(1); // first started while enabled, as in a loaded scene
        // With respawning left on, an empty table would bring in props that the test did not ask
        // for.
        m_Spawner->EnableRespawn(false);
    }

    // Names of the templates of the props spawned so far.
    std::vector<std::string> Spawned() const {
        std::vector<std::string> out;
        // The spawner's list can still hold references to destroyed props. Those test false and
        // are skipped, so the result names living props only.
        for (const auto& p : m_Spawner->Props())
            if (p)
                out.push_back(p->Name());
        return out;
    }

    PropRespawner* m_Spawner = nullptr;
};

TEST_F(PropSpawningTest, SpawnsThePropListInOrderIgnoringCase) {
    struct Case {
        const char* name;
        std::vector<std::string> props;
        std::string prop;
        bool loop;
        std::vector<std::string> spawned; // after five attempts
        int propsLeft;
    };
    const std::string cube = "TestCube(Clone)", ball = "testball(Clone)";
    const Case cases[] = {
        {"list", {"TestCube", "TESTBALL"}, "", false, {cube, ball}, 0},
        {"looped list", {"TestCube", "TESTBALL"}, "", true, {cube, ball, cube, ball, cube}, 1},
        {"single prop", {}, "TESTCUBE", false, {cube, cube, cube, cube, cube}, 1},
        // A name nothing matches costs its turn in the list.
        {"unknown entry", {"Nothing", "testcube"}, "", false, {cube}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Level.props = c.props;
        m_Level.prop = c.prop;
        m_Level.loopProps = c.loop;
        // Clears the last case's props and starts the prop list from its beginning again. Without
        // it the second case would begin with a list already used up.
        m_Spawner->DestroyProps();
        for (int i = 0; i < 5; ++i)
            m_Spawner->SpawnProp();
        EXPECT_EQ(Spawned(), c.spawned);
        // For the looped list, five spawns run through both names twice and then use the first
        // again, which leaves one name of the current round.
        EXPECT_EQ(PropRespawner::PropsLeft(), c.propsLeft);
        // A looping list or a single repeated prop never runs out, whereas a plain list is spent
        // after five attempts in these cases.
        EXPECT_EQ(m_Spawner->CanSpawnProp(), c.loop || c.props.empty());
    }
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "no template named 'Nothing'"));
}

TEST_F(PropSpawningTest, RespawningWaitsForAnEmptyTableAndSurvivesADoublePause) {
    m_Level.props = {"TestCube", "TestCube"};
    ASSERT_TRUE(m_Spawner->SpawnProp());
    m_Spawner->EnableRespawn(true);
    // The second pause finds the spawner already disabled. It must not store that as the state to
    // return to, or resuming would leave it off.
    Gameflow::PauseGame();
    Gameflow::PauseGame();
    EXPECT_FALSE(m_Spawner->Enabled());
    Gameflow::ResumeGame();
    EXPECT_TRUE(m_Spawner->Enabled()) << "a double pause still resumes respawning";
    // 50 steps are 1 s, twice the respawn time, so only the occupied table can be holding the next
    // prop back.
    Steps(50);
    EXPECT_EQ(Spawned().size(), 1u) << "nothing respawns while a prop is on the table";
    EXPECT_EQ(m_Spawner->RespawnTimer(), 0.0f);

    Destroy(m_Spawner->Prop());
    Steps(24); // empty for 0.46 s
    EXPECT_EQ(Spawned().size(), 0u);
    // Brings the empty time to about 0.52 s, just past the respawn time of 0.5 s.
    Steps(3);
    ASSERT_EQ(Spawned().size(), 1u);
    // Checked right after the spawn, while the prop has hardly begun to fall from its respawn
    // height of 0.3.
    EXPECT_GT(m_Spawner->Prop()->GetTransform().Position().y, 0.2f) << "raised above its spawn point";
    Steps(30);
    EXPECT_EQ(ObjectDetector::Count(), 1) << "it dropped onto the table";
}

TEST_F(PropSpawningTest, RunningOutOfPropsFailsOnceWhenNothingIsInFlight) {
    int failures = 0;
    Subscription s = Gameflow::OnActionPhaseFailure.Subscribe([&failures] { ++failures; });
    // A list of one name without looping: the first spawn uses it up, so nothing can follow when
    // the table empties.
    m_Level.props = {"TestCube"};
    ASSERT_TRUE(m_Spawner->SpawnProp());
    m_Spawner->EnableRespawn(true);
    Steps(5);

    GameObject* last = m_Spawner->Prop();
    Body(last).SetPosition({3, 1, 0}); // off the table, falling
    // 0.6 s is longer than the respawn time, so the failure is held back by the flight and not by
    // the timer.
    Steps(30);
    EXPECT_EQ(failures, 0) << "the last prop is still in flight";
    // The detector treats a kinematic body as settled, which ends the flight without needing a
    // floor to land on.
    Body(last).SetKinematic(true); // settled (broken)
    Steps(2);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(PlaySession::Current().Result, -1);
    EXPECT_FALSE(m_Spawner->Enabled());
    // Waits past another respawn time to show that the failure is raised once and not again for as
    // long as the table stays empty.
    Steps(30);
    EXPECT_EQ(failures, 1);

    // Once the last star is collected the spawner stops, so the empty table is no failure.
    m_Spawner->DestroyProps();
    ASSERT_TRUE(m_Spawner->SpawnProp());
    m_Spawner->EnableRespawn(true);
    // Raised before the prop is destroyed, so the spawner has already stopped when the table
    // becomes empty.
    PickupStar::OnLastStarPickedUp.Raise();
    Destroy(m_Spawner->Prop());
    Steps(30);
    EXPECT_EQ(failures, 1);
}

TEST_F(PropSpawningTest, TheLastPropDroppingOntoTheTableIsNotAnEmptyTable) {
    int failures = 0;
    Subscription s = Gameflow::OnActionPhaseFailure.Subscribe([&failures] { ++failures; });
    m_Level.props = {"TestCube", "TestCube"};
    // The detector's zone reaches up to 0.55 + 0.6 = 1.15, so a prop released at 1.2 is not yet
    // counted as being on the table.
    m_Spawner->m_RespawnHeight = 1.2f; // starts above the detector's zone, as a tall prop may
    ASSERT_TRUE(m_Spawner->SpawnProp());
    m_Spawner->EnableRespawn(true);
    Steps(5);
    Destroy(m_Spawner->Prop());
    Steps(27); // the table empty for the respawn time: the last prop drops from above it
    ASSERT_EQ(Spawned().size(), 1u);
    // Confirms that the list is used up, so from here on only the falling prop stands between the
    // empty count and a failure.
    ASSERT_FALSE(m_Spawner->CanSpawnProp());
    Steps(10);
    EXPECT_EQ(failures, 0) << "the last prop is still falling onto the table";
    Steps(30);
    EXPECT_EQ(ObjectDetector::Count(), 1);
    EXPECT_EQ(failures, 0);

    Destroy(m_Spawner->Prop());
    // The first step carries out the destruction, and the second lets the spawner see a table with
    // no prop on it and none on its way.
    Steps(2);
    EXPECT_EQ(failures, 1) << "once it is gone, the table is out of props";
}

TEST_F(PropSpawningTest, CoinRushGridFacesTheCameraWithBagsWhereTheLevelSaysSo) {
    GameObject* camera = GameObject::Create("Camera");
    // The grid is laid out relative to the main camera, which is found by this tag. With the
    // camera unrotated, columns run along +x and rows along +y.
    camera->SetTag(Camera::kMainCameraTag);
    camera->AddComponent<Camera>();
    GameObject* swapper = GameObject::Create("Swapper");
    auto* assets = swapper->AddComponent<AssetSwapper>();
    assets->Database = {{"Coin", false, Resources::FindTemplate("TestCoin"), {}, nullptr},
                        {"CoinBag", false, Resources::FindTemplate("TestCoinBag"), {}, nullptr}};
    Steps(1);

    LevelSettings::CoinRushSetup grid;
    grid.bottomleft = {1.5f, 0.2f, 0};
    grid.width = 3;
    grid.height = 2;
    grid.spacing = 0.5f;
    // Column 1, row 0, worth 5. The bag takes the place of the plain coin in that cell and does
    // not add to the total.
    grid.staticCoinBags = {{1, 0, 5}};
    LevelSettings::CoinBagSetup floating;
    floating.location = {0.25f, 1.2f};
    floating.movement = {0.5f, 0};
    floating.cycleDuration = 2;
    floating.amount = 3;
    grid.floatingCoinBags = {floating};
    m_Level.coinRush = {grid};

    ASSERT_TRUE(m_Spawner->SpawnCoins());
    // A copy, not a reference: the spawner empties its own list at the end of the phase, and these
    // Refs are then used to see whether the coins themselves are gone.
    const std::vector<Ref<GameObject>> coins = m_Spawner->SpawnedCoins();
    // 3 * 2 = 6 grid cells plus the floating bag make 7. One cell holds a bag, which leaves 5
    // plain coins.
    ASSERT_EQ(coins.size(), 7u);
    EXPECT_EQ(PlaySession::Current().CoinsLeft, 7);
    int plain = 0;
    for (const auto& coin : coins)
        plain += coin->Name() == "TestCoin(Clone)";
    EXPECT_EQ(plain, 5);

    // Columns first: cell (1, 0) is the second coin spawned.
    GameObject* bag = coins[2].Get();
    // The index is column * height + row, so cell (1, 0) is at 1 * 2 + 0 = 2.
    EXPECT_EQ(bag->Name(), "TestCoinBag(Clone)");
    EXPECT_EQ(bag->GetComponent<FakeLevelObject>()->m_Amount, 5);
    // One column of spacing from the corner: x 1.5 + 0.5 = 2, with the height unchanged at 0.2.
    EXPECT_NEAR(glm::length(bag->GetTransform().Position() - Vector3(2.0f, 0.2f, 0)), 0.0f, 1e-5f);
    // Index 5 is cell (2, 1), the far corner: x 1.5 + 2 * 0.5 = 2.5 and y 0.2 + 0.5 = 0.7.
    EXPECT_NEAR(glm::length(coins[5]->GetTransform().Position() - Vector3(2.5f, 0.7f, 0)), 0.0f, 1e-5f);

    // The floating bag is placed from the corner in world units and swings on slot 1.
    GameObject* drifting = coins[6].Get();
    auto* fake = drifting->GetComponent<FakeLevelObject>();
    EXPECT_EQ(drifting->GetTransform().Parent(), m_Spawner->SpawnerTransform.Get());
    // The location is added to the corner without being multiplied by the spacing: 1.5 + 0.25 =
    // 1.75 and 0.2 + 1.2 = 1.4.
    EXPECT_NEAR(glm::length(drifting->GetTransform().Position() - Vector3(1.75f, 1.4f, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(fake->m_Amount, 3);
    EXPECT_EQ(fake->m_Slot, 1);
    EXPECT_EQ(fake->m_Offset, Vector3(0.5f, 0, 0));
    EXPECT_EQ(fake->m_Cycle, 2.0f);

    Gameflow::OnActionPhaseEnd.Raise(true);
    // The coins are destroyed at the end of a frame, so their Refs turn false only after this
    // step.
    Steps(1);
    EXPECT_TRUE(m_Spawner->SpawnedCoins().empty());
    EXPECT_FALSE(coins[0]);
    EXPECT_EQ(PlaySession::Current().CoinsLeft, 0);
}

TEST_F(PropSpawningTest, TheBossIsFoundByNameAndMissingTemplatesAreReported) {
    m_Spawner->m_Bosses = {Resources::FindTemplate("TestBoss")};
    // Written in capitals although the template is TestBoss, because the lookup must ignore case
    // as it does for props.
    m_Level.bossID = "TESTBOSS";
    m_Level.bossHP = 7;
    m_Level.bossSpawnPosition = {2.8f, 0.8f, 0};
    ASSERT_TRUE(m_Spawner->SpawnBoss());
    auto* boss = m_Spawner->Boss()->GetComponent<FakeLevelObject>();
    EXPECT_EQ(boss->m_Hp, 7.0f);
    EXPECT_EQ(boss->m_Start, Vector3(2.8f, 0.8f, 0));
    // Clears the boss along with the props. The step after it lets the destruction finish before
    // the pointer is read.
    m_Spawner->DestroyProps();
    Steps(1);
    EXPECT_EQ(m_Spawner->Boss(), nullptr);

    m_Level.bossID = "Nobody";
    EXPECT_FALSE(m_Spawner->SpawnBoss());
    // Asks for two hoops while the spawner has been given no hoop template, so the call must
    // return false and log an error.
    m_Level.casketballHoops.resize(2);
    EXPECT_FALSE(m_Spawner->SpawnHoops());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Warning, "no boss template named 'Nobody'"));
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "no hoop template"));
}

TEST_F(PropSpawningTest, EveryPropTemplateStandsAtRestOnTheTable) {
    // Fills the template registry, so it has to come before any template is instantiated by name.
    content::RegisterPropContent();
    const auto& breakable = content::BreakablePropNames();
    for (const std::string& name : content::PropTemplateNames()) {
        SCOPED_TRACE(name);
        // No position is given, so the prop stands at the origin, where the table top is at y 0.
        // That makes the height check below a check of its base.
        GameObject* prop = Resources::Instantiate(name);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->Layer(), m_ObjectsLayer);
        ASSERT_NE(Get<TapObject>(prop), nullptr);
        ASSERT_NE(Get<StatsAccumulator>(prop), nullptr);
        // 1.2 s is time enough for a badly shaped collider to show itself by sliding, tipping over
        // or sinking.
        Steps(60);
        EXPECT_LT(glm::length(Body(prop).Velocity()), 0.05f);
        EXPECT_LT(std::abs(TapObject::TiltAngle(prop->GetTransform().Up())), 2.0f) << "upright";
        EXPECT_NEAR(prop->GetTransform().Position().y, 0.0f, 0.01f) << "its base on the table top";
        EXPECT_GT(ObjectDetector::Count(), 0);

        Transform* pieces = prop->GetTransform().Find("Pieces");
        const bool breaks = std::find(breakable.begin(), breakable.end(), name) != breakable.end();
        // Checked in both directions: a breakable prop must have its pieces, and a prop not listed
        // as breakable must not have any.
        ASSERT_EQ(pieces != nullptr, breaks);
        if (pieces) {
            // The pieces stay inactive while the prop is whole, otherwise their bodies would
            // collide with it and with the table.
            EXPECT_FALSE(pieces->GetGameObject().ActiveSelf());
            // The argument includes inactive objects. Without it the hidden pieces would not be
            // found and the count would be zero.
            const auto bodies = pieces->GetGameObject().GetComponentsInChildren<Rigidbody>(true);
            EXPECT_GE(bodies.size(), 2u);
            for (const Rigidbody* piece : bodies)
                EXPECT_NE(piece->GetComponent<Collider>(), nullptr);
        }
        Destroy(prop);
        Steps(1);
    }
}

TEST_F(PropSpawningTest, RoomsHaveTaggedSurfacesAndOnlyTheCurrentOneShows) {
    content::RegisterPropContent();
    GameObject* go = GameObject::Create("Environments");
    auto* environments = go->AddComponent<EnvironmentSpawner>();
    content::AddRooms(*environments, &go->GetTransform());
    ASSERT_EQ(environments->m_Environments.size(), content::RoomKeys().size());

    environments->ShowRoom("Study");
    for (const auto& entry : environments->m_Environments) {
        SCOPED_TRACE(entry.key);
        // The room and its props are separate objects, so both have to be switched together for
        // each entry.
        EXPECT_EQ(entry.environment->ActiveSelf(), entry.key == "Study");
        EXPECT_EQ(entry.props->ActiveSelf(), entry.key == "Study");
        std::vector<std::string> tags;
        // Inactive children are included here too, so the hidden rooms have their surfaces checked
        // along with the visible one.
        for (const Collider* c : entry.environment->GetComponentsInChildren<Collider>(true))
            tags.push_back(c->GetGameObject().Tag());
        // Each room needs at least one collider for each of these three tags. Further tags and
        // repeated ones are allowed.
        for (const char* tag : {PropLayers::kGround, PropLayers::kWall, PropLayers::kCeiling})
            EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
    }
}

} // namespace
} // namespace pz::test
