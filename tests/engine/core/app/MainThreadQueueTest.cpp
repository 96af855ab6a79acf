#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThreadQueue.h"

namespace {

using engine::Application;
using engine::MainThreadQueue;

TEST(MainThreadQueue, EachApplicationHasItsOwnEpoch) {
    EXPECT_EQ(Application::CurrentEpoch(), 0u) << "none while no Application lives";
    uint64_t first = 0;
    {
        Application app;
        first = app.epoch();
        EXPECT_NE(first, 0u);
        EXPECT_EQ(Application::CurrentEpoch(), first);
    }
    EXPECT_EQ(Application::CurrentEpoch(), 0u);
    Application app;
    EXPECT_GT(app.epoch(), first);
}

// Work runs in posting order; work posted while the queue runs waits for
// the next frame start.
TEST(MainThreadQueue, WorkRunsInPostingOrder) {
    Application app;
    std::string ran;
    MainThreadQueue::Post([&] {
        ran += 'a';
        MainThreadQueue::Post([&] { ran += 'd'; });
    });
    MainThreadQueue::Post([&] { ran += 'b'; });
    MainThreadQueue::Post([&] { ran += 'c'; });
    Application::StepFrame(0.01);
    EXPECT_EQ(ran, "abc");
    Application::StepFrame(0.01);
    EXPECT_EQ(ran, "abcd");
}

TEST(MainThreadQueue, WorkPostedForAnEndedApplicationNeverRunsInTheNextOne) {
    std::atomic<uint64_t> epoch{0};
    std::atomic<bool> post{false};
    auto ran = std::make_shared<std::atomic<int>>(0);
    std::thread worker;
    {
        Application first;
        epoch = first.epoch();  // handed to the worker when its job starts
        worker = std::thread([&] {
            while (!post.load()) std::this_thread::yield();
            MainThreadQueue::Post(epoch.load(), [ran] { ran->fetch_add(1); });
        });
    }
    Application second;
    post = true;  // the job ends only now
    worker.join();
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u) << "dropped at once";
    Application::StepFrame(0.02);
    EXPECT_EQ(*ran, 0);

    // Work for the living Application runs in its next frame.
    MainThreadQueue::Post(second.epoch(), [ran] { ran->fetch_add(10); });
    Application::StepFrame(0.02);
    EXPECT_EQ(*ran, 10);
}

TEST(MainThreadQueue, AWorkerPostingThroughTeardownReachesOnlyItsOwnApplication) {
    // The worker posts without pause for the first Application while it runs,
    // while it is torn down and after; none of it may run in the second one.
    std::atomic<bool> stop{false};
    std::atomic<long> posted{0};
    auto ranInSecond = std::make_shared<std::atomic<int>>(0);
    auto inSecond = std::make_shared<std::atomic<bool>>(false);
    std::thread worker;
    {
        Application first;
        const uint64_t epoch = first.epoch();
        worker = std::thread([&, epoch] {
            while (!stop.load()) {
                MainThreadQueue::Post(epoch, [ranInSecond, inSecond] {
                    if (inSecond->load()) ranInSecond->fetch_add(1);
                });
                posted.fetch_add(1);
            }
        });
        for (int i = 0; i < 20; ++i) Application::StepFrame(0.01);
        const long before = posted.load();
        while (posted.load() < before + 100) std::this_thread::yield();
    }
    {
        Application second;
        *inSecond = true;
        const long before = posted.load();
        while (posted.load() < before + 100) std::this_thread::yield();
        for (int i = 0; i < 20; ++i) Application::StepFrame(0.01);
        stop = true;
        worker.join();
        Application::StepFrame(0.01);
    }
    EXPECT_EQ(*ranInSecond, 0);
}

// A closure whose captured state posts again when it is destroyed (a job
// handle that reports its own cancellation, say).
struct PostsWhenDestroyed {
    uint64_t epoch;  // where the report goes
    ~PostsWhenDestroyed() { MainThreadQueue::Post(epoch, [] {}); }
};

TEST(MainThreadQueue, ClosuresAreDestroyedOutsideTheQueuesLock) {
    // Dropped at the Application's end, dropped at posting, and run: in each
    // case the closure's destructor posts again, which must not deadlock.
    {
        Application app;
        auto state = std::make_shared<PostsWhenDestroyed>(PostsWhenDestroyed{app.epoch()});
        MainThreadQueue::Post(app.epoch(), [state] {});
        MainThreadQueue::Post(app.epoch() + 1000, [state] {});
        state.reset();
    }
    Application app;
    auto state = std::make_shared<PostsWhenDestroyed>(PostsWhenDestroyed{app.epoch()});
    MainThreadQueue::Post(app.epoch(), [state] {});
    state.reset();
    Application::StepFrame(0.02);
    SUCCEED();
}

TEST(MainThreadQueue, WorkThatDrainsTheQueueItselfRunsEachPostOnce) {
    Application app;
    int inner = 0, outer = 0;
    MainThreadQueue::Post(app.epoch(), [&] {
        ++outer;
        MainThreadQueue::Post(app.epoch(), [&] { ++inner; });
        MainThreadQueue::Drain();  // e.g. a paused StepFrame called from posted work
    });
    MainThreadQueue::Post(app.epoch(), [&] { ++inner; });
    Application::StepFrame(0.02);
    Application::StepFrame(0.02);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 2);
}

}  // namespace
