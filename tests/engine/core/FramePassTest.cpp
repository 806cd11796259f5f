/*
 * Checks which components the engine calls in its fixed and normal update passes, in what order,
 * and what happens when components are switched, added or destroyed while a pass runs. Workers
 * write each call to a shared log, and a test compares one frame's log with the expected sequence:
 * the fixed calls first, then the updates, each in creation order. The second half covers event
 * subscriptions held by components, which must fall silent as soon as their owner is destroyed,
 * although its memory is released only later.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
// Shared by all workers, so it records the order between components. It is cleared before each
// test and again at the start of each measured frame.
std::vector<std::string> g_Calls;

// Logs its per-frame calls; `onUpdate` lets one component act on others mid-pass.
class Worker : public Component {
public:
    std::string id;
    std::function<void()> onUpdate;
    std::function<void()> onFixedUpdate;

protected:
    // The call is logged before the callback runs, so a worker that switches itself off or
    // destroys another still shows up for this pass.
    void Update() override {
        g_Calls.push_back(id + ":update");
        if (onUpdate)
            onUpdate();
    }
    void FixedUpdate() override {
        g_Calls.push_back(id + ":fixed");
        if (onFixedUpdate)
            onFixedUpdate();
    }
};

class UpdateOnly : public Component {
protected:
    void Update() override {}
};
class FixedOnly : public Component {
protected:
    void FixedUpdate() override {}
};
class NoFrameWork : public Component {
protected:
    void OnEnable() override {}
};
// The override cannot be named from outside the class, yet it must count like a public one.
class PrivateOverride final : public Component {
    void Update() override {}
};
// Declares no hook of its own; the override comes from its base and must still be noticed.
class InheritsUpdate : public UpdateOnly {};
class PublicOverrides : public Component {
public:
    void Update() override {}
    void FixedUpdate() override {}
};
// Over-aligned: AddComponent must allocate and free it the way new and delete would.
class alignas(64) AlignedNoFrameWork : public Component {
public:
    float block[16] = {};
};

class FramePassTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_Calls.clear();
    }

    // Without a given object, one is created under the worker's name. The name is used for that
    // before it is moved into the worker.
    Worker* AddWorker(std::string id, GameObject* go = nullptr) {
        auto* w = (go ? go : GameObject::Create(id))->AddComponent<Worker>();
        w->id = std::move(id);
        return w;
    }

    // One frame with exactly one physics step, then this frame's calls.
    std::vector<std::string> Frame() {
        g_Calls.clear();
        Step(1, 0.02);
        return g_Calls;
    }

    bool InUpdatePass(const Component* c) const { return m_Engine->UpdatePass().Contains(c); }
    bool InFixedPass(const Component* c) const { return m_Engine->FixedUpdatePass().Contains(c); }
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(FramePassTest, OnlyClassesThatOverrideAHookTakePartInItsPass) {
    struct Case {
        const char* name;
        // AddComponent takes the class as a template argument, so each case wraps its own call in
        // a function for the loop to use.
        std::function<Component*(GameObject*)> add;
        bool update, fixed;
    };
    const std::vector<Case> cases = {
        {"update only", [](GameObject* go) { return go->AddComponent<UpdateOnly>(); }, true, false},
        {"fixed only", [](GameObject* go) { return go->AddComponent<FixedOnly>(); }, false, true},
        {"neither", [](GameObject* go) { return go->AddComponent<NoFrameWork>(); }, false, false},
        {"private override", [](GameObject* go) { return go->AddComponent<PrivateOverride>(); }, true, false},
        {"inherited override", [](GameObject* go) { return go->AddComponent<InheritsUpdate>(); }, true,
         false},
        {"public overrides", [](GameObject* go) { return go->AddComponent<PublicOverrides>(); }, true, true},
        {"over-aligned, neither", [](GameObject* go) { return go->AddComponent<AlignedNoFrameWork>(); },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Component* component = c.add(GameObject::Create(c.name));
        EXPECT_FALSE(InUpdatePass(component)) << "not before its first start";
        Step();
        EXPECT_EQ(InUpdatePass(component), c.update);
        EXPECT_EQ(InFixedPass(component), c.fixed);
        // Only the component is destroyed, not its object. The pointer is still usable for the
        // lookups below because the component is freed later, not here.
        Destroy(component);
        EXPECT_FALSE(InUpdatePass(component)) << "a component being destroyed leaves at once";
        EXPECT_FALSE(InFixedPass(component));
        Step();
    }
    // The objects of the cases still exist, so empty passes mean that the components themselves
    // have left.
    EXPECT_TRUE(m_Engine->UpdatePass().Empty());
    EXPECT_TRUE(m_Engine->FixedUpdatePass().Empty());
}

TEST_F(FramePassTest, InactiveAndDisabledComponentsAreNotInThePassesAndRejoinInTheirPlace) {
    Worker* a = AddWorker("a");
    GameObject* shelf = GameObject::Create("Shelf");
    std::vector<Worker*> stored;
    for (int i = 0; i < 50; ++i)
        stored.push_back(AddWorker("s" + std::to_string(i), GameObject::Create("S", &shelf->GetTransform())));
    const Worker* c = AddWorker("c");
    // Done before the first step, so the stored workers have never started when the counts below
    // are taken.
    shelf->SetActive(false);
    Step();
    EXPECT_EQ(m_Engine->UpdatePass().Size(), 2u) << "the 50 stored ones are inactive";
    EXPECT_TRUE(InUpdatePass(c));
    EXPECT_EQ(Frame(), (Calls{"a:fixed", "c:fixed", "a:update", "c:update"}));

    // Switched off and on again, a keeps its place ahead of c.
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), (Calls{"c:fixed", "c:update"}));
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (Calls{"a:fixed", "c:fixed", "a:update", "c:update"}));

    shelf->SetActive(true);
    // The stored workers start in this frame and already take part in both passes: 52 workers with
    // two calls each give 104 entries. Indices 0 to 51 are the fixed calls and 52 to 103 the
    // updates.
    Calls expected = Frame();
    ASSERT_EQ(expected.size(), 104u);
    EXPECT_EQ(expected[1], "s0:fixed") << "the stored ones sit between a and c, where they were added";
    EXPECT_EQ(expected[52], "a:update");
    EXPECT_EQ(expected[103], "c:update");
    Destroy(stored[0]);
    // One of the 52 has left.
    EXPECT_EQ(m_Engine->UpdatePass().Size(), 51u) << "leaving at Destroy(), before the end of the frame";
    Destroy(shelf);
    Frame(); // the children of a destroyed object are marked only as the frame ends
    EXPECT_EQ(m_Engine->UpdatePass().Size(), 2u);
    EXPECT_EQ(Frame(), (Calls{"a:fixed", "c:fixed", "a:update", "c:update"}));
}

TEST_F(FramePassTest, ChangesDuringAPassAffectOnlyThoseNotYetVisited) {
    Worker* early = AddWorker("early");
    Worker* a = AddWorker("a");
    Worker* b = AddWorker("b");
    Worker* c = AddWorker("c");
    Worker* d = AddWorker("d");
    Worker* e = AddWorker("e");
    // Lets all six start first, so that the changes below act on components already in the passes.
    Step();
    early->SetEnabled(false);
    d->SetEnabled(false);

    // In one pass a wakes one behind it and one ahead of it, b switches itself off, and c
    // destroys e, which has not been visited yet.
    a->onUpdate = [&] {
        early->SetEnabled(true);
        d->SetEnabled(true);
    };
    b->onUpdate = [&] { b->SetEnabled(false); };
    c->onUpdate = [&] { Destroy(e); };
    // In the update pass, early lies behind a and must wait for the next frame, while d lies ahead
    // and is still reached. Neither has a fixed call, since both were asleep during that pass; e
    // has one because it was destroyed only afterwards.
    EXPECT_EQ(Frame(), (Calls{"a:fixed", "b:fixed", "c:fixed", "e:fixed", "a:update", "b:update", "c:update",
                              "d:update"}));
    a->onUpdate = b->onUpdate = c->onUpdate = nullptr;
    // Now early and d are back in their creation places, b stays off and e is gone.
    EXPECT_EQ(Frame(), (Calls{"early:fixed", "a:fixed", "c:fixed", "d:fixed", "early:update", "a:update",
                              "c:update", "d:update"}));

    // The same rules hold in the physics step: a deactivates c's object before c is visited.
    a->onFixedUpdate = [&] { c->GetGameObject().SetActive(false); };
    // Once inactive, c misses the rest of this fixed pass and also the update pass of the same
    // frame.
    EXPECT_EQ(Frame(), (Calls{"early:fixed", "a:fixed", "d:fixed", "early:update", "a:update", "d:update"}));
}

TEST_F(FramePassTest, AComponentAddedDuringAPassWaitsForItsStart) {
    Worker* a = AddWorker("a");
    Step();
    Worker* late = nullptr;
    a->onUpdate = [&] {
        // Adds one component only; the callback runs again in the next frame.
        if (!late)
            late = AddWorker("late");
    };
    // The newcomer is absent from the pass that created it. It starts in the next frame and then
    // takes part in both passes.
    EXPECT_EQ(Frame(), (Calls{"a:fixed", "a:update"}));
    EXPECT_EQ(Frame(), (Calls{"a:fixed", "late:fixed", "a:update", "late:update"}));
}

// ---- subscriptions of a component end at Destroy() ----

namespace {
// Global, so it outlives every component and could carry listeners from one test to the next
// unless cleared.
Event<> g_Ping;

class Listener : public Component {
public:
    int heard = 0;
    std::function<void()> onPing;
    // A second kind of holder beside the group below. Each raise therefore adds 2 to the count,
    // and a missing 1 would show that one holder failed.
    Subscription m_Single;

protected:
    void OnCreate() override {
        m_Subscriptions += g_Ping.Subscribe([this] {
            ++heard;
            if (onPing)
                onPing();
        });
        m_Single = g_Ping.Subscribe([this] { ++heard; });
    }
    void OnDisable() override {
        // Subscribing while being destroyed: it ends at once.
        if (IsDestroying())
            m_Subscriptions += g_Ping.Subscribe([this] { heard += 100; });
    }

private:
    Subscriptions m_Subscriptions;
};

class SubscriptionTest : public test::EngineFixture {
protected:
    void TearDown() override {
        g_Ping.Clear();
        EngineFixture::TearDown();
    }
};
} // namespace

TEST_F(SubscriptionTest, ADestroyedComponentHearsNothingForTheRestOfTheFrame) {
    struct Case {
        const char* name;
        std::function<void(Listener*)> destroy;
    };
    // The same component is reached directly, through its object and through the root above it;
    // the outcome must not depend on which was destroyed.
    const std::vector<Case> cases = {
        {"the component", [](Listener* l) { Destroy(l); }},
        {"its object", [](Listener* l) { Destroy(&l->GetGameObject()); }},
        {"an ancestor", [](Listener* l) { Destroy(&l->GetTransform().Root().GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* root = GameObject::Create("Root");
        // Turns false once its target is freed. In the ancestor case the root is already gone by
        // the cleanup at the end of the loop, where a raw pointer would dangle.
        Ref<GameObject> rootRef(root);
        auto* listener = GameObject::Create("Child", &root->GetTransform())->AddComponent<Listener>();
        Step();
        g_Ping.Raise();
        EXPECT_EQ(listener->heard, 2) << "both holders deliver while it lives";
        c.destroy(listener);
        g_Ping.Raise(); // later in the same frame: it is not freed yet
        // This also holds in the ancestor case, where only the root was handed to Destroy: the
        // child below it must be silenced at once, not when the frame ends.
        EXPECT_EQ(listener->heard, 2);
        Ref<Listener> ref(listener);
        Step();
        g_Ping.Raise();
        EXPECT_FALSE(ref);
        Destroy(rootRef);
        Step();
    }
    // Nothing is left behind, including the subscriptions made in OnDisable during destruction.
    EXPECT_EQ(g_Ping.ListenerCount(), 0u);
}

TEST_F(SubscriptionTest, DestroyedDuringARaiseItIsNotCalledLaterInThatRaise) {
    auto* first = GameObject::Create("First")->AddComponent<Listener>();
    auto* second = GameObject::Create("Second")->AddComponent<Listener>();
    // Runs inside the first listener's first call, while both calls to the second are still to
    // come in the same raise.
    first->onPing = [&] { Destroy(second); };
    g_Ping.Raise();
    EXPECT_EQ(first->heard, 2);
    // A subscription that is merely reset during a raise is still called that time; destroying the
    // owning component is stricter and silences it immediately.
    EXPECT_EQ(second->heard, 0) << "its listeners were in the raise's snapshot, yet it was destroyed";
}

TEST_F(SubscriptionTest, SubscriptionsOutsideComponentsAreLeftAlone) {
    int heard = 0;
    Subscriptions mine;
    mine += g_Ping.Subscribe([&] { ++heard; });
    // Destroying this component must end its own two subscriptions and leave the one held by the
    // test in place.
    Destroy(GameObject::Create("Other")->AddComponent<Listener>());
    g_Ping.Raise();
    EXPECT_EQ(heard, 1);
    // Checks once more after the frame has ended and the component has been released.
    Step();
    g_Ping.Raise();
    EXPECT_EQ(heard, 2);
}
