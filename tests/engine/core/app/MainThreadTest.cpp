/*
 * Checks which thread counts as the main one, and that engine calls made from another thread end
 * the process with a message naming the call. The first test asks the question from workers, once
 * while an Application lives and once after it has gone. The others are death tests, built only
 * when NDEBUG is not defined: a child process creates an Application, starts a worker and lets it
 * make the forbidden call. The larger one is driven by a table whose rows pair the name expected
 * in the message with a lambda that makes the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"

namespace {

TEST(MainThread, TheApplicationsThreadIsTheMainThread) {
    {
        engine::Application app;
        EXPECT_TRUE(engine::MainThread::IsCurrent());
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // worker really wrote its result. The flag is a plain bool, and the join is what orders
        // the worker's write before the read.
        bool onWorker = true;
        std::thread worker([&] { onWorker = engine::MainThread::IsCurrent(); });
        worker.join();
        EXPECT_FALSE(onWorker);
    }
    // The Application ended with the scope above. This flag starts false for the same reason that
    // onWorker started true.
    bool afterwards = false;
    std::thread worker([&] { afterwards = engine::MainThread::IsCurrent(); });
    worker.join();
    EXPECT_TRUE(afterwards) << "without an Application no thread is singled out";
}

#ifndef NDEBUG
TEST(MainThreadDeathTest, EngineObjectsOffTheMainThreadStopTheProgram) {
    // In this style the child starts the test binary afresh and runs this test from its beginning
    // instead of continuing from a bare fork, which matters because the statement starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Dying is not enough: the child's stderr must also contain the message. If the worker's call
    // returned, the join would let the statement finish and the expectation would fail.
    EXPECT_DEATH(
        {
            engine::Application app;
            std::thread worker([] { engine::GameObject::Create("FromWorker"); });
            worker.join();
        },
        "GameObject::Create called off the main thread");
}

class Plain : public engine::Component {};

// An engine-managed data object, owned by game code rather than by a scene.
class DataObject : public engine::Object {};
// The static belongs to one process. The death statements run in separate children, so the row
// that deletes the object cannot leave a dangling pointer for another row.
DataObject* KeptDataObject() {
    static DataObject* kept = nullptr;
    if (!kept) kept = new DataObject;  // made on the first call, which is on the main thread below
    return kept;
}

TEST(MainThreadDeathTest, EveryMainThreadOnlyEntryPointStopsTheProgramOffIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;                      // the entry point named in the message
        // A plain function pointer, so the lambdas cannot capture; a row reaches its objects
        // through `on` or through static functions.
        void (*call)(engine::Component* on);   // uses it from a worker thread
    };
    // Each name is searched for as a pattern anywhere in the output, so "Object::SetName" would
    // also match a message from "GameObject::SetName". That row therefore calls through a
    // DataObject, which is not a GameObject.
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
        // Creation, destruction and the object's own settings.
        {"GameObject::AddComponent", [](engine::Component* c) { c->gameObject()->AddComponent(std::unique_ptr<engine::Component>()); }},
        {"GameObject::SetActive", [](engine::Component* c) { c->gameObject()->SetActive(false); }},
        {"Object::Destroy", [](engine::Component* c) { engine::Object::Destroy(c->gameObject()); }},
        {"destroying an engine object", [](engine::Component*) { delete KeptDataObject(); }},
        {"GameObject::SetName", [](engine::Component* c) { c->gameObject()->SetName("Renamed"); }},
        {"Object::SetName", [](engine::Component*) { DataObject* d = KeptDataObject(); d->SetName("Renamed"); }},
        {"GameObject::SetTag", [](engine::Component* c) { c->gameObject()->SetTag("Player"); }},
        {"GameObject::CompareTag", [](engine::Component* c) { (void)c->gameObject()->CompareTag("Player"); }},
        {"GameObject::SetLayer", [](engine::Component* c) { c->gameObject()->SetLayer(3); }},
        // Transform setters and finds.
        {"Transform::SetPosition", [](engine::Component* c) { c->transform()->SetPosition({1, 2, 3}); }},
        {"Transform::SetParent", [](engine::Component* c) { c->transform()->SetParent(nullptr); }},
        {"GameObject::Find", [](engine::Component*) { (void)engine::GameObject::Find("Target"); }},
        {"GameObject::FindWithTag", [](engine::Component*) { (void)engine::GameObject::FindWithTag("Player"); }},
        {"Transform::Find", [](engine::Component* c) { (void)c->transform()->Find("child"); }},
        {"Object::FindById", [](engine::Component* c) { (void)engine::Object::FindById(c->GetInstanceID()); }},
        {"Object::IsAliveId", [](engine::Component* c) { (void)engine::Object::IsAliveId(c->GetInstanceID()); }},
        // Testing a Ref reads the handle table that creation on the main thread may be growing.
        {"Ref::operator bool", [](engine::Component* c) { (void)static_cast<bool>(engine::Ref<engine::Component>(c)); }},
        {"Ref::Get", [](engine::Component* c) { (void)engine::Ref<engine::Component>(c).Get(); }},
        {"Object::IsAlive", [](engine::Component* c) { (void)c->IsAlive(); }},
        // Clocks, random numbers and the queue (the stores: tests/engine/io).
        {"Time", [](engine::Component*) { (void)engine::Time::deltaTime(); }},
        {"Time::SetTimeScale", [](engine::Component*) { engine::Time::SetTimeScale(0.5f); }},
        {"Time::realtimeSinceStartup", [](engine::Component*) { (void)engine::Time::realtimeSinceStartup(); }},
        {"engine::Random", [](engine::Component*) { (void)engine::Random::value(); }},
        {"engine::Random", [](engine::Component*) { engine::Random::InitState(7); }},
        {"MainThreadQueue::Drain", [](engine::Component*) { engine::MainThreadQueue::Drain(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the Application comes first, then Target and the kept object are made
        // on its thread, so the row's own call is the only engine work left to the worker.
        EXPECT_DEATH(
            {
                engine::Application app;
                engine::Component* on = engine::GameObject::Create("Target")->AddComponent<Plain>();
                (void)KeptDataObject();
                std::thread worker([&] { c.call(on); });
                worker.join();
            },
            std::string(c.what) + " called off the main thread");
    }
}
#endif

}  // namespace
