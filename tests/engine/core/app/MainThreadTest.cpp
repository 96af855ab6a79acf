#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/object/Transform.h"

namespace {

TEST(MainThread, TheApplicationsThreadIsTheMainThread) {
    {
        engine::Application app;
        EXPECT_TRUE(engine::MainThread::IsCurrent());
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
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            engine::Application app;
            std::thread worker([] { engine::GameObject::Create("FromWorker"); });
            worker.join();
        },
        "GameObject::Create called off the main thread");
}

class Plain : public engine::Component {};

TEST(MainThreadDeathTest, ReadingOrChangingObjectsOffTheMainThreadStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;                      // the entry point named in the message
        void (*call)(engine::Component* on);   // uses it from a worker thread
    };
    const Case cases[] = {
        {"GameObject::GetComponent", [](engine::Component* c) { (void)c->gameObject()->GetComponent<Plain>(); }},
        {"GameObject::GetComponentsInChildren",
         [](engine::Component* c) { (void)c->gameObject()->GetComponentsInChildren<Plain>(); }},
        {"Transform::position", [](engine::Component* c) { (void)c->transform()->position(); }},
        {"Transform::SetLocalPosition",
         [](engine::Component* c) { c->transform()->SetLocalPosition({1, 2, 3}); }},
        {"Transform::childCount", [](engine::Component* c) { (void)c->transform()->childCount(); }},
        {"Component::enabled", [](engine::Component* c) { (void)c->enabled(); }},
        {"Component::SetEnabled", [](engine::Component* c) { c->SetEnabled(false); }},
        {"Component::StopAllRoutines", [](engine::Component* c) { c->StopAllRoutines(); }},
        {"Component::CancelInvoke", [](engine::Component* c) { c->CancelInvoke(); }},
        {"Component::IsInvoking", [](engine::Component* c) { (void)c->IsInvoking("Ping"); }},
        {"GameObject::SendMessage", [](engine::Component* c) { c->gameObject()->SendMessage("Ping"); }},
        {"SceneManager::GetActiveScene", [](engine::Component*) { (void)engine::SceneManager::GetActiveScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(
            {
                engine::Application app;
                engine::Component* on = engine::GameObject::Create("Target")->AddComponent<Plain>();
                std::thread worker([&] { c.call(on); });
                worker.join();
            },
            std::string(c.what) + " called off the main thread");
    }
}
#endif

}  // namespace
