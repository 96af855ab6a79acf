/*
 * Runs the event hub inside a live Application, with scenes built from lambdas, and checks two
 * things: that one hub exists at a time, and that events reach the right handlers. A test puts a
 * build function into Scenes::builds, loads that scene through the fixture, and then looks at
 * which GameObjects are left. The delivery tests register small recorder objects, raise events by
 * result code or text key, and compare one log string, so a wrong order of calls fails as surely
 * as a wrong number.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "foundation/events/EventManager.h"

namespace pb {
// Stand-in body of the reply message for this test only: the hub passes it
// by reference and never reads it.
class RetInfo {
public:
    int tag = 0;
};
}  // namespace pb

namespace {

using Zestrun::EventManager;
using Zestrun::RetCode;

// Scenes built in memory: each named scene runs its build function.
class Scenes : public engine::ISceneSource {
public:
    // Keyed by exact scene name. A test adds its entry before loading that name; otherwise Build
    // returns false and reports the name in the error.
    std::map<std::string, std::function<void(engine::SceneBuilder&)>> builds;
    bool Build(const std::string& name, engine::SceneBuilder& builder, std::string& error) override {
        auto it = builds.find(name);
        if (it == builds.end()) {
            error = "no scene " + name;
            return false;
        }
        it->second(builder);
        return true;
    }
};

// Installs m_Scenes as the scene source for one test and puts the former source back afterwards.
// The source is global to SceneManager, so without the restore a later test would inherit a
// pointer to a dead object.
class EventManagerTest : public ::testing::Test {
protected:
    EventManagerTest() { m_Previous = engine::SceneManager::SetSceneSource(&m_Scenes); }
    // The body runs before the members are destroyed, so the source is switched back while
    // m_Scenes still exists.
    ~EventManagerTest() override { engine::SceneManager::SetSceneSource(m_Previous); }

    // The frame step after the request lets the load take effect, so a caller can check the new
    // scene's objects as soon as this returns.
    void LoadScene(const std::string& name) {
        engine::SceneManager::LoadScene(name);
        engine::Application::StepFrame(0.02);
    }

    // Declared first, so it is constructed before the constructor body installs the scene source
    // and is destroyed after m_Scenes.
    engine::Application m_App;
    Scenes m_Scenes;
    engine::ISceneSource* m_Previous = nullptr;
};

// Writes its calls to a log it does not own. Callbacks hold its address, so a Screen has to
// outlive the triggers that may reach it.
struct Screen {
    std::string name;
    std::string* log;
    void OnRet(const Pb::RetInfo& info) { *log += name + std::to_string(info.tag) + " "; }
    // The cast throws std::bad_any_cast unless the value holds exactly a std::string, which is why
    // the tests wrap their text in std::string instead of passing a literal.
    void OnText(const std::any& value) { *log += name + ":" + std::any_cast<std::string>(value) + " "; }
};

TEST_F(EventManagerTest, AccessorMakesOneHubThatSurvivesSceneLoads) {
    m_Scenes.builds["Next"] = [](engine::SceneBuilder& b) { b.CreateObject("Floor"); };
    EXPECT_FALSE(EventManager::IsDestroy());
    EventManager* hub = EventManager::I();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(EventManager::I(), hub);
    EXPECT_EQ(hub->gameObject()->GetName(), "EventManager");
    EXPECT_EQ(engine::GameObject::Find("EventManager"), hub->gameObject());
    LoadScene("Next");
    // Finding Floor proves that the load took place, so the same hub afterwards means it survived,
    // not that nothing happened.
    ASSERT_NE(engine::GameObject::Find("Floor"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("EventManager"), hub->gameObject());
    EXPECT_EQ(EventManager::I(), hub);
}

// The scene brings a second hub while the first is alive. The newcomer's whole object must go, and
// the first must keep its handlers: M6 comes from a callback registered before the load. IsDestroy
// stays false although a hub was destroyed, because it was not the current one.
TEST_F(EventManagerTest, HubPlacedInALaterSceneDestroysItself) {
    std::string log;
    Screen menu{"M", &log};
    EventManager* hub = EventManager::I();
    hub->AddHandler(RetCode::FRIEND_ONLINE, EventManager::RetInfoCallback(&menu, &Screen::OnRet));
    m_Scenes.builds["WithHub"] = [](engine::SceneBuilder& b) {
        b.AddComponent<EventManager>(b.CreateObject("SceneHub"));
    };
    LoadScene("WithHub");
    EXPECT_EQ(engine::GameObject::Find("SceneHub"), nullptr);
    EXPECT_EQ(EventManager::I(), hub);
    Pb::RetInfo info;
    info.tag = 6;
    EventManager::I()->TriggerEvent(RetCode::FRIEND_ONLINE, info);
    EXPECT_EQ(log, "M6 ");
    EXPECT_FALSE(EventManager::IsDestroy());
}

TEST_F(EventManagerTest, DestroyedHubIsMadeAfreshAndEmpty) {
    std::string log;
    Screen menu{"M", &log};
    EventManager* hub = EventManager::I();
    hub->AddHandler("OnJoinWaitingRoom", EventManager::ObjectCallback(&menu, &Screen::OnText));
    engine::Object::Destroy(hub->gameObject());
    // The destroy request is completed by this frame step; IsDestroy is read after it.
    engine::Application::StepFrame(0.02);
    EXPECT_TRUE(EventManager::IsDestroy());
    EventManager* fresh = EventManager::I();
    EXPECT_FALSE(EventManager::IsDestroy());
    EXPECT_TRUE(fresh->m_StringDict.empty());
    EXPECT_TRUE(fresh->m_RetCodeDict.empty());
    fresh->TriggerEvent("OnJoinWaitingRoom", std::any(std::string("room")));
    EXPECT_EQ(log, "");
}

TEST_F(EventManagerTest, KeysAreSeparateAndExact) {
    std::string log;
    Screen a{"A", &log}, b{"B", &log};
    EventManager* hub = EventManager::I();
    const EventManager::ObjectCallback onA(&a, &Screen::OnText);
    hub->AddHandler("OnJoinWaitingRoom", onA);
    hub->AddHandler("OnJoinWaitingRoom", onA);
    hub->AddHandler("Other", onA);
    hub->AddHandler("Other", EventManager::ObjectCallback(&b, &Screen::OnText));
    hub->TriggerEvent("OnJoinWaitingRoom", std::any(std::string("x")));
    EXPECT_EQ(log, "A:x ");
    // Removes with a newly made callback, which matches onA because it has the same object and
    // method. A stays registered under the other key, so the next two triggers log B:y and then
    // A:z.
    hub->RemoveHandler("Other", EventManager::ObjectCallback(&a, &Screen::OnText));
    log.clear();
    hub->TriggerEvent("Other", std::any(std::string("y")));
    hub->TriggerEvent("OnJoinWaitingRoom", std::any(std::string("z")));
    hub->TriggerEvent("onjoinwaitingroom", std::any(std::string("never")));
    hub->TriggerEvent("Unknown", std::any(std::string("never")));
    hub->RemoveHandler("Unknown", onA);
    EXPECT_EQ(log, "B:y A:z ");
    // Removing the last callback keeps the key's entry.
    hub->RemoveHandler("OnJoinWaitingRoom", onA);
    EXPECT_EQ(hub->m_StringDict.count("OnJoinWaitingRoom"), 1u);
    log.clear();
    hub->TriggerEvent("OnJoinWaitingRoom", std::any(std::string("gone")));
    EXPECT_EQ(log, "");
}

// A menu handler that, like the main scene's, raises a text event from a
// result-code handler and registers another handler meanwhile.
struct MainScene {
    std::string* log;
    Screen* team;
    void OnJoin(const Pb::RetInfo& info) {
        *log += "join ";
        // Adds to the handler set that is being run at this moment. On a second trigger the same
        // callback is added again and, as a duplicate, changes nothing.
        EventManager::I()->AddHandler(RetCode::JOIN_WAITING_ROOM_ACK,
                                      EventManager::RetInfoCallback(team, &Screen::OnRet));
        EventManager::I()->TriggerEvent("OnJoinWaitingRoom", std::any(std::string(std::to_string(info.tag))));
    }
};

// The text event runs to its end inside OnJoin. The first trigger therefore logs join and P:10,
// without T, which was added too late for that round; the second logs T10 after the nested P:10.
TEST_F(EventManagerTest, HandlerMayRegisterAndRaiseDuringTrigger) {
    std::string log;
    Screen team{"T", &log}, panel{"P", &log};
    MainScene main{&log, &team};
    EventManager* hub = EventManager::I();
    hub->AddHandler(RetCode::JOIN_WAITING_ROOM_ACK, EventManager::RetInfoCallback(&main, &MainScene::OnJoin));
    hub->AddHandler("OnJoinWaitingRoom", EventManager::ObjectCallback(&panel, &Screen::OnText));
    Pb::RetInfo info;
    info.tag = 10;
    EXPECT_NO_THROW(hub->TriggerEvent(RetCode::JOIN_WAITING_ROOM_ACK, info));
    EXPECT_EQ(log, "join P:10 ");
    log.clear();
    hub->TriggerEvent(RetCode::JOIN_WAITING_ROOM_ACK, info);
    EXPECT_EQ(log, "join P:10 T10 ");
}

struct Failing {
    void OnRet(const Pb::RetInfo&) { throw std::runtime_error("handler failed"); }
};

TEST_F(EventManagerTest, HandlerErrorReachesTheCaller) {
    std::string log;
    Failing failing;
    Screen after{"A", &log};
    EventManager* hub = EventManager::I();
    hub->AddHandler(RetCode::FAIL_POPUP, EventManager::RetInfoCallback(&failing, &Failing::OnRet));
    hub->AddHandler(RetCode::FAIL_POPUP, EventManager::RetInfoCallback(&after, &Screen::OnRet));
    EXPECT_THROW(hub->TriggerEvent(RetCode::FAIL_POPUP, Pb::RetInfo()), std::runtime_error);
    // The failing handler was registered first, so the error leaves TriggerEvent before the
    // recorder gets its turn.
    EXPECT_EQ(log, "");
}

}  // namespace
