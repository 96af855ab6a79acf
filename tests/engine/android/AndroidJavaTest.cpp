#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"

namespace {

// Ends an SDK session through a handle it made, as the game does when it
// quits and when its objects go.
class SessionCloser : public engine::Component {
    BD_REFLECT_OBJECT(SessionCloser)
public:
    void OnAppQuit() override { Close("onQuit"); }
    void OnDestroyed() override { Close("onDestroyed"); }
    void Close(const std::string& method) {
        try {
            session.Call(method);
            outcomes->push_back(method);
        } catch (const engine::AndroidJavaException&) {
            outcomes->push_back(method + " refused");
        }
    }
    engine::AndroidJavaObject session;
    std::vector<std::string>* outcomes = nullptr;
};

}  // namespace

BD_REGISTER_TYPE(SessionCloser)
void SessionCloser::Reflect(engine::TypeBuilder<SessionCloser>& type) { type.Base<engine::Component>(); }

namespace {

using engine::AndroidBridge;
using engine::AndroidJavaClass;
using engine::JavaValue;

class AndroidJavaTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(AndroidJavaTest, CallsAreRecordedInOrderWithTheirArguments) {
    const AndroidJavaClass sdk("com.example.Sdk");
    const AndroidJavaClass other("com.example.Other");
    engine::JavaStringMap map;
    map.pairs = {{"b", "2"}, {"a", "1"}};
    sdk.CallStatic("first", {std::string("text"), int32_t{7}, int64_t{8}, 1.5f, 2.25, true, JavaValue(engine::JavaNull{})});
    other.CallStatic("second");
    sdk.CallStaticSig("third", "(Ljava/util/Map;)V", {map});

    const auto& calls = AndroidBridge::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(AndroidBridge::Describe(calls[0]), "com.example.Sdk.first(\"text\", 7, 8L, 1.5f, 2.25, true, null)");
    EXPECT_EQ(AndroidBridge::Describe(calls[1]), "com.example.Other.second()");
    EXPECT_EQ(calls[2].signature, "(Ljava/util/Map;)V");
    EXPECT_EQ(AndroidBridge::Describe(calls[2]), "com.example.Sdk.third({b=2, a=1})");  // insertion order kept
    ASSERT_EQ(AndroidBridge::CallsOf("com.example.Sdk").size(), 2u);
    EXPECT_EQ(AndroidBridge::CallsOf("com.example.Sdk")[1].method, "third");

    AndroidBridge::Clear();
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

TEST_F(AndroidJavaTest, ClassNamesAndSignaturesAreStoredOnceAndReadAsText) {
    // Classes made from separate buffers of one text: their calls share the
    // stored text, whoever named it.
    const std::string built = std::string("com.example.") + "Sdk";
    const AndroidJavaClass fromLiteral("com.example.Sdk");
    const AndroidJavaClass fromBuilt(built);
    fromLiteral.CallStaticSig("first", "(I)V", {int32_t{1}});
    fromBuilt.CallStaticSig("first", std::string("(I)") + "V", {int32_t{2}});
    fromBuilt.CallStatic("second");
    const engine::AndroidJavaObject thing = engine::AndroidJavaObject::New(built);
    thing.Call("third");

    const auto calls = AndroidBridge::Calls();
    ASSERT_EQ(calls.size(), 5u);
    for (const auto& call : calls) {
        EXPECT_EQ(&call.className.str(), &calls[0].className.str()) << AndroidBridge::Describe(call);
        EXPECT_EQ(call.className, built);
        EXPECT_EQ(call.className, "com.example.Sdk");
        EXPECT_NE(call.className, "com.example.Other");
    }
    EXPECT_EQ(&calls[1].signature.str(), &calls[0].signature.str());
    EXPECT_EQ(calls[1].signature, "(I)V");
    EXPECT_NE(calls[0].signature, calls[2].signature);
    EXPECT_TRUE(calls[2].signature.empty());  // none given
    EXPECT_EQ(calls[2].signature, engine::JavaName());
    EXPECT_EQ(calls[4].target.className, calls[0].className);
    EXPECT_EQ(calls[4].className + "." + calls[4].method, "com.example.Sdk.third");

    // Threads naming new classes at once agree on each stored text.
    constexpr int kThreads = 4, kNames = 64;
    std::vector<std::vector<const std::string*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < kNames; ++i)
                seen[t].push_back(&engine::JavaName("com.example.Threaded" + std::to_string(i)).str());
        });
    for (auto& thread : threads) thread.join();
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(*seen[0][7], "com.example.Threaded7");
}

TEST_F(AndroidJavaTest, ScriptedAnswersAndFailures) {
    const AndroidJavaClass sdk("com.example.Sdk");
    EXPECT_EQ(sdk.CallStatic("deviceId"), JavaValue(engine::JavaNull{}));  // nothing scripted
    AndroidBridge::SetReturn("com.example.Sdk", "deviceId", std::string("D-1"));
    EXPECT_EQ(sdk.CallStatic("deviceId"), JavaValue(std::string("D-1")));
    EXPECT_EQ(AndroidJavaClass("com.example.Other").CallStatic("deviceId"), JavaValue(engine::JavaNull{}));

    AndroidBridge::SetFailure("com.example.Sdk", "init", "java.lang.IllegalStateException");
    EXPECT_THROW(sdk.CallStatic("init", {std::string("key")}), engine::AndroidJavaException);
    ASSERT_EQ(AndroidBridge::Calls().size(), 4u);  // the failing call is still recorded
    EXPECT_EQ(AndroidBridge::Calls().back().method, "init");
    AndroidBridge::SetFailure("com.example.Sdk", "init", "");
    EXPECT_NO_THROW(sdk.CallStatic("init"));
}

