/*
 * Checks when routines, coroutines owned by a component, start, resume and end. StartRoutine runs
 * the body up to its first wait before it returns, and later parts run as Step or Simulate
 * advances frames. Routines report through pointers to a log or counter that the test owns. The
 * scheduler's Count shows whether finished or stopped routines have left it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace pz;

namespace {
class Host : public Component {};

class RoutineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    // Routines hold a pointer to this list, so it has to outlive them.
    std::vector<std::string> log;
};

Routine Steps(std::vector<std::string>* log) {
    log->push_back("first");
    co_await WaitForFrame();
    log->push_back("frame");
    co_await WaitForEndOfFrame();
    log->push_back("end-of-frame");
    co_await WaitForSeconds(1.0f);
    log->push_back("seconds");
}

Routine Child(std::vector<std::string>* log) {
    log->push_back("child-first");
    co_await WaitForFrame();
    log->push_back("child-done");
}

Routine Parent(std::vector<std::string>* log) {
    // The child runs as part of this routine: its first part runs at once, and the parent goes on
    // only when the child has ended.
    co_await Child(log);
    log->push_back("parent-after-child");
}

Routine Forever(int* counter) {
    for (;;) {
        // Counting comes before the wait, so the launch itself counts 1 and each later resume adds
        // one more.
        ++*counter;
        co_await WaitForFrame();
    }
}
} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheLaunchAndWaitsResumeLater) {
    host->StartRoutine(Steps(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // One frame serves both waits: the routine resumes for the frame, then waits for its end and
    // resumes again within the same Step.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "frame", "end-of-frame"}));
    Simulate(0.9);
    EXPECT_EQ(log.size(), 3u);
    // 0.9 + 0.2 = 1.1 s have now passed, more than the 1 s waited for.
    Simulate(0.2);
    EXPECT_EQ(log.back(), "seconds");
    EXPECT_EQ(m_Engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    bool game = false, real = false;
    // The flag is a parameter, not a capture: parameters are copied into the coroutine frame,
    // while captures stay in the lambda object, which would then have to outlive the routine.
    auto waitGame = [](bool* flag) -> Routine {
        co_await WaitForSeconds(1.0f);
        *flag = true;
    };
    auto waitReal = [](bool* flag) -> Routine {
        co_await WaitForSecondsRealtime(1.0f);
        *flag = true;
    };
    host->StartRoutine(waitGame(&game));
    host->StartRoutine(waitReal(&real));
    Time::SetTimeScale(0.5f);
    // Real time is 1.05 s, past the 1 s wait, but game time is only 1.05 * 0.5 = 0.525 s.
    Simulate(1.05);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    // Game time reaches 2.05 * 0.5 = 1.025 s.
    Simulate(1.0);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, ConditionWaitsAndNestedRoutines) {
    bool go = false;
    int after = 0;
    auto waiter = [](bool* go, int* after) -> Routine {
        co_await WaitUntil([go] { return *go; });
        ++*after;
    };
    host->StartRoutine(waiter(&go, &after));
    Step(3);
    EXPECT_EQ(after, 0);
    go = true;
    Step();
    EXPECT_EQ(after, 1);

    host->StartRoutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"child-first"}));
    // The child's end and the parent's next part fall in the same frame; nesting costs no extra
    // one.
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"child-first", "child-done", "parent-after-child"}));
}

TEST_F(RoutineTest, StoppingAndDestroyingTheOwnerEndRoutines) {
    int a = 0, b = 0;
    const RoutineHandle ha = host->StartRoutine(Forever(&a));
    host->StartRoutine(Forever(&b));
    Step(2);
    // One count from the launch and one from each of the two frames.
    EXPECT_EQ(a, 3);
    host->StopRoutine(ha);
    EXPECT_FALSE(m_Engine->Routines().IsRunning(ha));
    Step();
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    host->GetGameObject().SetActive(false);
    Step();
    EXPECT_EQ(b, 4) << "deactivating the owner ends its routines";
    host->GetGameObject().SetActive(true);
    // An empty Routine has no body to run, and the handle returned for it tests false.
    EXPECT_FALSE(host->StartRoutine(Routine()));
    host->StartRoutine(Forever(&b));
    Destroy(&host->GetGameObject());
    Step(2);
    // The launch raised b from 4 to 5. The routine is not resumed even in the frame that frees its
    // owner, and the one ended by the deactivation did not come back.
    EXPECT_EQ(b, 5);
    EXPECT_EQ(m_Engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndALaunchOnAnInactiveOwnerStartsNothing) {
    int steps = 0;
    auto selfStop = [](Host* h, int* steps) -> Routine {
        for (;;) {
            ++*steps;
            // The stop comes from inside the running body, and a coroutine may be destroyed only
            // while suspended, so this one runs on to its co_await and is not resumed after it.
            if (*steps == 2)
                h->StopAllRoutines();
            co_await WaitForFrame();
        }
    };
    host->StartRoutine(selfStop(host, &steps));
    Step(5);
    EXPECT_EQ(steps, 2);
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(host->StartRoutine(Forever(&steps)));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    auto thrower = []() -> Routine {
        co_await WaitForFrame();
        throw std::runtime_error("boom");
    };
    int n = 0;
    host->StartRoutine(thrower());
    host->StartRoutine(Forever(&n));
    Step(2);
    EXPECT_TRUE(m_Log->Contains(LogLevel::Error, "boom"));
    // Launch plus two frames: the exception in the first frame did not keep the other routine from
    // its turn.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m_Engine->Routines().Count(), 1u);
}
