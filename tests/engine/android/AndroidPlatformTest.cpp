#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <stdexcept>
#include <thread>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"

namespace {

using engine::AndroidBridge;
using engine::AndroidCall;
using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidJavaObject;
using engine::JavaNull;
using engine::JavaObjectRef;
using engine::JavaSecret;
using engine::JavaValue;

// A receiver of platform callbacks: one method registered with a text.
class CallbackSink : public engine::Component {
    BD_REFLECT_OBJECT(CallbackSink)
public:
    // The text is stored before anything is thrown, so a test can tell that a failing callback did
    // arrive.
    void OnPlatformText(const std::string& text) {
        received.push_back(text);
        if (text == "throw") throw std::runtime_error("the receiver failed");
        if (text == "throw-other") throw 7;  // not a std::exception
    }
    // Public but absent from Reflect, so the bridge cannot find it by name; the prefix would give
    // it away in received if it were called.
    void Unlisted(const std::string& text) { received.push_back("unlisted:" + text); }
    std::vector<std::string> received;
};

// A receiver that does something drastic from inside its callback.
class DrasticSink : public engine::Component {
    BD_REFLECT_OBJECT(DrasticSink)
public:
    // Stores the text first, because the "destroy" branch frees this component; after that branch
    // the remaining comparisons read the argument and not a member.
    void OnPlatformText(const std::string& text) {
        received.push_back(text);
        if (text == "destroy") engine::Object::DestroyImmediate(gameObject());
        if (text == "quit") engine::Application::Quit();
        // "second" matches none of the branches, so the resending stops after one round.
        if (text == "again") AndroidBridge::SendToGame(gameObject()->GetName(), "OnPlatformText", "second");
        // Blocks the main thread in the middle of a delivery until the UI thread has run the
        // lambda. A bridge that held a lock the UI thread needs while calling receivers would hang
        // here.
        if (text == "wait") waited = AndroidBridge::RunOnUiThreadAndWait([] { return 5; });
    }
    std::vector<std::string> received;
    int waited = 0;
};

}  // namespace

// The registrations and the Reflect definitions stand outside the unnamed namespace; its names are
// still visible here without a qualifier.
BD_REGISTER_TYPE(CallbackSink)
BD_REGISTER_TYPE(DrasticSink)

void DrasticSink::Reflect(engine::TypeBuilder<DrasticSink>& type) {
    // The string is the name SendToGame looks for, so it has to match what the tests send.
    type.Base<engine::Component>().Method("OnPlatformText", &DrasticSink::OnPlatformText);
}

void CallbackSink::Reflect(engine::TypeBuilder<CallbackSink>& type) {
    // Unlisted is left out here, and that is what makes a callback to it unreachable.
    type.Base<engine::Component>().Method("OnPlatformText", &CallbackSink::OnPlatformText);
}

namespace {

class AndroidPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    // Resetting an empty pointer does nothing, so a test that already ended its application may
    // finish that way.
    void TearDown() override { m_App.reset(); }
    // Queued callbacks are delivered inside this step, so tests call it between sending and
    // checking.
    static void Frame() { engine::Application::StepFrame(1.0 / 60); }

    // Makes the object but does not register its name with the bridge; tests do that themselves,
    // and one relies on the difference. The object owns the returned component, so the pointer is
    // good until the object or the application goes.
    CallbackSink* MakeReceiver(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        return go->AddComponent<CallbackSink>();
    }

    std::unique_ptr<engine::Application> m_App;
};

// A stand-in that counts its calls and refuses one method.
class CountingStandIn : public engine::AndroidStandIn {
public:
    // Counts before it decides, so a refused call is counted too. "self" hands back the call's
    // target, which lets a test see which object the bridge passed along; other methods answer
    // with their own name.
    JavaValue OnCall(const AndroidCall& call) override {
        ++calls;
        if (call.method == "refuse") throw AndroidJavaException("java.lang.IllegalStateException");
        if (call.method == "self") return call.target;
        return std::string("stand-in:" + call.method);
    }
    int calls = 0;
};

