/*
 * Drives a cat through its public calls and checks three outputs: where the probe body ends up,
 * which animator parameters are set and what happens to the props. A pad vector goes into MovePaw,
 * is swept from the paw's rest point against the props, and the point reached sets the pose. The
 * cat must have walked in before its paw is used, which most paw cases shortcut by raising the
 * walk-in event. Level, flow and player state is static and is reset around each case. The last
 * cases load the real scene and check its layout and camera.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/gameplay/GameplayContent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/data/LevelSettings.h"
#include "game/flow/GameInstance.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/CatAgent.h"
#include "game/gameplay/HardFollow.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/PawBody.h"
#include "game/gameplay/PhysicsCollider.h"
#include "game/gameplay/PickupStar.h"
#include "game/gameplay/PropLayers.h"
#include "game/gameplay/TargetBody.h"
#include "game/meta/CatCustomization.h"
#include "game/player/PlayerData.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {

constexpr float kProbe = 0.1f; // edge of the paw's probe box
const Vector3 kSeat{-1.0f, 0.0f, 0.0f};
const Vector3 kRest{-0.7f, 0.1f, 0.0f}; // the paw's rest point: seat + (0.3, 0.1, 0)

// The parameters the cat drives, a walk-in that raises "CatWalkIn" and the reactions.
std::shared_ptr<const AnimatorController> CatController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Horizontal");
    c->AddFloat("Vertical");
    // Starts true so that the lose reaction can be seen to clear it.
    c->AddBool("ResetFail", true);
    for (const char* t : {"Win_A", "Win_C", "Fail_A", "Fail_B", "Fail_C"})
        c->AddTrigger(t);
    c->AddState("WalkIn", 0.5f).Events.push_back({"CatWalkIn", 1.0f});
    c->AddState("Idle", 1.0f, true);
    c->AddTransition("WalkIn", "Idle").HasExitTime = true;
    return c;
}

// A cat on a table top at y = 0 with a physics world, stepped one physics step per frame.
class CatAgentTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_World = std::make_unique<PhysicsWorld>();
        // The engine gets a plain pointer while the fixture keeps the ownership, so TearDown has
        // to take care of the order in which the two go.
        m_Engine->AddSystem(m_World.get());
        Gameflow::ResetForTests();
        GameInstance::ResetForTests();
        // The level is handed over by address, so a case can still change m_Level after its cat
        // has been built.
        GameInstance::SetCurrentLevel(&m_Level);
        PlayerData::SetInstance(nullptr);
        GameObject* table = GameObject::Create("Table");
        // Half of the 0.1 thickness below zero puts the top face exactly at y = 0.
        table->GetTransform().SetPosition({0, -0.05f, 0});
        table->AddComponent<BoxCollider>()->SetSize({4, 0.1f, 2});
    }
    // Undoes SetUp from the top: the world goes before the engine it was added to, and the level
    // pointer is dropped before m_Level dies with the fixture.
    void TearDown() override {
        m_World.reset();
        EngineFixture::TearDown();
        GameInstance::ResetForTests();
        Gameflow::ResetForTests();
        PlayerData::SetInstance(nullptr);
    }
    // At 0.02 seconds a frame, 50 frames make a second; the 0.5 second walk-in takes 25.
    void Steps(int n) { Step(n, 0.02); }

    // Built in one construction scope, as a template is, so the cat wakes up wired.
    CatAgent* MakeCat(bool withCustomization = false) {
        ConstructionScope scope;
        GameObject* root = GameObject::Create("Cat");
        root->GetTransform().SetPosition(kSeat);
        GameObject* paw = GameObject::Create("Paw", &root->GetTransform());
        paw->GetTransform().SetLocalPosition(kRest - kSeat);
        // Given no position of its own: the cat itself has to bring the probe to the paw's rest
        // point, which the first case checks.
        GameObject* probe = GameObject::Create("Probe", &root->GetTransform());
        probe->AddComponent<BoxCollider>()->SetSize(Vector3(kProbe));
        probe->AddComponent<Rigidbody>();
        probe->AddComponent<PhysicsCollider>();
        root->AddComponent<Animator>()->SetController(CatController());
        if (withCustomization)
            root->AddComponent<CatCustomization>();
        auto* cat = root->AddComponent<CatAgent>();
        // These links are set after AddComponent, so they depend on the construction scope still
        // being open; without it the cat would wake before it had a paw or a target.
        cat->PawBody = paw->AddComponent<PawBody>();
        cat->TargetBody = probe->AddComponent<TargetBody>();
        cat->PawReach = 1.0f;
        cat->FailTriggers = {"Fail_A", "Fail_B", "Fail_C"};
        // Follows the latest cat. ProbePosition therefore speaks for the cat made last and must
        // not be called once that cat is destroyed.
        m_Probe = probe;
        return cat;
    }
    // A cat that has walked in, ready to move its paw.
    CatAgent* ActiveCat() {
        CatAgent* cat = MakeCat();
        // The frame comes first so that the cat is up and listening. The event is then raised by
        // hand, because the real entrance stays frozen until loading is reported done.
        Steps(1);
        Animator::OnEvent.Raise("CatWalkIn", nullptr);
        return cat;
    }
    // Takes the prop's near face rather than its centre, so a gap can be added straight to the
    // probe's face. The box is 0.2 wide: minX = -0.35 puts the centre at x = -0.25, and y = 0.1
    // stands it on the table.
    GameObject* Prop(float minX, float mass = 1.0f) {
        GameObject* prop = GameObject::Create("Prop");
        prop->SetLayer(PropLayers::Objects());
        prop->GetTransform().SetPosition({minX + 0.1f, 0.1f, 0});
        prop->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f));
        prop->AddComponent<Rigidbody>()->SetMass(mass);
        return prop;
    }
    Vector3 ProbePosition() const { return m_Probe->GetTransform().Position(); }
    // One disabled collider is enough for false. A false result therefore does not mean that the
    // whole set is off.
    bool CollidersEnabled(CatAgent& cat) const {
        for (Collider* c : cat.GetGameObject().GetComponentsInChildren<Collider>(true))
            if (!c->Enabled())
                return false;
        return true;
    }
    static float Param(CatAgent& cat, const char* name) { return cat.GetAnimator()->GetFloat(name); }

    std::unique_ptr<PhysicsWorld> m_World;
    LevelSettings m_Level;
    GameObject* m_Probe = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST_F(CatAgentTest, ThePawReachesFreelyAndReturnsToRest) {
    CatAgent* cat = ActiveCat();
    ExpectNear(cat->CenterPosition(), kRest);
    ExpectNear(ProbePosition(), kRest);

    cat->MovePaw({1.0f, 0.5f, 0.0f});
    // With a reach of 1 the pad counts directly in world units: (1, 0.5) lands at (0.3, 0.6, 0).
    // The pad is longer than 1 and is still followed in full, so the reach scales the axes and
    // does not cap the distance.
    ExpectNear(ProbePosition(), kRest + Vector3(1.0f, 0.5f, 0.0f));
    EXPECT_NEAR(Param(*cat, "Horizontal"), 1.0f, 1e-5f);
    EXPECT_NEAR(Param(*cat, "Vertical"), 0.5f, 1e-5f);

    // A zero pad sweeps back; with nothing in the way it arrives at the rest point.
    Steps(1);
    cat->MovePaw({0.0f, 0.0f, 0.0f});
    ExpectNear(ProbePosition(), kRest);
    EXPECT_NEAR(Param(*cat, "Horizontal"), 0.0f, 1e-5f);
    EXPECT_NEAR(Param(*cat, "Vertical"), 0.0f, 1e-5f);
}

TEST_F(CatAgentTest, ThePawStopsJustShortOfAPropAndShovesIt) {
    struct Case {
        const char* name;
        float gap; // between the probe's face at rest and the prop
    };
    for (const Case& c : {Case{"ahead", 0.3f}, Case{"touching at rest", 0.0f}}) {
        SCOPED_TRACE(c.name);
        CatAgent* cat = ActiveCat();
        // The probe is centred on the rest point, so its leading face is half an edge ahead: -0.7
        // + 0.05 = -0.65.
        const float face = kRest.x + kProbe * 0.5f;
        GameObject* prop = Prop(face + c.gap);
        Steps(1);

        cat->MovePaw({1.0f, 0.0f, 0.0f});
        // The sweep keeps 0.001 clear of the prop. A gap of 0.3 ends at -0.401, and a gap of 0
        // ends at -0.701, a hair behind the rest point, which makes Horizontal slightly negative.
        const float expected = kRest.x + c.gap - 0.001f;
        EXPECT_NEAR(ProbePosition().x, expected, 1e-4f);
        // The pose follows the reached point, not the wanted one.
        EXPECT_NEAR(Param(*cat, "Horizontal"), expected - kRest.x, 1e-4f);

        // Read after MovePaw and before the next physics step, so the distance measured below
        // comes from the shove carried out by the simulation.
        const float before = prop->GetTransform().Position().x;
        Steps(1);
        EXPECT_GT(prop->GetComponent<Rigidbody>()->Velocity().x, 0.5f);
        Steps(5);
        EXPECT_GT(prop->GetTransform().Position().x, before + 0.02f);
        // The second round uses the same spot, so the prop and the cat must be gone, with a frame
        // to complete it, or the new sweep would meet the old prop.
        Destroy(prop);
        Destroy(&cat->GetGameObject());
        Steps(1);
    }
}

TEST_F(CatAgentTest, WalksInOnceLoadingIsDoneAndOnlyThenTakesItsColliders) {
    int walkIns = 0;
    Subscription counting = Animator::OnEvent.Subscribe(
        [&](const std::string& key, Animator*) { walkIns += key == "CatWalkIn"; });
    CatAgent* cat = MakeCat();
    Steps(1);
    EXPECT_TRUE(cat->WalkingIn());
    EXPECT_EQ(cat->GetAnimator()->Speed(), 0.0f);
    EXPECT_FALSE(CollidersEnabled(*cat));
    cat->EnableColliders(true);
    EXPECT_FALSE(CollidersEnabled(*cat)) << "enabling is refused while walking in";

    // That is 1.2 seconds, more than twice the length of the entrance, so an animator that was not
    // frozen would have raised its event by now.
    Steps(60); // frozen in the entrance pose while the loading screen is up
    EXPECT_EQ(walkIns, 0);
    EXPECT_TRUE(cat->GetAnimator()->IsInState("WalkIn"));

    Gameflow::OnLoadingDone();
    // 0.6 seconds covers the 0.5 second entrance: its event ends the walk-in and gives the
    // colliders back, and the exit time leads on to Idle.
    Steps(30);
    EXPECT_EQ(walkIns, 1);
    EXPECT_FALSE(cat->WalkingIn());
    EXPECT_TRUE(CollidersEnabled(*cat));
    EXPECT_TRUE(cat->GetAnimator()->IsInState("Idle"));
}

TEST_F(CatAgentTest, DisabledCatIgnoresThePawUntilReturnedToDefault) {
    struct Case {
        const char* name;
        void (*disable)(CatAgent&);
    };
    // Two ways into the same state: a direct call, and an event the cat listens to itself, which
    // is why the second entry ignores its argument.
    for (const Case& c : {Case{"Deactivate", [](CatAgent& cat) { cat.Deactivate(); }},
                          Case{"last star", [](CatAgent&) { PickupStar::OnLastStarPickedUp.Raise(); }}}) {
        SCOPED_TRACE(c.name);
        CatAgent* cat = ActiveCat();
        // The paw is sent out first, so disabling has to bring it back to rest and not merely
        // refuse the next move.
        cat->MovePaw({0.5f, 0.0f, 0.0f});
        c.disable(*cat);
        EXPECT_TRUE(cat->Disabled());
        EXPECT_FALSE(CollidersEnabled(*cat));
        ExpectNear(ProbePosition(), kRest);
        cat->MovePaw({0.5f, 0.0f, 0.0f});
        ExpectNear(ProbePosition(), kRest);

        // This alone lets the paw move again. The colliders are checked only after Activate.
        cat->ReturnToDefault();
        cat->MovePaw({0.5f, 0.0f, 0.0f});
        ExpectNear(ProbePosition(), kRest + Vector3(0.5f, 0, 0));
        cat->Activate();
        EXPECT_TRUE(CollidersEnabled(*cat));
        EXPECT_TRUE(cat->GetAnimator()->GetBool("ResetFail"));
        Destroy(&cat->GetGameObject());
        Steps(1);
    }
}

TEST_F(CatAgentTest, OnTableClothLevelsThePawPullsTheClothByItsDrop) {
    CatAgent* cat = ActiveCat();
    // Set once the cat is active: the cat must look at the level when it is used, not remember it
    // from its start.
    m_Level.TableClothTarget = 1;
    cat->EnableColliders(false);
    EXPECT_TRUE(CollidersEnabled(*cat)) << "table-cloth levels leave the colliders alone";

    std::vector<float> pulls;
    Subscription listening =
        CatAgent::OnTableClothPull.Subscribe([&](float amount) { pulls.push_back(amount); });
    struct Move {
        Vector3 pad;
        float pull; // 0: none
    };
    // A pull is the fall in height since the previous move. From 0.5 to 0.3 gives 0.2, and rising
    // to 0.45 gives none. The fall to 0.1 at x = 0.4 gives none either, yet it still moves the
    // reference: the last move pulls 0.1 - 0.0 = 0.1, not 0.45.
    for (const Move& m : {Move{{0.6f, 0.5f, 0}, 0}, Move{{0.6f, 0.3f, 0}, 0.2f}, Move{{0.6f, 0.45f, 0}, 0},
                          Move{{0.4f, 0.1f, 0}, 0}, Move{{0.7f, 0.0f, 0}, 0.1f}}) {
        SCOPED_TRACE(testing::Message() << "pad " << m.pad.x << ", " << m.pad.y);
        pulls.clear();
        cat->MovePaw(m.pad);
        if (m.pull == 0) {
            EXPECT_TRUE(pulls.empty());
        } else {
            ASSERT_EQ(pulls.size(), 1u);
            EXPECT_NEAR(pulls[0], m.pull, 1e-4f);
        }
        Steps(1);
    }

    // A prop in the paw's way rides the cloth untouched: the paw passes it instead of throwing it.
    cat->ReturnToDefault();
    Steps(1);
    const float face = kRest.x + kProbe * 0.5f;
    GameObject* prop = Prop(face + 0.1f);
    Steps(1);
    const Vector3 before = prop->GetTransform().Position();
    cat->MovePaw({1.0f, 0.0f, 0.0f});
    // The prop spans x from -0.55 to -0.35, and the paw still arrives at -0.7 + 1 = 0.3, beyond
    // its far side.
    EXPECT_NEAR(ProbePosition().x, kRest.x + cat->PawReach, 1e-4f);
    Steps(5);
    EXPECT_NEAR(prop->GetComponent<Rigidbody>()->Velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(prop->GetTransform().Position().x, before.x, 0.01f);
}

TEST_F(CatAgentTest, LoseReactionPicksEachFailTriggerEvenly) {
    CatAgent* cat = ActiveCat();
    // A fixed seed makes the 3000 draws the same in each run, so the tolerance below cannot fail
    // by chance.
    Random::InitState(11);
    Animator* animator = cat->GetAnimator();
    animator->SetSpeed(0.0f); // keep the triggers for reading
    std::map<std::string, int> fired;
    constexpr int kRuns = 3000;
    for (int i = 0; i < kRuns; ++i) {
        cat->PlayLoseAnimation();
        for (const std::string& t : cat->FailTriggers)
            if (animator->IsTriggerSet(t)) {
                // Cleared after being counted, or the next run would find it still set and count
                // it again.
                ++fired[t];
                animator->ResetTrigger(t);
            }
    }
    EXPECT_FALSE(animator->GetBool("ResetFail"));
    for (const std::string& t : cat->FailTriggers) {
        SCOPED_TRACE(t);
        // An even split is 1000 each, and 3000 / 20 allows 150 either way.
        EXPECT_NEAR(fired[t], kRuns / 3, kRuns / 20);
    }
}

TEST_F(CatAgentTest, WinDanceIsTheEquippedOneOrTheFirstWithoutCustomization) {
    struct Case {
        bool customization;
        const char* trigger;
    };
    // The player has dance 2 equipped in both cases. Without the customization component that
    // choice is not consulted and the first dance plays; with it, index 2 counted from zero is
    // Win_C.
    for (const Case& c : {Case{false, "Win_A"}, Case{true, "Win_C"}}) {
        SCOPED_TRACE(c.trigger);
        auto player = std::make_unique<PlayerData>();
        player->EquippedCustomization[static_cast<int>(PlayerData::Customization::Dance)] = 2;
        PlayerData::SetInstance(std::move(player));
        CatAgent* cat = MakeCat(c.customization);
        Steps(1);
        // Stopped so that the reaction has to set the speed back to 1. No frame follows before the
        // checks, so the trigger is still there to be read.
        cat->GetAnimator()->SetSpeed(0.0f);
        cat->MovePaw({0.5f, 0.5f, 0.0f});
        cat->PlayWinAnimation();
        EXPECT_TRUE(cat->GetAnimator()->IsTriggerSet(c.trigger));
        EXPECT_EQ(cat->GetAnimator()->Speed(), 1.0f);
        ExpectNear(ProbePosition(), kRest);
        Destroy(&cat->GetGameObject());
        Steps(1);
    }
}

TEST_F(CatAgentTest, HardFollowHoldsItsPoseEveryFrameOrOnlyAtReset) {
    for (bool restoreOnReset : {false, true}) {
        SCOPED_TRACE(restoreOnReset ? "on reset" : "every frame");
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Child", &parent->GetTransform());
        child->GetTransform().SetLocalPosition({0.5f, 0.2f, 0});
        child->GetTransform().SetEulerAngles({0, 90, 0});
        child->AddComponent<HardFollow>()->RestoreOnReset = restoreOnReset;
        // HardFollow takes the pose to hold from the child as it stands by the end of this frame,
        // so the pose must be set before it.
        Steps(1);

        parent->GetTransform().SetPosition({2, 0, 0});
        child->GetTransform().SetLocalPosition({-1, -1, -1});
        child->GetTransform().SetEulerAngles({30, 0, 0});
        Steps(1);
        // Kept as a bool because the modes expect opposite results: holding each frame has already
        // undone the move, while restoring on reset must have left the child at (-1, -1, -1).
        const bool snapped =
            glm::length(child->GetTransform().LocalPosition() - Vector3(0.5f, 0.2f, 0)) < 1e-5f;
        EXPECT_EQ(snapped, !restoreOnReset);

        // Restores the child in both modes at once, without a frame. The held pose is local: the
        // parent stays at x = 2, so the child's world x is 2.5, and the 90 degree yaw points its
        // forward along +x.
        Gameflow::OnActionPhaseReset.Raise();
        ExpectNear(child->GetTransform().LocalPosition(), {0.5f, 0.2f, 0});
        ExpectNear(child->GetTransform().Position(), {2.5f, 0.2f, 0});
        ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
        Destroy(parent);
        Steps(1);
    }
}

namespace {

// The real "Game" scene: its builder, the templates it uses and the camera's view of the table.
class GameSceneTest : public CatAgentTest {
protected:
    // The screen is sized before a scene is built, since the camera check measures against these
    // 540 by 960 pixels.
    void SetUp() override {
        CatAgentTest::SetUp();
        Screen::SetSize(540, 960);
        content::RegisterAll();
        content::RegisterGameScene();
    }
};

} // namespace

TEST_F(GameSceneTest, BuildsTheTableTheCatAndACameraThatSeesTheEdgeAndBeyond) {
    // Loaded beside the fixture's scene, whose own table stays. That table has no tag, so the
    // search below passes over it.
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    Steps(2);
    EXPECT_EQ(m_Log->Count(LogLevel::Error), 0)
        << (m_Log->Lines().empty() ? "" : m_Log->Lines().back().second);

    // The table top: surface at 0, spanning x -1.2..1.2 and z -0.8..0.8, tagged for the props.
    Bounds top{Vector3(0, -100, 0), Vector3(0)};
    for (Collider* c : GameObject::FindObjectsOfType<Collider>()) {
        if (!c->GetGameObject().CompareTag("Table"))
            continue;
        // The overhang rays ask the table's layer alone.
        EXPECT_EQ(c->GetGameObject().Layer(), PropLayers::Table()) << c->GetGameObject().Name();
        if (c->GetBounds().Max().y > top.Max().y)
            top = c->GetBounds();
    }
    EXPECT_NEAR(top.Max().y, 0.0f, 1e-4f);
    // The factor (1, 0, 1) blanks the height, so the footprint is compared while the thickness of
    // the top stays free.
    ExpectNear(top.Min() * Vector3(1, 0, 1), {-1.2f, 0, -0.8f});
    ExpectNear(top.Max() * Vector3(1, 0, 1), {1.2f, 0, 0.8f});

    CatAgent* cat = CatAgent::Instance();
    ASSERT_NE(cat, nullptr);
    EXPECT_NE(cat->GetGameObject().Name().find("Cat"), std::string::npos);
    ASSERT_NE(cat->TargetBody.Get(), nullptr);
    EXPECT_NE(cat->TargetBody->GetGameObject().Layer(), PropLayers::Objects())
        << "the sweep would meet the paw";
    EXPECT_LT(cat->CenterPosition().x, -0.3f) << "the paw rests well behind the props";
    EXPECT_GT(cat->CenterPosition().y, 0.0f);

    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The resting paw, the table's far edge and two points well past it, above and below the top,
    // where a falling prop travels. A positive z means in front of the camera; x and y are pixels.
    for (const Vector3& p :
         {cat->CenterPosition(), Vector3(1.2f, 0, 0), Vector3(3.5f, 1.5f, 0), Vector3(3.5f, -0.5f, 0)}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const Vector3 s = camera->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0.0f);
        EXPECT_GT(s.x, 0.0f);
        EXPECT_LT(s.x, 540.0f);
        EXPECT_GT(s.y, 0.0f);
        EXPECT_LT(s.y, 960.0f);
    }
}

// The start keeps the camera's own picture (the front end's title covers the top); the first drag
// eases the lens to the play's picture, which puts the action higher; the next reset takes it back.
TEST_F(GameSceneTest, TheFirstDragEasesTheLensToThePlaysPictureAndAResetTakesItBack) {
    // Replaces the base size before the load: the upward shift is expected of a screen this much
    // taller than 540 by 960.
    Screen::SetSize(540, 1260);
    SceneManager::LoadScene("Game", LoadSceneMode::Additive);
    Steps(2);
    // Puts the camera in the state a reset leaves, so the first comparison and the last one
    // describe the same picture.
    Gameflow::OnActionPhaseReset.Raise();
    Steps(2);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->LensShift(), Vector2(0.0f));

    LevelManager::OnActivateGame.Raise();
    Steps(1);
    // Sampled one frame after the start, 0.02 seconds in. A lens that jumped would already equal
    // the settled value and fail the comparison below.
    const float early = camera->LensShift().y;
    Steps(60); // well past the ease
    const float settled = camera->LensShift().y;
    EXPECT_GT(settled, 0.1f) << "a tall screen's action moves up, towards the HUD";
    EXPECT_LT(early, settled) << "the lens eases in, it does not jump";
    EXPECT_EQ(camera->LensShift().x, 0.0f);

    Gameflow::OnActionPhaseReset.Raise();
    Steps(2);
    // Compared exactly, not within a tolerance: two frames after the reset the shift must be fully
    // gone, with no slow return.
    EXPECT_EQ(camera->LensShift(), Vector2(0.0f));
}
