/*
 * Posts jobs to a WorkerThread and checks their order, the thread they run on, how an exception is
 * handled and what Stop leaves behind. Results are gathered in locals that the jobs capture by
 * reference, and the tests read them only after WaitIdle or Stop has returned. Those blocking
 * calls go through Within, so a hang ends as a failed test.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/WorkerThread.h"
#include "tests/support/BoundedWait.h"

using namespace pz;

namespace {
// `wait` (WaitIdle or Stop) with a bound: a worker that never goes idle fails the case.
template <class Wait> void Within(const char* what, Wait wait) {
    test::BoundedThread([&] { wait(); }).Join(std::string(what) + " did not return");
}
} // namespace

TEST(WorkerThreadThreads, JobsRunInOrderOffTheCallerAndWaitIdleCoversJobsTheyPost) {
    WorkerThread worker;
    std::vector<int> seen; // written by the worker only; read after WaitIdle
    // The flags start true and a job can only clear them, so a single wrong job out of the 50 is
    // enough to fail the test.
    std::atomic<bool> offCaller{true}, inJob{true}, onWorker{true};
    const std::thread::id caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i)
        worker.Post([&, i] {
            seen.push_back(i);
            if (std::this_thread::get_id() == caller)
                offCaller = false;
            if (!WorkerThread::InJob())
                inJob = false;
            if (!worker.OnWorker())
                onWorker = false;
            // Posted from inside the last job, when the queue may already be empty: WaitIdle must
            // not return between the two, or seen would hold 50 entries instead of 51.
            if (i == 49)
                worker.Post([&] { seen.push_back(50); });
        });
    Within("WaitIdle", [&] { worker.WaitIdle(); });
    ASSERT_EQ(seen.size(), 51u);
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_TRUE(offCaller);
    EXPECT_TRUE(inJob);
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(WorkerThread::InJob());
    EXPECT_FALSE(worker.OnWorker());
}

TEST(WorkerThreadThreads, AThrowingJobIsLoggedAndTheNextJobsStillRun) {
    std::vector<std::string> errors;
    std::atomic<int> ran{0};
    // The sink refers to errors, so it has to be removed before that vector goes out of scope.
    const int sink = Log::AddSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error)
            errors.emplace_back(message);
    });
    Log::SetConsoleEnabled(false);
    {
        // The inner scope destroys the worker before the sink is removed and errors is read.
        WorkerThread worker;
        worker.Post([] { throw std::runtime_error("no answer"); });
        worker.Post([&] { ++ran; });
        Within("WaitIdle", [&] { worker.WaitIdle(); });
    }
    Log::SetConsoleEnabled(true);
    Log::RemoveSink(sink);
    EXPECT_EQ(ran.load(), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no answer"), std::string::npos);
}

TEST(WorkerThreadThreads, StopRunsWhatIsQueuedAndALaterPostStartsAfresh) {
    WorkerThread worker;
    std::atomic<int> ran{0};
    for (int i = 0; i < 20; ++i)
        worker.Post([&] { ++ran; });
    // Stop finishes the 20 queued jobs before it returns; dropping them would leave a lower count.
    Within("Stop", [&] { worker.Stop(); });
    EXPECT_EQ(ran.load(), 20);
    Within("Stop", [&] { worker.Stop(); }); // stopped already: nothing to do
    worker.Post([&] { ++ran; });
    Within("WaitIdle", [&] { worker.WaitIdle(); });
    EXPECT_EQ(ran.load(), 21);
}