TEST_F(AndroidPlatformTest, ScriptsComeBeforeTheStandInAndEveryCallIsRecorded) {
    auto standIn = std::make_shared<CountingStandIn>();
    AndroidBridge::Install("com.example.Sdk", standIn);
    const AndroidJavaClass sdk("com.example.Sdk");
    EXPECT_EQ(sdk.CallStatic("version"), JavaValue(std::string("stand-in:version")));
    AndroidBridge::SetReturn("com.example.Sdk", "version", int32_t{3});
    EXPECT_EQ(sdk.CallStatic("version"), JavaValue(int32_t{3}));
    // The return value scripted above is still set, and the failure wins over it.
    AndroidBridge::SetFailure("com.example.Sdk", "version", "java.lang.SecurityException");
    EXPECT_THROW(sdk.CallStatic("version"), AndroidJavaException);
    EXPECT_THROW(sdk.CallStatic("refuse"), AndroidJavaException);  // the stand-in's own failure
    EXPECT_EQ(standIn->calls, 2);
    // Three "version" calls and one "refuse", the two that threw among them.
    EXPECT_EQ(AndroidBridge::CallsOf("com.example.Sdk").size(), 4u);

    AndroidBridge::Install("com.example.Sdk", nullptr);
    EXPECT_EQ(sdk.CallStatic("other"), JavaValue(JavaNull{}));
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    EXPECT_EQ(AndroidBridge::InstalledStandIn("com.example.Sdk"), nullptr);
}

TEST_F(AndroidPlatformTest, ObjectsAreMadeCalledAndReadFromAnswers) {
    auto standIn = std::make_shared<CountingStandIn>();
    AndroidBridge::Install("com.example.Thing", standIn);
    // Making an object is itself recorded as a call, under the constructor's reserved method name
    // and with the new object as its target.
    const AndroidJavaObject thing = AndroidJavaObject::New("com.example.Thing", {int32_t{5}});
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing.Call("self"), JavaValue(thing.ref()));
    const auto calls = AndroidBridge::CallsOf("com.example.Thing");
    // The constructor and "self", in that order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, engine::JavaConstructor);
    EXPECT_EQ(calls[0].target, thing.ref());
    EXPECT_EQ(calls[1].target, thing.ref());

    // "instance" singletons come back as objects; null is none; another value an error.
    AndroidBridge::SetReturn("com.example.Single", "instance", thing.ref());
    EXPECT_EQ(AndroidJavaClass("com.example.Single").CallStaticObject("instance").ref(), thing.ref());
    AndroidBridge::SetReturn("com.example.Single", "instance", JavaNull{});
    EXPECT_TRUE(AndroidJavaClass("com.example.Single").CallStaticObject("instance").IsNull());
    AndroidBridge::SetReturn("com.example.Single", "instance", std::string("not an object"));
    // A text is not quietly read as a missing object; it throws, while the null above gives an
    // empty handle.
    EXPECT_THROW(AndroidJavaClass("com.example.Single").CallStaticObject("instance"), AndroidJavaException);
    // A default handle names no object, so a call on it has no target and throws.
    EXPECT_THROW(AndroidJavaObject().Call("anything"), AndroidJavaException);
}

// Reads each kind of answer both as a text and as a boolean. Null is accepted by both, as "" and
// as false; otherwise there is no conversion, so a number 1 is not true and true is not a text.
TEST_F(AndroidPlatformTest, AnswersOfTheWrongTypeNameTheClassAndMethod) {
    struct Case {
        JavaValue answer;
        const char* text;  // what JavaText gives; null: it throws
        int boolean;       // what JavaBool gives: 0, 1, or -1 when it throws
    };
    // One row for each kind of value tried, with what the two readers make of it.
    const Case cases[] = {
        {JavaNull{}, "", 0},
        {std::string("abc"), "abc", -1},
        {JavaSecret{"hidden"}, "hidden", -1},
        {true, nullptr, 1},
        {int32_t{1}, nullptr, -1},
        {2.5, nullptr, -1},
        {JavaObjectRef{"com.example.X", 4}, nullptr, -1},
    };
    for (const Case& c : cases) {
        const std::string what = AndroidBridge::Describe(c.answer);
        // A null text marks a row that must throw. It is caught by hand instead of with
        // EXPECT_THROW because the message has to name the class and method, joined by a dot.
        if (c.text) {
            EXPECT_EQ(engine::JavaText(c.answer, "com.example.Sdk", "name"), c.text) << what;
        } else {
            try {
                engine::JavaText(c.answer, "com.example.Sdk", "name");
                // Reached only when the read did not throw, which would otherwise pass silently.
                ADD_FAILURE() << what << " read as a text";
            } catch (const AndroidJavaException& e) {
                EXPECT_NE(std::string(e.what()).find("com.example.Sdk.name"), std::string::npos) << e.what();
            }
        }
        // -1 marks a row where the boolean read must throw; 0 and 1 are the expected values.
        if (c.boolean >= 0)
            EXPECT_EQ(engine::JavaBool(c.answer, "com.example.Sdk", "flag"), c.boolean == 1) << what;
        else
            EXPECT_THROW(engine::JavaBool(c.answer, "com.example.Sdk", "flag"), AndroidJavaException) << what;
    }
}