TEST_F(AndroidJavaTest, HandlesAndRecordsBelongToOneApplication) {
    const engine::JavaObjectRef activity = std::get<engine::JavaObjectRef>(AndroidBridge::CurrentActivity());
    EXPECT_EQ(AndroidBridge::CurrentActivity(), JavaValue(activity));  // the same activity for the run
    const engine::JavaObjectRef account = AndroidBridge::NewObject("com.example.Account");
    EXPECT_NE(account.id, activity.id);
    EXPECT_EQ(AndroidBridge::Describe(JavaValue(account)), "com.example.Account#" + std::to_string(account.id));
    AndroidBridge::SetReturn("com.example.Sdk", "deviceId", std::string("D-1"));
    AndroidJavaClass("com.example.Sdk").CallStatic("deviceId");

    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    EXPECT_TRUE(AndroidBridge::Calls().empty());
    EXPECT_EQ(AndroidJavaClass("com.example.Sdk").CallStatic("deviceId"), JavaValue(engine::JavaNull{}));
    EXPECT_EQ(AndroidBridge::Activity()->id, 1);
}

// A worker that outlives its Application may still call the bridge while
// one Application ends and the next starts: its calls land in whichever
// record is current, never in freed memory (ASan), and the next run's
// record carries none of the previous run's state, its frame stamp included.
TEST_F(AndroidJavaTest, AWorkerOutlivingItsApplicationCallsWhileRunsEndAndStart) {
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread worker([&] {
        const AndroidJavaClass sdk("com.example.Late");
        while (!stop) {
            sdk.CallStatic("tick", {std::string("a text long enough to allocate")});
            AndroidBridge::SetReturn("com.example.Late", "other", int32_t{1});
            AndroidBridge::NewObject("com.example.Account");
            ++calls;
        }
    });
    for (int run = 0; run < 200; ++run) {
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        engine::TrakStandIn::Install();
    }
    stop = true;
    worker.join();
    EXPECT_GT(calls.load(), 0);

    // The frame a call off the main thread records is this run's.
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(1.0 / 60);
    AndroidJavaClass("com.example.Sdk").CallStatic("onMain");
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    std::thread([] { AndroidJavaClass("com.example.Sdk").CallStatic("offMain"); }).join();
    ASSERT_EQ(AndroidBridge::CallCount(), 1u);
    EXPECT_EQ(AndroidBridge::Calls()[0].frame, engine::Time::frameCount());
}

// A handle kept from an ended Application names no object of the next one,
// even where the next run hands out the same class and id: a call on it or
// with it is recorded and refused, and it never equals the new run's handle.
TEST_F(AndroidJavaTest, AHandleKeptFromAnEndedApplicationIsRefused) {
    engine::DeviceIdStandIn::Install();
    const AndroidJavaClass generator(engine::DeviceIdStandIn::ClassName);
    const engine::AndroidJavaObject kept = generator.CallStaticObject("instance");
    const JavaValue keptActivity = AndroidBridge::CurrentActivity();
    EXPECT_EQ(kept.Call("getDeviceId").index(), JavaValue(std::string()).index());
    // Its own Application may still use it while it ends.
    std::vector<std::string> outcomes;
    auto* closer = engine::GameObject::Create("Closer")->AddComponent<SessionCloser>();
    closer->session = engine::AndroidJavaObject::New("com.example.Session");
    closer->outcomes = &outcomes;

    m_App.reset();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"onQuit", "onDestroyed"}));
    m_App = std::make_unique<engine::Application>();
    engine::DeviceIdStandIn::Install();
    const engine::AndroidJavaObject fresh = generator.CallStaticObject("instance");
    EXPECT_NE(fresh.ref(), kept.ref());
    EXPECT_NE(AndroidBridge::CurrentActivity(), keptActivity);
    EXPECT_THROW(kept.Call("getDeviceId"), engine::AndroidJavaException);
    EXPECT_EQ(AndroidBridge::CallsOf(engine::DeviceIdStandIn::ClassName).size(), 2u);  // instance, the refused call
    EXPECT_NO_THROW(fresh.Call("getDeviceId"));
    // Passed as an argument (the old activity), it is refused the same way.
    auto flurry = engine::FlurryAgentStandIn::Install();
    const AndroidJavaClass agent(engine::FlurryAgentStandIn::ClassName);
    EXPECT_THROW(agent.CallStatic("init", {keptActivity, std::string("key")}), engine::AndroidJavaException);
    EXPECT_FALSE(flurry->inited());
    agent.CallStatic("init", {AndroidBridge::CurrentActivity(), std::string("key")});
    EXPECT_TRUE(flurry->inited());
}

}  // namespace
