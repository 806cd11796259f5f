/*
 * Checks the services that outlast a scene or cross threads: the main-thread action queue, the
 * routine starter, the template spawner, the ordered bootstrap and the safe-area fitting. Step
 * stands for the passing of frames, and real worker threads meet the main thread through the
 * runner's static queue. Threaded cases depend on their order: the worker queues, the main thread
 * sees the action in the queue, then a Step drains it. Results are read from captured locals, the
 * log and the services' own counters.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/DontDestroyOnLoad.h"
#include "game/flow/SafeArea.h"
#include "game/flow/TemplateSpawner.h"
#include "game/runtime/Bootstrap.h"
#include "game/runtime/MainThreadRunner.h"
#include "game/runtime/RoutineStarter.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/EngineFixture.h"

using namespace pz;
using pz::test::BoundedThread;
using pz::test::YieldUntil;

namespace {
// The runner's queue and flags are static, so they would leak from one case into the next; both
// hooks reset them, and a case that needs a runner creates it itself.
class RuntimeServicesTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MainThreadRunner::ResetForTests();
    }
    // The reset comes after the engine's teardown, so whatever that teardown leaves in the
    // runner's static state is wiped as well.
    void TearDown() override {
        EngineFixture::TearDown();
        MainThreadRunner::ResetForTests();
    }
    void CreateRunner() { GameObject::Create("Runner")->AddComponent<MainThreadRunner>(); }
};

// Counts before it suspends, so the first step already makes n one higher and each resumed frame
// adds one more. It never finishes by itself: the caller's int must outlive the routine or the
// routine must be stopped.
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await WaitForFrame();
    }
}
} // namespace

TEST_F(RuntimeServicesTest, RunSynchronousBeforeTheRunnerLogsAndSkips) {
    bool ran = false;
    // This is called on the test's own thread, yet the action is dropped rather than run inline:
    // without a runner there is no known main thread to compare with.
    MainThreadRunner::RunSynchronous([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(
        m_Log->Contains(LogLevel::Error, "### ERROR: ACCESSING MAINTHREAD BEFORE ITS INITIALIZATION ###"));
}

TEST_F(RuntimeServicesTest, OnTheMainThreadActionsRunAtOnceEvenWithOthersQueued) {
    CreateRunner();
    std::vector<std::string> order;
    // The temporary thread is joined before this statement ends, so "queued" is certain to be in
    // the queue when the main thread makes its own two calls.
    BoundedThread([&] {
        MainThreadRunner::Run([&] { order.push_back("queued"); });
    }).Join("Run from a worker did not return at once");
    // Both main-thread calls run inline and overtake the queue. The order is therefore sync, run,
    // and then queued once the frame drains it.
    MainThreadRunner::RunSynchronous([&] { order.push_back("sync"); });
    MainThreadRunner::Run([&] { order.push_back("run"); });
    EXPECT_EQ(order, (std::vector<std::string>{"sync", "run"}));
    Step();
    EXPECT_EQ(order.back(), "queued");
}

TEST_F(RuntimeServicesTest, WorkerActionsRunInQueueOrderOnTheNextFrame) {
    CreateRunner();
    std::vector<int> order;
    BoundedThread([&] {
        MainThreadRunner::Run([&] { order.push_back(1); });
        MainThreadRunner::Run([&] { order.push_back(2); });
    }).Join("Run from a worker did not return at once");
    // The worker has already been joined, so an action that ran on the worker's thread instead of
    // being queued would show up here.
    EXPECT_TRUE(order.empty());
    // Compared after the frame to prove that both actions went out in a single drain: the counter
    // rises by 1, not by 2.
    const uint32_t drains = MainThreadRunner::DrainCount();
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThreadRunner::DrainCount(), drains + 1);
}

TEST_F(RuntimeServicesTest, RunSynchronousFromAWorkerReturnsAfterTheMainThreadRanIt) {
    CreateRunner();
    bool ranOnMain = false;
    bool reported = false;
    // Kept as a named object and not joined at once: the worker blocks until the main thread
    // steps, so joining here would wait for a frame that cannot come.
    BoundedThread worker([&] {
        reported = MainThreadRunner::RunSynchronous([&] { ranOnMain = MainThreadRunner::IsMainThread(); });
    });
    // One frame once the action is queued: the case does not depend on when the worker runs.
    ASSERT_TRUE(YieldUntil([] { return MainThreadRunner::QueuedCount() == 1; }))
        << "the worker never queued its action";
    EXPECT_FALSE(worker.Ended()) << "RunSynchronous returned before the main thread ran the action";
    Step();
    // The join also orders the memory: reported is a plain bool written by the worker, so it may
    // be read only once that thread has ended.
    ASSERT_TRUE(worker.Join("RunSynchronous did not return after the frame that ran its action",
                            [] { MainThreadRunner::ResetForTests(); }));
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(reported);
}

// A worker blocked in RunSynchronous is released by the runner's end with "did not run", and a
// later call returns at once; a throwing action also reports that it did not run. The worker
// is told to go on only through the queue itself: no clock is involved.
TEST_F(RuntimeServicesTest, TheRunnersEndReleasesEveryWaiterAndLaterCallsReturnAtOnce) {
    enum class End { Drained, Destroyed, Throws };
    // The ran column serves twice, as the value RunSynchronous must return and as whether the
    // action's own effect must be visible.
    const struct {
        const char* name;
        End end;
        bool ran;
    } cases[] = {{"drained by a frame", End::Drained, true},
                 {"the runner destroyed first", End::Destroyed, false},
                 {"the action throws", End::Throws, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round leaves an ended runner behind in the static state, which would make
        // this round's worker return at once instead of waiting.
        MainThreadRunner::ResetForTests();
        GameObject* runner = GameObject::Create("Runner");
        runner->AddComponent<MainThreadRunner>();
        // Atomic because the main thread reads it while the worker may still write. The returned
        // bool becomes 0 or 1, so -1 cannot be mistaken for an answer.
        std::atomic<int> result{-1}; // -1 while the worker waits
        bool ran = false;
        BoundedThread worker([&] {
            result = MainThreadRunner::RunSynchronous([&] {
                // The throw comes before the assignment, so ran stays false and agrees with the
                // reported failure.
                if (c.end == End::Throws)
                    throw std::runtime_error("bad sync action");
                ran = true;
            });
        });
        // The runner may be ended only after the action is in the queue. Earlier, the worker would
        // take the path of a call made after the end, and the release of a waiter would go
        // untested.
        ASSERT_TRUE(YieldUntil([] { return MainThreadRunner::QueuedCount() != 0; }))
            << "the worker never queued its action";
        EXPECT_EQ(result, -1) << "queued, so still waiting";
        if (c.end == End::Destroyed) {
            runner->SetActive(false); // no drain in the frame of its end
            Destroy(runner);
        }
        // One frame serves the three cases: it drains the action, meets the exception or completes
        // the pending destroy.
        Step();
        // Fails here if the runner's end forgot the waiter.
        worker.Join("the worker was not released", [] { MainThreadRunner::ResetForTests(); });
        EXPECT_EQ(result, c.ran ? 1 : 0);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(MainThreadRunner::QueuedCount(), 0u) << "a released action is not kept to run later";
        if (c.end == End::Destroyed) {
            // Returns at once: nothing would ever drain it.
            BoundedThread([&] {
                result = MainThreadRunner::RunSynchronous([&] { ran = true; });
            }).Join("RunSynchronous after the runner's end waited", [] {
                MainThreadRunner::ResetForTests();
            });
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(ran);
            EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "the runner has ended"));
        }
        // The destroyed case has already given its runner up. The frame after this completes the
        // removal, so the next round's runner is not refused as a second instance.
        if (c.end != End::Destroyed)
            Destroy(runner);
        Step();
    }
}

TEST_F(RuntimeServicesTest, AThrowingActionEndsTheDrainAndTheRestWaitForTheNextFrame) {
    CreateRunner();
    std::vector<int> order;
    BoundedThread([&] {
        MainThreadRunner::Run([] { throw std::runtime_error("bad action"); });
        MainThreadRunner::Run([&] { order.push_back(2); });
    }).Join("Run from a worker did not return at once");
    // The exception must stay inside the drain: Step returns normally and the text reaches the
    // log. The second action keeps its place in the queue and runs in the following frame.
    Step();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "bad action"));
    EXPECT_TRUE(order.empty());
    Step();
    EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(RuntimeServicesTest, RoutineStarterLaunchesStopsAndOutlivesSceneLoads) {
    int n = 0;
    EXPECT_FALSE(RoutineStarter::Launch(CountFrames(&n))) << "no starter yet: nothing starts";
    EXPECT_EQ(n, 0);
    RoutineStarter::Stop(RoutineHandle{42}); // no starter: nothing happens
    RoutineStarter::StopAll();

    GameObject::Create("Starter")->AddComponent<RoutineStarter>();
    ASSERT_NE(RoutineStarter::Instance(), nullptr);
    const RoutineHandle h = RoutineStarter::Launch(CountFrames(&n));
    EXPECT_EQ(n, 1) << "the first step runs inside Launch";
    SceneManager::RegisterBuilder("Other", [](Scene) {});
    SceneManager::LoadScene("Other");
    // The count goes from 1 inside Launch to 3 after two frames. The load in between neither stops
    // the routine nor adds a step, although the starter was created in the scene that was
    // replaced.
    Step(2);
    EXPECT_EQ(n, 3);
    RoutineStarter::Stop(h);
    Step();
    EXPECT_EQ(n, 3);

    // Created after the load, so it belongs to the scene Other, which is the name the message has
    // to carry.
    GameObject::Create("Second")->AddComponent<RoutineStarter>();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error,
                                "RoutineStarter instance already exists. The one from the scene Other"));
    // The instance is cleared without a frame in between, so the Launch below is refused just as
    // it was before a starter existed.
    RoutineStarter::Instance()->Destroy();
    EXPECT_EQ(RoutineStarter::Instance(), nullptr);
    EXPECT_FALSE(RoutineStarter::Launch(CountFrames(&n)));
}

TEST_F(RuntimeServicesTest, TemplateSpawnerKeepsExactNamesAndPersists) {
    Resources::RegisterTemplate("Persistent/Thing",
                                [](GameObject& root) { root.AddComponent<DontDestroyOnLoad>(); });
    TemplateSpawner spawner;
    // The missing template must be logged and passed over, without undoing the one before it. The
    // spawned object keeps the whole path, slash included, as its name, which is why Find is given
    // that path below.
    spawner.Templates = {"Persistent/Thing", "Missing/Template"};
    spawner.Init();
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "Template 'Missing/Template' does not exist"));
    GameObject* thing = GameObject::Find("Persistent/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->GetScene(), SceneManager::DontDestroyScene());
    SceneManager::RegisterBuilder("Other", [](Scene) {});
    SceneManager::LoadScene("Other");
    Step();
    EXPECT_NE(GameObject::Find("Persistent/Thing"), nullptr);
}

namespace {
// Shared by the systems of the bootstrap case, which record their names here as they are
// initialised. It lasts as long as the program, so the case clears it first.
std::vector<std::string> g_InitOrder;
class NamedSystem : public QelBootstrap::BootstrapSystem {
public:
    explicit NamedSystem(std::string n) : name(std::move(n)) {}
    void Init() override { g_InitOrder.push_back(name); }
    std::string name;
};
} // namespace

TEST_F(RuntimeServicesTest, BootstrapInitialisesInOrderUnlessATestSceneIsActive) {
    g_InitOrder.clear();
    // Static so that the captureless builder below can name them, and so that the raw pointers it
    // stores stay valid for any instance made from the template.
    static NamedSystem a("a"), b("b");
    Resources::RegisterTemplate(QelBootstrap::Bootstrap::TemplatePath, [](GameObject& root) {
        // The empty slot in the middle must be skipped without ending the list: b still follows a.
        root.AddComponent<QelBootstrap::Bootstrap>()->BootstrapSystems = {&a, nullptr, &b};
    });
    int raised = 0;
    auto sub = QelBootstrap::Bootstrap::OnSystemsInitialized.Subscribe([&] { ++raised; });

    QelBootstrap::Bootstrap::AutoLoad(); // the fixture's scene is "TestScene"
    EXPECT_TRUE(g_InitOrder.empty());

    SceneManager::RegisterBuilder("Boot", [](Scene) {});
    SceneManager::LoadScene("Boot");
    QelBootstrap::Bootstrap::AutoLoad();
    EXPECT_EQ(g_InitOrder, (std::vector<std::string>{"a", "b"}));
    // Raised once for the whole list, not once for each system.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameObject::Find("Bootstrap/Bootstrap"), nullptr) << "the template itself, not an instance";
}

TEST_F(RuntimeServicesTest, SafeAreaAppliesOnlyWhenTheAreaChanges) {
    Screen::SetSize(1000, 2000);
    // The anchors are fractions of the screen: the bottom is 100 / 2000 = 0.05 and the top is (100
    // + 1800) / 2000 = 0.95.
    Screen::SetSafeArea({0, 100, 1000, 1800});
    GameObject* go = GameObject::CreateWith<RectTransform>("Panel");
    auto* safe = go->AddComponent<SafeArea>();
    auto* rect = dynamic_cast<RectTransform*>(&go->GetTransform());
    // Already applied by the time AddComponent returns, before any frame has passed.
    EXPECT_EQ(safe->ApplyCount(), 1);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 0.95f);
    Step(3);
    EXPECT_EQ(safe->ApplyCount(), 1) << "an unchanged safe area is applied once";
    // Rotated: the notch is now on the left.
    Screen::SetSize(2000, 1000);
    // The same fractions move to the x axis: 100 / 2000 = 0.05 and (100 + 1800) / 2000 = 0.95.
    Screen::SetSafeArea({100, 0, 1800, 1000});
    Step();
    EXPECT_EQ(safe->ApplyCount(), 2);
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.05f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 0.95f);
    // Screen's state does not belong to this case's objects, so the case sets an empty area and a
    // portrait size instead of leaving the rotated screen behind.
    Screen::SetSafeArea({});
    Screen::SetSize(720, 1280);
}

// A screen's canvas is built inactive: the column fitted while building must hold once it shows.
TEST_F(RuntimeServicesTest, ASafeAreaFittedBeforeItsObjectIsActiveKeepsThePortraitColumn) {
    Screen::SetSize(1280, 720);
    Screen::SetSafeArea({});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetActive(false);
    GameObject* go = GameObject::CreateWith<RectTransform>("Panel", &canvas->GetTransform());
    auto* safe = go->AddComponent<SafeArea>();
    // Set after the component was added, so the fit is requested by hand while the parent is still
    // inactive. The activation and the frame that follow must not replace it with a full-width
    // one.
    safe->m_MaxAspect = 9.0f / 16.0f;
    safe->ApplySafeArea(Screen::SafeArea());
    canvas->SetActive(true);
    Step();
    auto* rect = dynamic_cast<RectTransform*>(&go->GetTransform());
    // A 9:16 column on a 720 high screen is 405 wide, and 405 / 1280 is about 0.316. Centred, it
    // runs from about 0.342 to 0.658.
    const float column = 720.0f * 9.0f / 16.0f / 1280.0f;
    EXPECT_NEAR(rect->AnchorMin().x, (1.0f - column) * 0.5f, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().x, (1.0f + column) * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 1.0f);
    Screen::SetSize(720, 1280);
}

TEST_F(RuntimeServicesTest, ASecondRunnerLogsAndRemovesItself) {
    CreateRunner();
    GameObject* second = GameObject::Create("Second");
    // The Ref turns false once its component is gone, so the removal can be checked after the
    // frame without touching a dead pointer.
    Ref<MainThreadRunner> extra(second->AddComponent<MainThreadRunner>());
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "MainThreadRunner instance already exists"));
    Step();
    EXPECT_FALSE(extra);
    bool ran = false;
    MainThreadRunner::RunSynchronous([&] { ran = true; });
    EXPECT_TRUE(ran) << "the first runner still serves";
}