// A secret argument is masked when a call is described, while a plain text beside it is shown in
// quotes. The masking is in the description alone: the stored argument can still be read in full,
// so code that prints arguments directly would reveal it.
TEST_F(AndroidPlatformTest, SecretsShowOnlyTheirLength) {
    AndroidJavaClass("com.example.Sdk").CallStatic("init", {JavaSecret{"abcdef"}, std::string("plain")});
    EXPECT_EQ(AndroidBridge::Describe(AndroidBridge::Calls().back()), "com.example.Sdk.init(<text 6 bytes>, \"plain\")");
    EXPECT_EQ(engine::JavaTextArg(AndroidBridge::Calls().back().args[0]), "abcdef");  // the record keeps it
}

// Without an activity the optional is empty and the Java-side value is null, which lets a test see
// how a caller copes. Setting the saved value back restores the same handle.
TEST_F(AndroidPlatformTest, TheActivityCanBeRemovedForOneApplication) {
    const auto activity = AndroidBridge::Activity();
    ASSERT_TRUE(activity.has_value());
    AndroidBridge::SetActivity(std::nullopt);
    EXPECT_FALSE(AndroidBridge::Activity().has_value());
    EXPECT_EQ(AndroidBridge::CurrentActivity(), JavaValue(JavaNull{}));
    AndroidBridge::SetActivity(activity);
    EXPECT_EQ(AndroidBridge::Activity(), activity);
    // Removed once more before the restart, so the activity found afterwards has to be the new
    // application's own.
    AndroidBridge::SetActivity(std::nullopt);
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    EXPECT_TRUE(AndroidBridge::Activity().has_value());
}

// Covers both ways to reach the UI thread: a wait, which brings back the result or the exception,
// and a post, which returns nothing and has its errors logged. Both are refused from a thread that
// is neither of the two, and after the application has ended.
TEST_F(AndroidPlatformTest, TheUiThreadRunsTasksAndHandsBackResultsAndErrors) {
    const auto mainId = std::this_thread::get_id();
    EXPECT_FALSE(AndroidBridge::IsUiThread());
    std::thread::id uiId;
    // The inner wait gives 41 and the outer adds 1, so 42 shows that both ran, with the inner one
    // run in place.
    const int answer = AndroidBridge::RunOnUiThreadAndWait([&] {
        uiId = std::this_thread::get_id();
        EXPECT_TRUE(AndroidBridge::IsUiThread());
        // A wait from the UI thread itself runs at once instead of waiting for ever.
        return AndroidBridge::RunOnUiThreadAndWait([] { return 41; }) + 1;
    });
    EXPECT_EQ(answer, 42);
    EXPECT_NE(uiId, mainId);
    // The exception is thrown on the UI thread and comes out of the wait on the calling thread.
    EXPECT_THROW(AndroidBridge::RunOnUiThreadAndWait([]() -> int { throw AndroidJavaException("java.lang.Error"); }),
                 AndroidJavaException);

    // A posted task that throws is logged, and the thread goes on.
    engine::LogCapture log;
    AndroidBridge::RunOnUiThread([] { throw std::runtime_error("posted task broke"); });
    AndroidBridge::RunOnUiThread([] { throw 3; });
    // Tasks run in order, so once this wait returns both broken posts have been handled and the
    // log can be counted.
    EXPECT_EQ(AndroidBridge::RunOnUiThreadAndWait([] { return 7; }), 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "posted task broke"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a std::exception"), 1);

    // Posts run in order.
    std::vector<int> order;
    // The index is captured by value, since the loop moves on before the task runs; the vector is
    // shared by reference.
    for (int i = 0; i < 5; ++i) AndroidBridge::RunOnUiThread([&order, i] { order.push_back(i); });
    // An empty task used as a barrier: after it the five posts are done, and the vector can be
    // read here without a race.
    AndroidBridge::RunOnUiThreadAndWait([] {});
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));

    std::thread other([] { EXPECT_THROW(AndroidBridge::RunOnUiThread([] {}), InvalidOperationException); });
    other.join();
    m_App.reset();
    // With the application gone there is no UI thread to post to, so even the main thread is
    // refused.
    EXPECT_THROW(AndroidBridge::RunOnUiThread([] {}), InvalidOperationException);
}

