/*
 * Checks which thread counts as the main one. While an Application lives it is the thread that
 * made it; without one, any thread passes. Debug builds also check that creating a game object on
 * another thread stops the program.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"

namespace {

TEST(MainThread, TheApplicationsThreadIsTheMainThread) {
    {
        engine::Application app;
        EXPECT_TRUE(engine::MainThread::IsCurrent());
        // Starts as the opposite of the expected answer, so the check cannot pass unless the
        // worker ran.
        bool onWorker = true;
        std::thread worker([&] { onWorker = engine::MainThread::IsCurrent(); });
        worker.join();
        EXPECT_FALSE(onWorker);
    }
    bool afterwards = false;
    std::thread worker([&] { afterwards = engine::MainThread::IsCurrent(); });
    worker.join();
    EXPECT_TRUE(afterwards) << "without an Application no thread is singled out";
}

#ifndef NDEBUG
TEST(MainThreadDeathTest, EngineObjectsOffTheMainThreadStopTheProgram) {
    // This style runs the statement in a freshly started test process, which suits a statement
    // that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Application app;
            std::thread worker([] { engine::GameObject::Create("FromWorker"); });
            worker.join();
        },
        "GameObject::Create called off the main thread");
}
#endif

}  // namespace
