/*
 * Plays TableClothController through whole levels: a reset event makes it choose the active table,
 * move it, show the cloth or the walls and lay out props, and pulls through ApplyForce then jerk
 * and scroll the cloth. The setup happens a frame after the event, so tests go through Reset,
 * which raises it and steps once. From then on the controller watches two things per frame: the
 * last prop, to decide when the next one is due, and the session's Fractured count, to decide the
 * win. Level, session, haptics history and flow are shared state that SetUp and TearDown put back
 * around the tests.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Haptics.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/PawBody.h"
#include "game/gameplay/PropRespawner.h"
#include "game/gameplay/TableClothController.h"
#include "game/gameplay/TargetBody.h"
#include "game/player/PlaySession.h"
#include "tests/game/gameplay/PropFixture.h"

namespace pz::test {
namespace {

// Marks an instance of the paw's hit effect, so a test can count them.
class PuffMarker : public Component {};

constexpr float kTableOffset = 1.0f;
// The entries ascend. The last one is also where later props appear, and the one before it is the
// threshold: a prop must get below 0.9 before the next is placed at 1.4.
const std::vector<float> kOffsets{0.4f, 0.9f, 1.4f};

// A table-cloth controller over three table variants, each with a cloth renderer holding a
// kinematic cloth body (top at y = 0, spanning x -1.2..1.2 before the table moves), two walls, a
// prop spawner whose level loops one box prop, and a level in play.
class TableClothControllerTest : public PropFixture {
protected:
    void SetUp() override {
        PropFixture::SetUp();
        Gameflow::ResetForTests();
        Haptics::ClearHistory();
        // SetUp runs for each test, but the initializer of a static local runs once per process,
        // so the templates are registered a single time.
        static const bool registered = [] {
            Resources::RegisterTemplate("ClothTestProp", [](GameObject& root) {
                root.SetLayer(PropLayers::Objects());
                auto* box = root.AddComponent<BoxCollider>();
                box->SetSize({0.2f, 0.2f, 0.2f});
                box->SetCenter({0, 0.1f, 0});
                root.AddComponent<Rigidbody>()->SetMass(0.5f);
                root.AddComponent<StatsAccumulator>();
            });
            Resources::RegisterTemplate("TestPuff",
                                        [](GameObject& root) { root.AddComponent<PuffMarker>(); });
            return true;
        }();
        (void)registered;
        // With one prop and looping on, the spawner does not run out, however many props a test
        // makes it place.
        m_Level.props = {"ClothTestProp"};
        m_Level.loopProps = true;
        m_Level.TableClothTarget = 3;

        GameObject* spawnerObject = GameObject::Create("PropSpawner");
        m_Spawner = spawnerObject->AddComponent<PropRespawner>();
        m_Spawner->SpawnerTransform = &spawnerObject->GetTransform();
        m_Spawner->Objects = {Resources::FindTemplate("ClothTestProp")};

        m_Controller = GameObject::Create("TableCloth")->AddComponent<TableClothController>();
        for (size_t i = 0; i < 3; ++i) {
            GameObject* table = GameObject::Create("Table" + std::to_string(i));
            GameObject* cloth = GameObject::Create("Cloth", &table->GetTransform());
            // A material per cloth keeps the scrolling of one cloth from showing on the others.
            cloth->AddComponent<MeshRenderer>(Mesh::Box(), std::make_shared<Material>("Cloth"));
            GameObject* body = GameObject::Create("ClothBody", &cloth->GetTransform());
            // A box 0.1 high, centred 0.05 below its parent, has its top face at 0.
            body->GetTransform().SetLocalPosition({0, -0.05f, 0});
            body->AddComponent<BoxCollider>()->SetSize({2.4f, 0.1f, 1.6f});
            body->AddComponent<Rigidbody>()->SetKinematic(true);
            // The cloths start hidden and only table 0 is shown, so a visible cloth later on is
            // the controller's doing.
            cloth->SetActive(false);
            table->SetActive(i == 0);
            m_Controller->m_Tables[i] = table;
            m_Controller->m_TableClothes[i] = cloth->GetComponent<MeshRenderer>();
        }
        for (const char* name : {"WallA", "WallB"})
            m_Controller->m_Walls.emplace_back(GameObject::Create(name));
        m_Controller->m_TableOffset = kTableOffset;
        m_Controller->m_PropOffsets = kOffsets;
        m_Subscriptions += TableClothController::OnStartGameplay.Subscribe(
            [this](bool cloth) { m_StartGameplay.push_back(cloth); });
        m_Subscriptions += Gameflow::OnActionPhaseSuccess.Subscribe([this] { ++m_Successes; });
        Steps(1);
    }
    void TearDown() override {
        // The handlers capture this, so they are dropped before the fixture is taken down. The
        // flow and the haptics history outlive a test and are reset so that the next one does not
        // inherit them.
        m_Subscriptions.Clear();
        PropFixture::TearDown();
        Gameflow::ResetForTests();
        Haptics::ClearHistory();
    }

    // An action-phase reset; the controller sets the table up at the end of the next frame.
    void Reset() {
        Gameflow::OnActionPhaseReset.Raise();
        Steps(1);
    }
    MeshRenderer* Cloth(size_t i) const { return m_Controller->m_TableClothes[i].Get(); }
    Rigidbody* ClothBody(size_t i) const {
        return Cloth(i)->GetGameObject().GetComponentInChildren<Rigidbody>(true);
    }
    // Reads cloth 0 only, so the value means something just while table 0 is the one in use.
    float Scroll() const { return Cloth(0)->SharedMaterial()->GetTextureOffset(Material::kMainTexture).y; }
    std::vector<GameObject*> Props() const {
        std::vector<GameObject*> out;
        // The spawner keeps its entries for destroyed props as empty references. Leaving them out
        // makes the size of this list the number of live props, while the spawner's own list gives
        // the number spawned in all.
        for (const Ref<GameObject>& prop : m_Spawner->Props())
            if (prop)
                out.push_back(prop.Get());
        return out;
    }
    int Vibrations() const {
        int n = 0;
        // The comparison adds 1 for a light impact and 0 for other patterns, counted since the
        // history was last cleared.
        for (Haptics::Pattern p : Haptics::History())
            n += p == Haptics::Pattern::LightImpact;
        return n;
    }
    static int Puffs() { return static_cast<int>(GameObject::FindObjectsOfType<PuffMarker>().size()); }

    // A cat whose probe spawns "TestPuff" as its hit effect.
    CatAgent* MakeCat(float x) {
        // The scope stays open until the return, so PawBody and TargetBody, which are assigned
        // after the CatAgent is added, are still set within it.
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Cat");
        root->GetTransform().SetPosition({x, 0, 0});
        GameObject* paw = GameObject::Create("Paw", &root->GetTransform());
        // The depth of 0.2 is what the effect must take over. The paw's x, -0.7 for a cat at -1,
        // is not where the effect belongs, so the two can be told apart.
        paw->GetTransform().SetLocalPosition({0.3f, 0.1f, 0.2f});
        GameObject* probe = GameObject::Create("Probe", &root->GetTransform());
        probe->GetTransform().SetLocalPosition({0.3f, 0.1f, 0.2f});
        probe->AddComponent<BoxCollider>()->SetSize(Vector3(0.1f));
        probe->AddComponent<Rigidbody>();
        auto* collider = probe->AddComponent<PhysicsCollider>();
        collider->m_HitParticle = Resources::FindTemplate("TestPuff");
        auto* cat = root->AddComponent<CatAgent>();
        cat->PawBody = paw->AddComponent<PawBody>();
        cat->TargetBody = probe->AddComponent<TargetBody>();
        return cat;
    }

    PropRespawner* m_Spawner = nullptr;
    TableClothController* m_Controller = nullptr;
    std::vector<bool> m_StartGameplay;
    int m_Successes = 0;
    Subscriptions m_Subscriptions;
};

TEST_F(TableClothControllerTest, APullJerksTheClothBodyAtMostMaxPhysicsAndScrollsByThePull) {
    Reset();
    Rigidbody* body = m_Controller->TableClothCollider();
    ASSERT_EQ(body, ClothBody(0));
    const Vector3 rest = m_Controller->TableClothColliderPosition();
    EXPECT_NEAR(rest.x, kTableOffset, 1e-5f) << "the body rests where the moved table put it";

    struct Case {
        float force, travel, scroll;
    };
    float scrolled = 0.0f;
    // The jerk grows with the pull up to a limit: 0.05 moves the body 0.008, 0.1 already moves it
    // 0.016 and 0.5 no further. The scroll has no such limit and adds up over the pulls: 0.05,
    // 0.55, 0.65.
    for (const Case& c : {Case{0.05f, 0.008f, 0.05f}, Case{0.5f, 0.016f, 0.5f}, Case{0.1f, 0.016f, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << "pull " << c.force);
        TableClothController::ApplyForce(c.force);
        // Only physics is stepped here, not a whole frame, because a frame would put the body back
        // before the jerk could be measured.
        m_World->PhysicsStep(0.02f);
        EXPECT_NEAR(body->Position().x, rest.x - c.travel, 1e-5f);
        scrolled += c.scroll;
        EXPECT_NEAR(Scroll(), scrolled, 1e-5f);
        Steps(1);
        EXPECT_NEAR(body->Position().x, rest.x, 1e-6f) << "the next frame puts the cloth back";
    }
}

TEST_F(TableClothControllerTest, PullsWithinTheHapticTimeoutGiveOneVibrationAndOneEffect) {
    m_Controller->m_ParticleOffsetFromCat = 1.5f;
    MakeCat(-1.0f);
    Steps(1);
    ASSERT_NE(CatAgent::Instance(), nullptr);
    Reset();
    // Without these frames the first pull could fall within the timeout counted from time 0 and
    // give no vibration.
    Steps(3); // real time well past 0
    Haptics::ClearHistory();

    TableClothController::ApplyForce(0.2f);
    Steps(3); // 0.05 s
    TableClothController::ApplyForce(0.2f);
    // The second pull comes 3 frames, or 0.05 s, after the first and is swallowed. The third comes
    // after 9 frames, 0.15 s, and counts again.
    EXPECT_EQ(Vibrations(), 1);
    ASSERT_EQ(Puffs(), 1);
    const Vector3 puff = GameObject::FindObjectOfType<PuffMarker>()->GetTransform().Position();
    // -1 + 1.5 = 0.5, measured from the cat itself and not from its paw.
    EXPECT_NEAR(puff.x, -1.0f + 1.5f, 1e-5f) << "beside the cat by the editor's offset";
    EXPECT_NEAR(puff.z, 0.2f, 1e-5f) << "at the paw's depth";

    Steps(6); // past 0.1 s since the first
    TableClothController::ApplyForce(0.2f);
    EXPECT_EQ(Vibrations(), 2);
    EXPECT_EQ(Puffs(), 2);
}

TEST_F(TableClothControllerTest, AClothLevelPlacesAPropPerOffsetThenOneAtATimePastTheThreshold) {
    // Two resets in a frame set the table up once.
    Gameflow::OnActionPhaseReset.Raise();
    Reset();
    std::vector<GameObject*> props = Props();
    // A second setup for the doubled event would have left six props instead of three.
    ASSERT_EQ(props.size(), kOffsets.size());
    for (size_t i = 0; i < props.size(); ++i) {
        EXPECT_NEAR(props[i]->GetTransform().Position().x, kOffsets[i], 1e-4f);
        EXPECT_NEAR(props[i]->GetTransform().Position().y, m_Spawner->m_ClothRespawnHeight, 1e-4f)
            << "set down on the cloth, not dropped from the respawn height";
        EXPECT_EQ(props[i]->GetComponent<BoxCollider>()->Material(),
                  m_Controller->m_TableClothPhysicsMaterial);
    }

    Steps(30);
    EXPECT_EQ(Props().size(), 3u) << "nothing new while the last prop stands at its offset";

    // The last one pulled to just past the entry before the last: one new prop, at the last.
    props.back()->GetComponent<Rigidbody>()->SetPosition({kOffsets[1] - 0.01f, 0.0f, 0});
    Steps(1);
    props = Props();
    ASSERT_EQ(props.size(), 4u);
    EXPECT_NEAR(props.back()->GetTransform().Position().x, kOffsets.back(), 1e-4f);
    EXPECT_NEAR(props.back()->GetTransform().Position().y, m_Spawner->m_ClothRespawnHeight, 1e-4f);
    EXPECT_NE(props.back()->GetComponent<BoxCollider>()->Material(),
              m_Controller->m_TableClothPhysicsMaterial)
        << "later props keep their own material";
    // The new prop is now the last one and stands at 1.4, above the threshold, so placing stops
    // again until it moves.
    Steps(10);
    EXPECT_EQ(Props().size(), 4u);
}

TEST_F(TableClothControllerTest, APropThatFellOffAnotherEdgeOrLeftTheRoomStillMakesWayForTheNext) {
    Reset();
    Steps(1);
    // Off the front edge short of the threshold: it has left the table all the same.
    GameObject* last = Props().back();
    // The prop still stands at 1.4, so its position alone would not call for a new one; the
    // airborne flag does.
    last->GetComponent<StatsAccumulator>()->SetAirborne(true);
    Steps(1);
    ASSERT_EQ(Props().size(), 4u);

    // Out of the room and removed: the cloth does not stay empty.
    Destroy(Props().back());
    Steps(2);
    // Three at the start, one for the prop that fell and one for the prop that was removed. The
    // removed one keeps its entry, so five were spawned and four are alive.
    EXPECT_EQ(m_Spawner->Props().size(), 5u) << "spawned in all";
    EXPECT_EQ(Props().size(), 4u) << "still there";
}

TEST_F(TableClothControllerTest, PropsOnTheClothRideItOffTowardsTheCatOnlyWhenPulled) {
    Reset();
    GameObject* first = Props().front();
    Steps(60); // dropped and settled on the cloth
    const float before = first->GetTransform().Position().x;
    Steps(30);
    EXPECT_NEAR(first->GetTransform().Position().x, before, 0.005f) << "an unpulled cloth holds its props";

    // Two quick pulls a step for a second: the props ride the cloth along -x.
    for (int i = 0; i < 50; ++i) {
        TableClothController::ApplyForce(0.2f);
        Steps(1);
    }
    EXPECT_LT(first->GetTransform().Position().x, before - 0.3f);
    // The cloth body itself has not wandered: it returns to its rest after each pull, and only the
    // props keep the distance.
    EXPECT_NEAR(m_Controller->TableClothCollider()->Position().x, kTableOffset, 1e-6f);
}

TEST_F(TableClothControllerTest, TheTargetOfBrokenPropsWinsOnce) {
    Reset();
    ASSERT_TRUE(m_Controller->Enabled());
    // The count is written directly in place of real breaks. The controller compares it with the
    // target of 3 in its frames, so 2 must not win yet.
    PlaySession::Current().Fractured = 2;
    Steps(2);
    EXPECT_EQ(m_Successes, 0);
    PlaySession::Current().Fractured = 3;
    Steps(2);
    EXPECT_EQ(m_Successes, 1);
    // Winning switches the controller off, which is why a further break to 4 raises no second
    // success.
    EXPECT_FALSE(m_Controller->Enabled());
    PlaySession::Current().Fractured = 4;
    Steps(2);
    EXPECT_EQ(m_Successes, 1);

    Reset();
    EXPECT_EQ(PlaySession::Current().Fractured, 0) << "every attempt counts from 0";
}

TEST_F(TableClothControllerTest, ALostAttemptIsNotWonByAPropLandingAfterwards) {
    Reset();
    Gameflow::OnActionPhaseFailure.Raise();
    // The count reaches the target, but the failure event has already ended the attempt, so the
    // frames that follow must not report a win.
    PlaySession::Current().Fractured = 3;
    Steps(2);
    EXPECT_EQ(m_Successes, 0);
}

TEST_F(TableClothControllerTest, AnOrdinaryLevelShowsTheWallsAndNoClothWithTheTableAtHome) {
    Reset();
    // The start event passes true for a cloth level and false for an ordinary one.
    EXPECT_EQ(m_StartGameplay, (std::vector<bool>{true}));
    EXPECT_TRUE(Cloth(0)->GetGameObject().ActiveSelf());
    for (const Ref<GameObject>& wall : m_Controller->m_Walls)
        EXPECT_FALSE(wall->ActiveSelf());
    EXPECT_NEAR(m_Controller->m_Tables[0]->GetTransform().Position().x, kTableOffset, 1e-6f);

    // A target of 0 makes the level an ordinary one. The second reset has to undo what the first
    // did: hide the cloth, bring back the walls and return the table from 1 to 0.
    m_Level.TableClothTarget = 0;
    Reset();
    EXPECT_EQ(m_StartGameplay, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Cloth(0)->GetGameObject().ActiveSelf());
    for (const Ref<GameObject>& wall : m_Controller->m_Walls)
        EXPECT_TRUE(wall->ActiveSelf());
    EXPECT_NEAR(m_Controller->m_Tables[0]->GetTransform().Position().x, 0.0f, 1e-6f);
    EXPECT_FALSE(m_Controller->Enabled());
    EXPECT_EQ(Props().size(), 3u) << "the table-cloth props are the level manager's to clear, not new ones";
}

TEST_F(TableClothControllerTest, TheLastActiveTableIsUsedAndItsOwnClothCarriesTheProps) {
    // Tables 0 and 2 are now both active, and the later one in the array is taken.
    m_Controller->m_Tables[2]->SetActive(true);
    Reset();
    EXPECT_EQ(m_Controller->Table(), m_Controller->m_Tables[2].Get());
    EXPECT_EQ(m_Controller->TableClothCollider(), ClothBody(2));

    // Another room shows another table: its cloth, not the hidden one, takes the pulls.
    m_Controller->m_Tables[0]->SetActive(false);
    m_Controller->m_Tables[2]->SetActive(false);
    m_Controller->m_Tables[1]->SetActive(true);
    // The choice is made anew at a reset, so table and cloth body change together and pulls do not
    // go to the body of a hidden table.
    Reset();
    EXPECT_EQ(m_Controller->Table(), m_Controller->m_Tables[1].Get());
    EXPECT_EQ(m_Controller->TableClothCollider(), ClothBody(1));
}

TEST_F(TableClothControllerTest, OnClothLevelsAnUnbreakablePropCountsOnceOnTheFloorAfterLeavingTheTable) {
    Surface("Floor", PropLayers::kGround, {10, -1.1f, 0}, {4, 0.2f, 4});
    struct Case {
        int target;
        bool airborne;
        int fractured;
    };
    // The first case lacks nothing: a cloth level and a prop that has left the table. The other
    // two take away one condition each, the flight and then the cloth level, and must count
    // nothing.
    for (const Case& c : {Case{3, true, 1}, Case{3, false, 0}, Case{0, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "target " << c.target << ", airborne " << c.airborne);
        m_Level.TableClothTarget = c.target;
        PlaySession::Current().Fractured = 0;
        // At x = 10 the prop is well clear of the tables and falls straight to the floor, whose
        // top is about 1 below.
        GameObject* prop = Prop("Dropped", {10, 0, 0});
        Steps(1);
        prop->GetComponent<StatsAccumulator>()->SetAirborne(c.airborne);
        Steps(60); // falls, lands, bounces
        // The prop may touch the floor several times within the second, but 1 is the most it can
        // add.
        EXPECT_EQ(PlaySession::Current().Fractured, c.fractured);
        Destroy(prop);
        Steps(1);
    }
}

} // namespace
} // namespace pz::test