// Each text makes the receiver do something that could upset the delivery loop while it is
// running: resend, wait, destroy itself or quit. The bridge has to finish the frame without
// touching a destroyed component.
TEST_F(AndroidPlatformTest, ReceiversMayDestroyQuitResendOrWaitInsideTheirCallback) {
    auto* go = engine::GameObject::Create("Drastic");
    auto* first = go->AddComponent<DrasticSink>();
    // It sits behind the first component, so "destroy" removes it while the delivery may still
    // have it to visit.
    go->AddComponent<CallbackSink>();  // a second callable component after the first
    AndroidBridge::RegisterReceiver("Drastic");
    AndroidBridge::SendToGame("Drastic", "OnPlatformText", "again");
    AndroidBridge::SendToGame("Drastic", "OnPlatformText", "wait");
    Frame();
    // "second" was sent during this frame's delivery and is not among them, which keeps a receiver
    // that resends from looping within one frame.
    EXPECT_EQ(first->received, (std::vector<std::string>{"again", "wait"}));
    EXPECT_EQ(first->waited, 5);
    Frame();
    EXPECT_EQ(first->received.back(), "second");  // a callback sent from a callback comes a frame later

    engine::LogCapture log;
    // Both texts are queued for one frame. The first destroys the object together with its
    // components, so the pointer in first must not be used from here on.
    AndroidBridge::SendToGame("Drastic", "OnPlatformText", "destroy");  // the second component goes with it
    AndroidBridge::SendToGame("Drastic", "OnPlatformText", "after");
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Drastic.OnPlatformText"), 1);  // no object any more

    auto* quitter = engine::GameObject::Create("Quitter")->AddComponent<DrasticSink>();
    AndroidBridge::RegisterReceiver("Quitter");
    AndroidBridge::SendToGame("Quitter", "OnPlatformText", "quit");
    // Queued behind the quit, so the delivery meets a further callback after the application has
    // been told to stop.
    AndroidBridge::SendToGame("Quitter", "OnPlatformText", "after quit");
    Frame();
    // Either state is accepted: the quit may be under way or complete when the step returns.
    EXPECT_TRUE(engine::Application::hasQuit() || engine::Application::isQuitting());
    (void)quitter;
}

// Sends from the main thread, the UI thread and a plain worker, and expects the receiver to see
// nothing until the next frame and then the three texts in the order they were sent.
TEST_F(AndroidPlatformTest, CallbacksReachRegisteredReceiversAtTheNextFrame) {
    CallbackSink* sink = MakeReceiver("SdkReceiver");
    AndroidBridge::RegisterReceiver("SdkReceiver");
    AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "from main");
    // Waiting here, and joining the worker below, makes one send finish before the next begins;
    // without that the expected order would be a matter of chance.
    AndroidBridge::RunOnUiThreadAndWait([] { AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "from ui"); });
    std::thread other([] { AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "from another thread"); });
    other.join();
    EXPECT_TRUE(sink->received.empty());  // nothing before the frame starts
    Frame();
    EXPECT_EQ(sink->received, (std::vector<std::string>{"from main", "from ui", "from another thread"}));

    // A receiver that throws is logged; the next callback still arrives.
    engine::LogCapture log;
    // One text throws a standard exception and the next an int, so the delivery has to catch both
    // kinds to reach the third.
    AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "throw");
    AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "throw-other");
    AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "after");
    Frame();
    EXPECT_EQ(sink->received.back(), "after");
    EXPECT_GE(log.Count(engine::LogLevel::Error), 2);
}

// Four callbacks fail for four different reasons: a name not registered, a method not reflected, a
// method that does not take a text, and a registered name with no object behind it. Each is
// dropped with a warning that names the target and method.
TEST_F(AndroidPlatformTest, UnreachableCallbacksAreDroppedWithOneWarningThatHidesTheText) {
    CallbackSink* sink = MakeReceiver("SdkReceiver");
    // This object exists and has the method, so the missing registration is the single reason it
    // is not reached.
    MakeReceiver("Unregistered");
    AndroidBridge::RegisterReceiver("SdkReceiver");
    AndroidBridge::RegisterReceiver("Absent");
    engine::LogCapture log;
    // Sent twice, eight callbacks in all, yet the counts below are 1 for each target and method: a
    // repeat adds no further warning.
    for (int i = 0; i < 2; ++i) {
        AndroidBridge::SendToGame("Unregistered", "OnPlatformText", "secret-1");
        AndroidBridge::SendToGame("SdkReceiver", "Unlisted", "secret-2");    // not registered as callable
        AndroidBridge::SendToGame("SdkReceiver", "Destroy", "secret-3");     // no text form
        AndroidBridge::SendToGame("Absent", "OnPlatformText", "secret-4");   // no such object
    }
    Frame();
    EXPECT_TRUE(sink->received.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Unregistered.OnPlatformText"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SdkReceiver.Unlisted"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "SdkReceiver.Destroy"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Absent.OnPlatformText"), 1);
    // Each text sent above contains this word, so a log line that quoted one would be caught.
    EXPECT_FALSE(log.Contains("secret"));

    // Registration is counted; the last unregister ends it.
    AndroidBridge::RegisterReceiver("SdkReceiver");
    AndroidBridge::UnregisterReceiver("SdkReceiver");
    // Registered at the top and again just above makes 2; one unregister leaves 1, so the name
    // still counts as a receiver. The next brings it to 0.
    EXPECT_TRUE(AndroidBridge::IsReceiver("SdkReceiver"));
    AndroidBridge::UnregisterReceiver("SdkReceiver");
    AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "late");
    Frame();
    EXPECT_TRUE(sink->received.empty());
}

