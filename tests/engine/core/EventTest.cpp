/*
 * Checks which listeners a raise reaches while subscriptions come and go: from inside a callback,
 * by scope, and from eight threads at once. The cases record or count calls, so a lost or extra
 * listener shows up as a wrong result. A listener stays registered only while the Subscription
 * returned for it is held.
 */
#include <atomic>
#include <deque>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/BoundedWait.h"

using namespace pz;

TEST(EventTest, RaiseWorksOnASnapshot) {
    Event<int> ev;
    std::vector<int> calls;
    Subscription second;
    Subscription first = ev.Subscribe([&](int v) {
        calls.push_back(v);
        second.Reset(); // unsubscribing during the raise: still called this time
        // Static so that it outlives this call; a local would unsubscribe on return, and the
        // second raise would reach nobody.
        static Subscription late;
        late = ev.Subscribe([&](int v2) { calls.push_back(100 + v2); });
    });
    second = ev.Subscribe([&](int v) { calls.push_back(10 + v); });
    ev.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 11}));
    calls.clear();
    first.Reset();
    ev.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{102})) << "the listener added during the first raise";
    ev.Clear();
}

TEST(EventTest, SubscriptionsEndWithTheirOwnerAndMayOutliveTheEvent) {
    Subscription s;
    {
        Event<> local;
        int n = 0;
        {
            Subscriptions subs;
            subs += local.Subscribe([&] { ++n; });
            local.Raise();
        }
        local.Raise();
        EXPECT_EQ(n, 1);
        EXPECT_EQ(local.ListenerCount(), 0u);
        s = local.Subscribe([] {});
    }
    s.Reset(); // the event is gone: nothing to do, no crash
    Event<> none;
    none.Raise(); // no listener: nothing happens
}

TEST(EventTest, SubscribingFromManyThreadsLosesNothing) {
    Event<> ev;
    std::atomic<int> calls{0};
    std::deque<test::BoundedThread> threads;
    std::vector<std::vector<Subscription>> subs(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                subs[static_cast<size_t>(t)].push_back(ev.Subscribe([&] { ++calls; }));
            // Each thread keeps 200 - 100 = 100 subscriptions in its own vector, which leaves 8 x
            // 100 = 800 listeners for the final raise.
            for (int i = 0; i < 100; ++i)
                subs[static_cast<size_t>(t)].pop_back();
        });
    for (int i = 0; i < 50; ++i)
        ev.Raise(); // concurrent raises see some consistent snapshot
    for (auto& th : threads)
        th.Join("a subscribing thread did not end");
    // The concurrent raises added an unpredictable number of calls.
    calls = 0;
    ev.Raise();
    EXPECT_EQ(calls.load(), 800);
}
