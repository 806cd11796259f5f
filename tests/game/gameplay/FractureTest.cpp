/*
 * Checks how a breakable prop breaks: from a hard landing, by a direct call to FractureProp, along
 * joints, and on the last-star and success events. Each hand-built prop holds an intact model
 * beside an inactive group of pieces, and a break swaps one for the other. The results are read
 * from collider and renderer state, piece velocities, objective progress, the haptic history and
 * the pool's active sources. Progress and haptics are shared by all props of a test, so a test
 * that breaks several either resets them or expects a running total. Steps advances the simulation
 * in steps of 0.02 s, which the timing checks count on.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/props/PropContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/physics/ConvexHullCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Haptics.h"
#include "game/flow/Gameflow.h"
#include "game/gameplay/Fracture.h"
#include "game/gameplay/PickupStar.h"
#include "game/meta/Pool.h"
#include "game/player/PlaySession.h"
#include "tests/game/gameplay/PropFixture.h"

namespace pz::test {
namespace {

using Pattern = Haptics::Pattern;

// Counts what enters its trigger.
class TriggerCounter : public Component {
public:
    // Running total that is never reset, so a test notes the value before an action and compares
    // it afterwards.
    int m_Entered = 0;
    void OnTriggerEnter(Collider&) override { ++m_Entered; }
};

// Breakable box props with two pieces each, a player whose "BreakObjects" objective counts, and a
// pool of sound sources so a played break sound can be seen.
class FractureTest : public PropFixture {
protected:
    void SetUp() override {
        PropFixture::SetUp();
        Haptics::ClearHistory();
        auto player = std::make_unique<PlayerData>();
        // Progress() reads Values[0] of this entry, so it needs the one starting value given here.
        player->Objectives.Add("BreakObjects", PlayerObjective{"BreakObjects", 0, {0.0f}, 0, 0});
        PlayerData::SetInstance(std::move(player));
        m_Source = std::make_unique<Template>("FractureTestSource",
                                              [](GameObject& root) { root.AddComponent<AudioSource>(); });
        {
            ConstructionScope scope;
            GameObject::Create("Pools")->AddComponent<Pool>()->m_Pool = {{"AudioSource", m_Source.get(), 8}};
        }
        // Lies between the two checks of the flying-key test: still whole at 0.30 s, broken by
        // 0.40 s.
        PlaySession::Current().KeyWinDelay = 0.35f;
    }
    void TearDown() override {
        // The base teardown runs while the player data is still installed; the instance is cleared
        // only afterwards.
        PropFixture::TearDown();
        PlayerData::SetInstance(nullptr);
        Haptics::ClearHistory();
    }

    // Builds the prop the way Fracture is used here: a visible "Model" child, and a "Pieces" group
    // that is filled first and then switched off until the break. The returned pointer belongs to
    // the prop's GameObject, so it must not be used after that object is destroyed.
    Fracture* Breakable(const std::string& name, const Vector3& base, Transform* parent = nullptr) {
        GameObject* prop = Prop(name, base);
        if (parent)
            prop->GetTransform().SetParent(parent, true);
        GameObject* model = GameObject::Create("Model", &prop->GetTransform());
        model->AddComponent<MeshRenderer>();
        GameObject* group = GameObject::Create("Pieces", &prop->GetTransform());
        // The pieces are 0.09 wide with centres at -0.05 and 0.05, so they span -0.095 to -0.005
        // and 0.005 to 0.095. The 0.01 gap keeps them from overlapping and pushing each other
        // apart when they are switched on.
        for (float x : {-0.05f, 0.05f}) {
            GameObject* piece = GameObject::Create("Piece", &group->GetTransform());
            piece->SetLayer(PropLayers::Pieces());
            piece->GetTransform().SetLocalPosition({x, 0.1f, 0});
            piece->AddComponent<Rigidbody>()->SetMass(0.1f);
            piece->AddComponent<BoxCollider>()->SetSize({0.09f, 0.18f, 0.18f});
            GameObject::Create("Shard", &piece->GetTransform())->AddComponent<MeshRenderer>();
        }
        group->SetActive(false);
        auto* fracture = prop->AddComponent<Fracture>();
        fracture->FractureRoot = group;
        fracture->m_FractureSFX.m_AudioClips = {
            std::make_shared<AudioClip>("break", 1000, std::vector<float>(100, 0.0f))};
        return fracture;
    }

    static std::vector<Rigidbody*> Pieces(const Fracture& f) {
        return f.FractureRoot->GetComponentsInChildren<Rigidbody>(true);
    }
    // Dereferences the objective unchecked, so it relies on the entry added in SetUp.
    float Progress() const { return PlayerData::Instance()->Objectives.Find("BreakObjects")->Values[0]; }
    // Counts sources taken from the pool and not yet returned, so a second break sound would raise
    // it even while the first still plays.
    size_t SoundsPlaying() const { return Pool::Instance()->Find("AudioSource")->active.size(); }

    // The pool entry holds only a raw pointer to this template. As a fixture member it outlives
    // TearDown, and so the use of the pool in the test.
    std::unique_ptr<Template> m_Source;
};

TEST_F(FractureTest, ALandingBreaksThePropOnlyAfterAFallFromTheSummitPastTheThreshold) {
    // A floor the flight recorder does not know, so only the landing check can break the prop.
    Surface("Floor", "Untagged", {0, -0.95f, 0}, {6, 0.1f, 6});
    struct Case {
        float drop;
        bool breaks;
        std::vector<Pattern> haptics;
    };
    // The pair brackets the threshold: a fall of 0.4 must stay below it and one of 0.6 must pass
    // it. Each case expects exactly one vibration, light for a landing and medium for a break.
    const Case cases[] = {{0.4f, false, {Pattern::LightImpact}}, {0.6f, true, {Pattern::MediumImpact}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drop " + std::to_string(c.drop));
        Haptics::ClearHistory();
        // The floor is 0.1 thick around -0.95, so its top is at -0.9 and drop is the height of the
        // base above it: 0.4 starts at -0.5, 0.6 at -0.3.
        Fracture* fracture = Breakable("Faller", {0, -0.9f + c.drop, 0});
        Rigidbody& body = Body(&fracture->GetGameObject());
        // Held still a moment: the summit of its flight is where it is let go.
        body.SetKinematic(true);
        Steps(3);
        body.SetKinematic(false);
        // 90 steps are 1.8 s, far longer than the fall, so a prop that vibrated again while
        // resting on the floor would show up in the history.
        Steps(90);
        EXPECT_EQ(fracture->IsFractured(), c.breaks);
        EXPECT_EQ(Haptics::History(), c.haptics) << "one vibration, however long it lies there";
        EXPECT_EQ(Progress(), c.breaks ? 1.0f : 0.0f);
        // The old prop has to be gone before the next one falls at the same spot, and the step
        // lets the removal take effect. Progress is set back because each case expects it to start
        // from 0.
        Destroy(&fracture->GetGameObject());
        Steps(1);
        PlayerData::Instance()->Objectives.Find("BreakObjects")->Values[0] = 0;
    }
}

TEST_F(FractureTest, BreakingSwapsThePropForItsBurstingPiecesOnceOnly) {
    Fracture* fracture = Breakable("Mug", {0, 1, 0});
    // With no random push the pieces carry only the velocity inherited from the prop, so it can be
    // compared exactly.
    fracture->RandomForceRange3 = {0, 0, 0};
    GameObject& prop = fracture->GetGameObject();
    Steps(1);
    // No step runs between this and the break, so gravity cannot alter the value: {2, 4, 0} must
    // give each piece {1, 2, 0}.
    Body(&prop).SetVelocity({2, 4, 0});

    ASSERT_TRUE(fracture->FractureProp());
    EXPECT_TRUE(fracture->IsFractured());
    EXPECT_EQ(Progress(), 1.0f);
    EXPECT_EQ(SoundsPlaying(), 1u);
    EXPECT_EQ(Haptics::History(), (std::vector<Pattern>{Pattern::MediumImpact}));
    EXPECT_TRUE(Body(&prop).IsKinematic()) << "out of the in-flight count";
    EXPECT_FALSE(prop.GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(prop.GetTransform().Find("Model")->GetGameObject().GetComponent<MeshRenderer>()->Enabled());
    EXPECT_TRUE(fracture->FractureRoot->ActiveSelf());
    for (Rigidbody* piece : Pieces(*fracture)) {
        EXPECT_EQ(piece->Velocity(), Vector3(1, 2, 0)) << "half the prop's velocity";
        EXPECT_TRUE(piece->GetComponentInChildren<MeshRenderer>()->Enabled()) << "pieces show";
    }

    // A repeated call must report false and leave every side effect as it was.
    EXPECT_FALSE(fracture->FractureProp());
    EXPECT_EQ(Progress(), 1.0f) << "no second objective progress";
    EXPECT_EQ(SoundsPlaying(), 1u) << "no second sound";
    EXPECT_EQ(Haptics::History().size(), 1u);

    // The push: mass-dependent, over one physics step, up more than down.
    Fracture* pushed = Breakable("Pushed", {3, 1, 0});
    pushed->RandomForceRange3 = {10, 10, 0};
    // A kinematic prop stays at rest and has no velocity to hand on, so sideways motion of the
    // pieces comes from the push.
    Body(&pushed->GetGameObject()).SetKinematic(true);
    Steps(1);
    pushed->FractureProp();
    Steps(1);
    for (Rigidbody* piece : Pieces(*pushed)) {
        const Vector3 v = piece->Velocity();
        // Largest sideways speed from the push: force 10 on mass 0.1 gives an acceleration of 100,
        // and one step of 0.02 s makes that 2. The last term allows for rounding.
        EXPECT_LE(std::abs(v.x), 10 / 0.1f * 0.02f + 1e-3f);
        // The z range of the force is 0, so nothing may push the pieces that way.
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
        EXPECT_GT(v.x * v.x + v.y * v.y, 0.0f);
    }
}

TEST_F(FractureTest, BreaksChainThroughJointsAndCompoundProps) {
    // A joint to a body that cannot break comes first; the break still reaches the next one.
    Fracture* a = Breakable("A", {0, 1, 0});
    Fracture* b = Breakable("B", {0.5f, 1, 0});
    GameObject* plain = Prop("Plain", {-0.5f, 1, 0});
    a->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(&Body(plain));
    a->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(&Body(&b->GetGameObject()));
    // B is joined back to A: the chain must stop at the broken one.
    b->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(&Body(&a->GetGameObject()));
    Steps(1);
    EXPECT_TRUE(a->FractureProp());
    EXPECT_TRUE(b->IsFractured());
    // A and B each count once. If the joint back to A broke it again, the total would go past 2.
    EXPECT_EQ(Progress(), 2.0f);

    // In a compound prop the part joined to the broken one breaks with it; the one that is not
    // joined stays whole.
    Transform* compound = &GameObject::Create("Compound")->GetTransform();
    Fracture* handle = Breakable("Handle", {2, 1, 0}, compound);
    Fracture* cup = Breakable("Cup", {2.3f, 1, 0}, compound);
    Fracture* saucer = Breakable("Saucer", {2.6f, 1, 0}, compound);
    // The joint sits on the cup, while the break starts at the handle, which has no joint of its
    // own. The chain must therefore also follow joints that point at the broken body.
    cup->GetGameObject().AddComponent<FixedJoint>()->SetConnectedBody(&Body(&handle->GetGameObject()));
    Steps(1);
    EXPECT_TRUE(handle->FractureProp());
    EXPECT_TRUE(cup->IsFractured());
    EXPECT_FALSE(saucer->IsFractured());
}

TEST_F(FractureTest, DelayedColliderDisableKeepsTheIntactCollidersForTheFrameOfTheBreak) {
    for (const bool delayed : {false, true}) {
        SCOPED_TRACE(delayed ? "delayed" : "at once");
        // The second prop stands 2 units away, clear of the remains of the first.
        Fracture* fracture = Breakable("Prop", {delayed ? 2.0f : 0.0f, 1, 0});
        fracture->DelayedColliderDisable = delayed;
        Steps(1);
        Collider* collider = fracture->GetGameObject().GetComponent<Collider>();
        fracture->FractureProp();
        // Read before any step runs: the collider is still on only in the delayed case. One step
        // later it must be off in both.
        EXPECT_EQ(collider->Enabled(), delayed);
        Steps(1);
        EXPECT_FALSE(collider->Enabled());
    }
}

TEST_F(FractureTest, TheLastStarBreaksEveryPropAtOnceOrAfterTheFlyingKeysDelay) {
    for (const bool keyFlying : {false, true}) {
        SCOPED_TRACE(keyFlying ? "key flying" : "no key");
        Fracture* fracture = Breakable("Prop", {keyFlying ? 2.0f : 0.0f, 0.5f, 0});
        // Kept from falling, so no landing can break it and the event is the only cause.
        Body(&fracture->GetGameObject()).SetKinematic(true);
        Steps(1);
        // Has to be set before the event is raised, since it decides whether the break comes at
        // once or after KeyWinDelay.
        PlaySession::Current().KeyWaiting = keyFlying;
        PickupStar::OnLastStarPickedUp.Raise();
        EXPECT_EQ(fracture->IsFractured(), !keyFlying);
        Steps(15); // 0.30 s
        EXPECT_EQ(fracture->IsFractured(), !keyFlying);
        Steps(5); // 0.40 s
        EXPECT_TRUE(fracture->IsFractured());
    }
    // One break per pass. The first prop is still there when the event is raised again, and a
    // second break of it would make this 3.
    EXPECT_EQ(Progress(), 2.0f);

    Fracture* late = Breakable("Late", {4, 0.5f, 0});
    Steps(1);
    // Success breaks the prop with no step in between, although the last pass left KeyWaiting set
    // to true.
    Gameflow::OnActionPhaseSuccess.Raise();
    EXPECT_TRUE(late->IsFractured());
    Gameflow::OnActionPhaseSuccess.Raise();
    EXPECT_EQ(Progress(), 3.0f) << "a broken prop does not break again";
}

TEST_F(FractureTest, PiecesNeitherCountAsFlyingNorCollectPickupsAndThenGo) {
    Table();
    Detector();
    // A pickup's trigger around the prop, on the pickups' layer.
    GameObject* star = Surface("Star", "Untagged", {0, 0.1f, 0}, {1, 1, 1});
    star->SetLayer(Physics::IgnoreRaycastLayer);
    star->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* counter = star->AddComponent<TriggerCounter>();
    Fracture* fracture = Breakable("Prop", {0, 0, 0});
    fracture->RandomForceRange3 = {20, 20, 5};
    // 0.4 s for the prop to come to rest on the table and for its entry into the trigger to be
    // counted before the break.
    Steps(20);
    const int entered = counter->m_Entered;
    ASSERT_EQ(entered, 1) << "the intact prop is inside";

    fracture->FractureProp();
    // Checked after each step, because a piece that counted as flying only briefly would be missed
    // by a single check at the end.
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        ASSERT_FALSE(ObjectDetector::InFlight()) << "frame " << i;
    }
    EXPECT_EQ(counter->m_Entered, entered) << "no piece enters the pickup";

    // The cast drops any fraction of a step, which the 60 steps already run since the break more
    // than make up for.
    Steps(static_cast<int>((fracture->PieceLifetime + fracture->PieceFadeTime) / 0.02f));
    EXPECT_FALSE(fracture->FractureRoot->ActiveSelf()) << "the pieces have gone";
}

TEST_F(FractureTest, EveryBreakableTemplateBreaksIntoPiecesOfItsOwnParts) {
    content::RegisterPropContent();
    for (const std::string& name : content::BreakablePropNames()) {
        SCOPED_TRACE(name);
        GameObject* prop = Resources::Instantiate(name);
        ASSERT_NE(prop, nullptr);
        auto* fracture = prop->GetComponent<Fracture>();
        ASSERT_NE(fracture, nullptr);
        // Gathered before the break and compared by pointer later, so a shard must share a
        // material object with the prop; an equal copy would not pass.
        std::vector<Material*> colours;
        for (const MeshRenderer* r : prop->GetComponentsInChildren<MeshRenderer>())
            colours.push_back(r->SharedMaterial().get());
        Steps(1);
        ASSERT_TRUE(fracture->FractureProp());

        const auto pieces = Pieces(*fracture);
        EXPECT_GE(pieces.size(), 4u);
        for (const Rigidbody* piece : pieces) {
            EXPECT_EQ(piece->GetGameObject().Layer(), PropLayers::Pieces());
            const auto* hull = piece->GetComponent<ConvexHullCollider>();
            ASSERT_NE(hull, nullptr);
            // Four points are the fewest that can enclose a volume.
            EXPECT_GE(hull->Points().size(), 4u);
            const auto shards = piece->GetGameObject().GetComponentsInChildren<MeshRenderer>();
            ASSERT_FALSE(shards.empty());
            for (const MeshRenderer* shard : shards) {
                EXPECT_TRUE(shard->Enabled());
                EXPECT_NE(std::find(colours.begin(), colours.end(), shard->SharedMaterial().get()),
                          colours.end())
                    << "a piece wears the colours of the prop's parts";
                EXPECT_GT(shard->GetMesh()->TriangleCount(), 4u) << "cut from the model, not a box";
            }
        }
        // The search also returns the shards, which must stay visible, so renderers under
        // FractureRoot are left out.
        for (const MeshRenderer* r : prop->GetComponentsInChildren<MeshRenderer>())
            if (!r->GetTransform().IsChildOf(fracture->FractureRoot->GetTransform()))
                EXPECT_FALSE(r->Enabled());
        Destroy(prop);
        Steps(1);
    }
}

} // namespace
} // namespace pz::test