// Ends the application while a UI task is still running and another is queued. The running task
// finishes, but its callback and its Java call must not turn up in the next application, and the
// queued task must not run.
TEST_F(AndroidPlatformTest, WorkFinishingAfterItsApplicationEndedIsDropped) {
    MakeReceiver("SdkReceiver");
    AndroidBridge::RegisterReceiver("SdkReceiver");
    std::atomic<bool> started{false}, finished{false};
    // The lambda uses this function's locals by reference, which holds because ending the
    // application waits for the running task.
    AndroidBridge::RunOnUiThread([&] {
        // The main thread spins on this flag, so the application ends during the task and not
        // before it has begun.
        started = true;
        // Keeps the task busy long enough for the ending to be under way when it sends and calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        AndroidBridge::SendToGame("SdkReceiver", "OnPlatformText", "too late");
        AndroidJavaClass("com.example.Sdk").CallStatic("late");
        finished = true;
    });
    AndroidBridge::RunOnUiThread([] { ADD_FAILURE() << "a task queued behind the ending ran"; });
    while (!started) std::this_thread::yield();
    m_App.reset();  // joins the UI thread once its running task is done
    EXPECT_TRUE(finished);

    m_App = std::make_unique<engine::Application>();
    // The same name is used and registered again, so a callback that had survived the restart
    // would be delivered here.
    CallbackSink* next = MakeReceiver("SdkReceiver");
    AndroidBridge::RegisterReceiver("SdkReceiver");
    Frame();
    EXPECT_TRUE(next->received.empty());
    // The task's "late" call must not have landed in the new record either.
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

// --- stand-ins -------------------------------------------------------------------

TEST_F(AndroidPlatformTest, TheClipboardKeepsItsTextAndRefusesOtherThreads) {
    auto clipboard = engine::ClipboardStandIn::Install();
    const AndroidJavaObject tools = AndroidJavaObject::New(engine::ClipboardStandIn::ClassName);
    const JavaValue activity = AndroidBridge::CurrentActivity();
    EXPECT_THROW(tools.Call("copyTextToClipboard", {activity, std::string("x")}), AndroidJavaException);
    // One mebibyte of patterned bytes. Since 31 is odd, i * 31 + 7 passes through all 256 byte
    // values, zero among them, so a copy that stopped at a zero byte or changed the encoding would
    // not compare equal.
    std::string big(1 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    EXPECT_EQ(AndroidBridge::RunOnUiThreadAndWait(
                  [&] { return tools.Call("copyTextToClipboard", {activity, JavaSecret{big}}); }),
              JavaValue(true));
    EXPECT_EQ(AndroidBridge::RunOnUiThreadAndWait(
                  [&] { return engine::JavaText(tools.Call("getTextFromClipboard", {activity}), "c", "m"); }),
              big);
    // On the right thread this time, but with null in place of the activity, which is refused as
    // well.
    EXPECT_THROW(AndroidBridge::RunOnUiThreadAndWait(
                     [&] { return tools.Call("getTextFromClipboard", {JavaValue(JavaNull{})}); }),
                 AndroidJavaException);
    // The refused copy at the top is not counted.
    EXPECT_EQ(clipboard->copies(), 1);
}

// The "instance" call is counted each time but hands out one object, and the id it gives stays the
// same for the application's run. The first half asks on the main thread, the second from
// elsewhere.
TEST_F(AndroidPlatformTest, TheDeviceIdIsMadeOncePerRun) {
    auto generator = engine::DeviceIdStandIn::Install();
    const AndroidJavaClass cls(engine::DeviceIdStandIn::ClassName);
    const AndroidJavaObject first = cls.CallStaticObject("instance");
    const AndroidJavaObject second = cls.CallStaticObject("instance");
    EXPECT_EQ(first.ref(), second.ref());
    EXPECT_EQ(generator->instanceFetches(), 2);
    first.Call("init", {int32_t{0}});
    EXPECT_TRUE(generator->inited());
    const std::string id = engine::JavaText(first.Call("getDeviceId"), "c", "m");
    EXPECT_TRUE(std::regex_match(id, std::regex("devid-[0-9a-f]{12}"))) << id;
    EXPECT_EQ(engine::JavaText(second.Call("getDeviceId"), "c", "m"), id);
    // "init" takes an integer; the text "0" is not converted.
    EXPECT_THROW(first.Call("init", {std::string("0")}), AndroidJavaException);

    // Asked first off the main thread (engine::Random is the main thread's),
    // from a worker or the UI thread: made there once, the same for the run.
    for (bool fromUiThread : {false, true}) {
        SCOPED_TRACE(fromUiThread ? "UI thread" : "worker");
        // A new application for each pass, so the id has not been made yet when the other thread
        // asks. The class handle is reused, but the instance is fetched again because it belongs
        // to one run.
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        engine::DeviceIdStandIn::Install();
        const AndroidJavaObject generator = cls.CallStaticObject("instance");
        auto ask = [&generator] { return engine::JavaText(generator.Call("getDeviceId"), "c", "m"); };
        std::string offMain;
        if (fromUiThread)
            offMain = AndroidBridge::RunOnUiThreadAndWait(ask);
        else
            std::thread([&] { offMain = ask(); }).join();
        EXPECT_TRUE(std::regex_match(offMain, std::regex("devid-[0-9a-f]{12}"))) << offMain;
        // Asked from the main thread afterwards, the generator returns the id made on the other
        // thread and does not make a new one.
        EXPECT_EQ(ask(), offMain);
    }
}

TEST_F(AndroidPlatformTest, AnalyticsStandInsKeepWhatTheServicesWouldRecord) {
    auto flurry = engine::FlurryAgentStandIn::Install();
    const AndroidJavaClass agent(engine::FlurryAgentStandIn::ClassName);
    const JavaValue activity = AndroidBridge::CurrentActivity();
    EXPECT_EQ(agent.CallStatic("logEvent", {std::string("Early")}), JavaValue(std::string("kFlurryEventFailed")));
    agent.CallStatic("onStartSession", {activity});  // not initialised: no session
    // An empty key and, on the next line, a null activity both throw and leave the agent
    // uninitialised.
    EXPECT_THROW(agent.CallStatic("init", {activity, JavaSecret{""}}), AndroidJavaException);
    EXPECT_THROW(agent.CallStatic("init", {JavaValue(JavaNull{}), JavaSecret{"KEY"}}), AndroidJavaException);
    agent.CallStatic("init", {activity, JavaSecret{"KEY"}});
    agent.CallStatic("onStartSession", {activity});
    engine::JavaStringMap map;
    map.pairs = {{"AddCash", "100"}};
    EXPECT_EQ(agent.CallStatic("logEvent", {std::string("AddResourceData"), map, false}),
              JavaValue(std::string("kFlurryEventRecorded")));
    // The refused one is "Early", logged before "init".
    EXPECT_EQ(flurry->refusedEvents(), 1);
    ASSERT_EQ(flurry->events().size(), 1u);
    EXPECT_EQ(flurry->events()[0].parameters, map.pairs);
    // "onStartSession" was called twice, but the first came before "init" and started nothing.
    EXPECT_EQ(flurry->sessionsStarted(), 1);

    auto trak = engine::TrakStandIn::Install();
    const AndroidJavaClass log(engine::TrakStandIn::ClassName);
    log.CallStatic("itemflow", {int32_t{0}, int32_t{2}, int32_t{3}, int32_t{41}, int32_t{0}, int32_t{0}});
    log.CallStatic("customEventFlow", {std::string("ButtonClick"), std::string("Start"), std::string(), std::string()});
    EXPECT_THROW(log.CallStatic("itemflow", {int32_t{0}}), AndroidJavaException);
    // Six arguments as required, but the third is a text where an integer belongs.
    EXPECT_THROW(log.CallStatic("itemflow", {int32_t{0}, int32_t{2}, std::string("3"), int32_t{41}, int32_t{0}, int32_t{0}}),
                 AndroidJavaException);
    // The two empty texts still take their places, which gives the trailing commas. The refused
    // calls left no line.
    EXPECT_EQ(trak->flows(), (std::vector<std::string>{"itemflow 0,2,3,41,0,0", "customEventFlow ButtonClick,Start,,"}));

    auto talking = engine::TalkingDataStandIn::Install("TD-1");
    const AndroidJavaClass currency(engine::TalkingDataStandIn::CurrencyClassName);
    // No request was made for this order, so its success is refused.
    currency.CallStatic("onChargeSuccess", {JavaSecret{"never-asked"}});
    currency.CallStatic("onChargeRequest", {JavaSecret{"o1"}, std::string("11"), 6.0, std::string("CNY"), 0.0,
                                            std::string("NA")});
    currency.CallStatic("onChargeSuccess", {JavaSecret{"o1"}});
    currency.CallStatic("onChargeSuccess", {JavaSecret{"o1"}});  // paid once
    EXPECT_EQ(talking->paidOrders(), std::vector<std::string>{"o1"});
    // The order never asked for and the second success for "o1", which was already paid.
    EXPECT_EQ(talking->refusedSuccesses(), 2);

    auto apps = engine::AppInstalledStandIn::Install({"com.example.present"});
    const AndroidJavaClass check(engine::AppInstalledStandIn::ClassName);
    EXPECT_EQ(check.CallStatic("isAppInstalled", {activity, std::string("com.example.present")}), JavaValue(true));
    EXPECT_EQ(check.CallStatic("isAppInstalled", {activity, std::string("com.example.absent")}), JavaValue(false));
}

}  // namespace

namespace {

// A receiver of the advert plug-ins' callbacks, keeping "method text" lines.
class AdvertSink : public engine::Component {
    // Records the advert callbacks in arrival order as single lines, so a test can compare a whole
    // sequence at once across both plug-ins.
    BD_REFLECT_OBJECT(AdvertSink)
public:
    void OnInit(const std::string& t) { Keep("OnInit", t); }
    void OnPromotionAdOk(const std::string& t) { Keep("OnPromotionAdOk", t); }
    void OnPromotionAdFailed(const std::string& t) { Keep("OnPromotionAdFailed", t); }
    void OnVideoAdControlInitOK(const std::string& t) { Keep("OnVideoAdControlInitOK", t); }
    void onVideoStarted(const std::string& t) { Keep("onVideoStarted", t); }
    void onVideoReward(const std::string& t) { Keep("onVideoReward", t); }
    void onVideoAdClose(const std::string& t) { Keep("onVideoAdClose", t); }
    void onVideoPlayFailed(const std::string& t) { Keep("onVideoPlayFailed", t); }
    std::vector<std::string> received;

private:
    // An empty text gives the method name alone with no space after it: "OnInit", but
    // "OnPromotionAdOk p1".
    void Keep(const char* method, const std::string& text) {
        received.push_back(text.empty() ? method : std::string(method) + " " + text);
    }
};

}  // namespace

BD_REGISTER_TYPE(AdvertSink)

void AdvertSink::Reflect(engine::TypeBuilder<AdvertSink>& type) {
    type.Base<engine::Component>()
        .Method("OnInit", &AdvertSink::OnInit)
        .Method("OnPromotionAdOk", &AdvertSink::OnPromotionAdOk)
        .Method("OnPromotionAdFailed", &AdvertSink::OnPromotionAdFailed)
        .Method("OnVideoAdControlInitOK", &AdvertSink::OnVideoAdControlInitOK)
        .Method("onVideoStarted", &AdvertSink::onVideoStarted)
        .Method("onVideoReward", &AdvertSink::onVideoReward)
        .Method("onVideoAdClose", &AdvertSink::onVideoAdClose)
        .Method("onVideoPlayFailed", &AdvertSink::onVideoPlayFailed);
}

namespace {

TEST_F(AndroidPlatformTest, AdvertPluginsStartLoadShowAndRewardOnTheReceiverTheyWereGiven) {
    auto promotion = engine::TarvoPromotionStandIn::Install();
    auto mob = engine::TarvoMobStandIn::Install();
    auto* sink = engine::GameObject::Create("Adverts")->AddComponent<AdvertSink>();
    AndroidBridge::RegisterReceiver("Adverts");
    const AndroidJavaObject tarvo =
        AndroidJavaClass(engine::TarvoPromotionStandIn::ClassName).CallStaticObject("instance");
    const AndroidJavaObject video = AndroidJavaClass(engine::TarvoMobStandIn::ClassName).CallStaticObject("instance");

    // Nothing is sent before "init" named a receiver.
    tarvo.Call("preloadPromotionAd", {std::string("p1"), false});
    Frame();
    EXPECT_TRUE(sink->received.empty());

    tarvo.Call("init", {std::string("A7E0921D4C8F6B05E3DA"), std::string("Adverts"), int32_t{1}});
    video.Call("init", {std::string("A7E0921D4C8F6B05E3DA"), std::string("Adverts"), int32_t{1}});
    // Scripted before the preload below, which then answers with a failure for this placement.
    promotion->FailPreload("p2");
    tarvo.Call("preloadPromotionAd", {std::string("p1"), false});
    tarvo.Call("preloadPromotionAd", {std::string("p2"), false});
    tarvo.Call("showCachedPromotionAd", {std::string("p1")});
    tarvo.Call("showCachedPromotionAd", {std::string("p2")});
    EXPECT_TRUE(sink->received.empty());  // answers come at the next frame
    Frame();
    // Answers keep the order of the calls, even between the two plug-ins. The two show calls add
    // no line here; their effect is read from the counts below.
    EXPECT_EQ(sink->received, (std::vector<std::string>{"OnInit", "OnVideoAdControlInitOK", "OnPromotionAdOk p1",
                                                        "OnPromotionAdFailed p2"}));
    EXPECT_EQ(promotion->shown("p1"), 1);
    EXPECT_EQ(promotion->shown("p2"), 0);  // never loaded

    // Readiness per placement: registered ones are ready unless scripted otherwise.
    EXPECT_FALSE(engine::JavaBool(video.Call("isVideoBlockIdReady", {std::string("v1")}), "", ""));
    // One text carries the whole list, split at the semicolons into three placements.
    video.Call("initVideoBlockIds", {std::string("v1;v2;v3")});
    mob->SetReady("v3", false);
    // This placement stays ready and fails only after it has started, unlike v3, which is not
    // ready at all.
    mob->FailVideo("v2");
    struct Case {
        const char* placement;
        bool ready;
        std::vector<std::string> answers;
    };
    // v1 plays through and is rewarded, v2 breaks off after starting. v3 is registered but not
    // ready and v9 was not registered; both fail with no start before it.
    const Case cases[] = {
        {"v1", true, {"onVideoStarted v1", "onVideoReward v1", "onVideoAdClose v1"}},
        {"v2", true, {"onVideoStarted v2", "onVideoPlayFailed v2"}},
        {"v3", false, {"onVideoPlayFailed v3"}},
        {"v9", false, {"onVideoPlayFailed v9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(engine::JavaBool(video.Call("isVideoBlockIdReady", {std::string(c.placement)}), "", ""), c.ready);
        // Drops the lines of the row before, so the comparison covers this placement alone.
        sink->received.clear();
        video.Call("showVideo", {std::string(c.placement)});
        Frame();
        EXPECT_EQ(sink->received, c.answers);
    }
    EXPECT_EQ(mob->videosRewarded("v1"), 1);
    // A video that started but failed earns no reward.
    EXPECT_EQ(mob->videosRewarded("v2"), 0);
    EXPECT_EQ(mob->videoBlockIds(), (std::vector<std::string>{"v1", "v2", "v3"}));
    video.Call("showAd", {std::string("f1")});
    EXPECT_EQ(mob->adsShown("f1"), 1);

    // Wrong shapes throw as Java does; the journal keeps every call, never the key.
    EXPECT_THROW(video.Call("showVideo", {int32_t{2}}), AndroidJavaException);
    // "init" needs three arguments and gets two here.
    EXPECT_THROW(tarvo.Call("init", {std::string("k"), std::string("Adverts")}), AndroidJavaException);
    EXPECT_THROW(tarvo.Call("onApplicationPause", {std::string("yes")}), AndroidJavaException);
    tarvo.Call("onApplicationPause", {true});
    tarvo.Call("onDestroy");
    const std::vector<std::string> journal = promotion->journal();
    EXPECT_EQ(journal.front(), "instance");
    // Entry 0 is the "instance" call and entry 1 the preload made before "init", so the journal
    // holds calls that had no receiver too.
    EXPECT_EQ(journal[2], "init Adverts");
    EXPECT_EQ(journal.back(), "onDestroy");
    // Looks for the first characters of the key passed to "init" in each line.
    for (const std::string& line : journal) EXPECT_EQ(line.find("A7E0"), std::string::npos) << line;
    EXPECT_EQ(promotion->instanceFetches(), 1);
    EXPECT_EQ(mob->receiver(), "Adverts");
}

}  // namespace
