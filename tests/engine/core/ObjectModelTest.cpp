/*
 * Checks how objects, components, transforms and templates behave from creation to destruction,
 * plus a few rotation helpers. A component writes its lifecycle hooks into one shared list, and
 * the tests drive frames with Step and compare that list with the expected order. Destroy takes
 * effect only when a frame is stepped, so destroyed things are checked through Ref handles
 * afterwards, not raw pointers. The list outlives a single test and is therefore cleared in SetUp.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
// Shared by all Recorder instances, so the entries also show the order of hooks between different
// components.
std::vector<std::string> g_Calls;

class Recorder : public Component {
public:
    // Read when a hook runs, not when the component is added: a change affects only the hooks that
    // have not run yet.
    std::string id = "r";
    // Per-frame calls are counted here instead of going to g_Calls, so the list can be compared
    // exactly however many frames a test steps.
    int updates = 0, fixedUpdates = 0;

protected:
    void OnCreate() override { g_Calls.push_back(id + ":create"); }
    void OnEnable() override { g_Calls.push_back(id + ":enable"); }
    void OnFirstStart() override { g_Calls.push_back(id + ":start"); }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_Calls.push_back(id + ":disable"); }
    void OnDestroy() override { g_Calls.push_back(id + ":destroy"); }
};

class ObjectModelTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drops entries left by the previous test, including hooks that ran while its objects were
        // torn down.
        g_Calls.clear();
    }
};
} // namespace

TEST_F(ObjectModelTest, LifecycleRunsInOrderAroundTheFrame) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:create", "r:enable"}));
    // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over, hence two FixedUpdate calls
    // and one Update.
    Step(1, 0.05); // two physics steps of 0.02 s, then the frame
    EXPECT_EQ(g_Calls.back(), "r:start");
    EXPECT_EQ(r->fixedUpdates, 2);
    EXPECT_EQ(r->updates, 1);

    r->SetEnabled(false);
    go->SetActive(false); // already disabled: no second OnDisable
    Step();
    EXPECT_EQ(r->updates, 1);
    // Activating the object does not enable r, which was switched off by itself; only the next
    // line brings the second "r:enable". OnFirstStart is not repeated after it.
    go->SetActive(true);
    r->SetEnabled(true);
    Destroy(go);
    // Still five entries: Destroy has run no hook yet. They follow in the next Step, with
    // "r:destroy" as the last.
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:disable", "r:enable"}));
    Step();
    EXPECT_EQ(g_Calls.back(), "r:destroy");
}

TEST_F(ObjectModelTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    // On an inactive object AddComponent runs no hook, not even OnCreate; both hooks wait for the
    // activation below.
    go->AddComponent<Recorder>();
    EXPECT_TRUE(g_Calls.empty());
    go->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r:create", "r:enable"}));
}

TEST_F(ObjectModelTest, DestroyIsDeferredAndReferencesReadEmptyAfterwards) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", &parent->GetTransform());
    auto* rc = child->AddComponent<Recorder>();
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> compRef(rc);

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "destroy waits for the end of the frame";
    EXPECT_TRUE(parent->IsDestroying());
    // An object marked for destruction is no longer found by name, although it exists until the
    // frame ends.
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
    // From here on parent, child and rc dangle; only the Ref handles may be read. The child and
    // its component went with the parent, without a Destroy of their own.
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    EXPECT_EQ(g_Calls.back(), "r:destroy");
}

TEST_F(ObjectModelTest, AParentAndItsChildDestroyedInOneFrameAreFreedOnce) {
    // Either order of the two Destroy calls: freeing the parent frees the child with it.
    for (bool parentFirst : {true, false}) {
        // Without this the second pass would also count the "r:destroy" of the first and find 2.
        g_Calls.clear();
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Child", &parent->GetTransform());
        GameObject* grandchild = GameObject::Create("Grandchild", &child->GetTransform());
        // The Recorder sits on the deepest object, which is both queued itself and reached through
        // two queued ancestors, so a repeated teardown would show up as a second "r:destroy".
        grandchild->AddComponent<Recorder>();
        Ref<GameObject> childRef(child), grandchildRef(grandchild);
        if (parentFirst) {
            Destroy(parent);
            Destroy(grandchild);
            Destroy(child);
        } else {
            Destroy(grandchild);
            Destroy(child);
            Destroy(parent);
        }
        Step();
        EXPECT_FALSE(childRef) << "parent first: " << parentFirst;
        EXPECT_FALSE(grandchildRef) << "parent first: " << parentFirst;
        EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "r:destroy"), 1);
    }
}

TEST_F(ObjectModelTest, DestroyingAComponentLeavesTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    // Passing the component rather than its object removes just that component; the object stays
    // and can still be found by name.
    Destroy(r);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("A"), go);
}

TEST_F(ObjectModelTest, TransformKeepsWorldPlacementWhenReparented) {
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({1, 2, 3});
    a->GetTransform().SetEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetPosition({1, 0, 0});
    // Reparenting recomputes the local placement so that the world one holds. The offset from a is
    // (1,0,0) - (1,2,3) = (0,-2,-3); undoing a's 90 degree turn gives local (3,-2,0).
    b->GetTransform().SetParent(&a->GetTransform());
    EXPECT_NEAR(b->GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(b->GetTransform().Position().z, 0, 1e-5);
    // Child at local +z of a parent turned 90 degrees about y lies at world +x.
    b->GetTransform().SetLocalPosition({0, 0, 1});
    // a's position (1,2,3) plus the turned offset (1,0,0) gives (2,2,3).
    EXPECT_NEAR(b->GetTransform().Position().x, 2, 1e-5);
    EXPECT_NEAR(b->GetTransform().Position().y, 2, 1e-5);
    EXPECT_NEAR(b->GetTransform().EulerAngles().y, 0, 1e-3) << "its world rotation stayed";
    // World 0 under a parent at 90 needs a local turn of -90, which is reported as 270.
    EXPECT_NEAR(b->GetTransform().LocalEulerAngles().y, 270, 1e-3);
    // The search starts with the object itself, so a finds its own Transform before b's.
    EXPECT_EQ(a->GetComponentInChildren<Transform>(), &a->GetTransform());
    b->GetTransform().SetParent(nullptr);
    EXPECT_NEAR(b->GetTransform().Position().x, 2, 1e-5);
    a->GetTransform().SetParent(&b->GetTransform()); // fine: b is no longer under a
    // Accepting this would close a loop in the hierarchy. The call logs an error and returns, so
    // the log is what the test checks.
    b->GetTransform().SetParent(&a->GetTransform()); // refused: a is under b
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "own subtree"));
}

TEST_F(ObjectModelTest, TemplatesBuildWholeTreesBeforeWaking) {
    // The builder fills in a root handed to it and may set fields after AddComponent, because
    // hooks are held back until the whole tree is built.
    Resources::RegisterTemplate("Test/Pair", [](GameObject& root) {
        auto* r = root.AddComponent<Recorder>();
        r->id = "root";
        GameObject* child = GameObject::Create("Kid", &root.GetTransform());
        child->AddComponent<Recorder>()->id = "kid";
    });
    GameObject* a = Resources::Instantiate("Test/Pair");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Test/Pair(Clone)");
    // Field set after AddComponent is visible in OnCreate: the tree woke up whole.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"root:create", "root:enable", "kid:create", "kid:enable"}));

    GameObject* proto = Resources::LoadPrototype("Test/Pair");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(proto->IsPrototype());
    EXPECT_EQ(Resources::Load<Recorder>("Test/Pair")->id, "root");
    // The four entries are those of the instance above: two Recorders with two hooks each.
    // Building the prototype added none.
    EXPECT_EQ(g_Calls.size(), 4u) << "prototypes never run hooks";

    EXPECT_EQ(Resources::Instantiate("Test/Nope"), nullptr);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Template 'Test/Nope' does not exist"));
    EXPECT_EQ(Resources::FindTemplateIgnoreCase("test/PAIR"), Resources::FindTemplate("Test/Pair"));
}

TEST_F(ObjectModelTest, FindsComponentsAcrossTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform());
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // Like the downward search, the upward one begins at the object itself: leaf has its own
    // Transform and gets that, not mid's.
    EXPECT_EQ(leaf->GetComponentInParent<Transform>(), &leaf->GetTransform());
    EXPECT_EQ(r->GetComponentInParent<Recorder>(), r);
    mid->SetActive(false);
    // leaf was not switched off itself; an inactive ancestor is enough to hide its components
    // unless the search is told to include inactive objects.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    mid->SetActive(true);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), r);
    EXPECT_EQ(root->GetTransform().Find("Mid"), &mid->GetTransform());
}

TEST(MathTest, LookRotationAndEulerAgree) {
    const Quaternion q = Math::LookRotation({1, 0, 0});
    // Turning forward (+z) onto +x is a yaw of 90 degrees, which leaves up (+y) where it was.
    const Vector3 f = q * Vector3(0, 0, 1), u = q * Vector3(0, 1, 0);
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(u.y, 1, 1e-5);
    EXPECT_NEAR(Math::EulerAngles(q).y, 90, 1e-3);
    const Vector3 e = Math::EulerAngles(Math::Euler({30, 200, 10}));
    const Quaternion back = Math::Euler(e);
    // The angles in e may differ from 30, 200, 10 and still describe the same rotation, so the
    // quaternions are compared. The absolute value is needed because q and -q are one rotation,
    // with a dot product of -1.
    EXPECT_NEAR(std::abs(glm::dot(back, Math::Euler({30, 200, 10}))), 1.0f, 1e-5);
    // The plain difference is 10 - 350 = -340; the shorter way round is +20.
    EXPECT_NEAR(Math::DeltaAngle(350, 10), 20, 1e-4);
}
