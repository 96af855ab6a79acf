/*
 * Tests the frame loop from outside: the order of phases, the clocks, pausing, posted work and
 * quitting. Most tests place recorders in a fresh Application, step some frames and compare the
 * recorded lines with the full expected sequence. Hooks on the recorders run game code at a chosen
 * callback, which is how the tests quit, load scenes or step again in the middle of an engine
 * call. The later tests look at when memory is freed once a quit has happened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"

using namespace enginetest;
using engine::Application;
using engine::GameObject;
using engine::Time;
using Strings = std::vector<std::string>;

namespace {

class FrameTest : public EngineTest {
protected:
    // The base class has already built the Application when this runs.
    FrameTest() { engine::SceneManager::SetSceneSource(&source); }
    MemorySceneSource source;
};

// Waits once and then adds the label straight to the shared list, so RecordOnly does not filter
// it.
engine::Routine WaitThenRecord(engine::Wait::Kind kind, std::string label) {
    switch (kind) {
        case engine::Wait::Kind::PhysicsStep: co_yield engine::WaitForPhysicsStep{}; break;
        case engine::Wait::Kind::EndOfFrame: co_yield engine::WaitForEndOfFrame{}; break;
        // Zero seconds is still a wait: the label appears in the next frame, after that of the
        // next-frame routine.
        case engine::Wait::Kind::Seconds: co_yield engine::WaitForSeconds{0.0f}; break;
        default: co_yield nullptr; break;
    }
    Calls().push_back(label);
}

// Everything under test is set off from one OnFrame callback in frame 1, and frame 2 shows what
// was carried over.
TEST_F(FrameTest, OneFrameRunsEveryPhaseInOrder) {
    RecordOnly() = {"OnPhysicsStep", "OnStarted", "OnFrame", "OnLateFrame", "OnCreated", "OnDestroyed", "Ping()",
                    "OnFrameStart", "OnBeforeLateFrame", "OnAfterLateFrame", "OnEndOfFrame"};
    source.AddRecordedScene("Extra", {"SceneRoot"});
    app.AddModule<RecordingModule<engine::ModuleOrder::Physics>>();
    // Frame 0: the driver exists and has started before the frame under test.
    GameObject* go = GameObject::Create("Driver");
    go->SetActive(false);
    auto* driver = go->AddComponent<Callee>();
    go->SetActive(true);
    Step();
    // Made after frame 0, so its OnStarted falls in frame 1. It is destroyed in that same frame,
    // but its OnDestroyed comes only near the frame's end.
    GameObject* doomed = GameObject::Create("Doomed");
    doomed->SetActive(false);
    doomed->AddComponent<Recorder>();
    doomed->SetActive(true);
    GameObject* fresh = GameObject::Create("Fresh");
    // Stays inactive until the driver's hook activates it, so it records nothing before then.
    fresh->SetActive(false);
    fresh->AddComponent<Recorder>();
    driver->hook = [&](Recorder& self, const std::string& cb) {
        if (cb != "OnFrame") return;
        // Keeps frame 2 from repeating these steps. Record calls a copy of the hook, so the
        // captures used below outlive this line.
        self.hook = nullptr;
        fresh->SetActive(true);  // starts in the next frame's physics step
        engine::Object::Destroy(doomed);
        self.Invoke("Ping", 0);
        self.StartRoutine(WaitThenRecord(engine::Wait::Kind::EndOfFrame, "routine: end of frame"));
        // The physics phase of frame 1 has already passed here, so this routine resumes in frame
        // 2, while the end-of-frame routine still resumes in frame 1.
        self.StartRoutine(WaitThenRecord(engine::Wait::Kind::PhysicsStep, "routine: physics step"));
        self.StartRoutine(WaitThenRecord(engine::Wait::Kind::NextFrame, "routine: next frame"));
        self.StartRoutine(WaitThenRecord(engine::Wait::Kind::Seconds, "routine: seconds"));
        // The scene appears at the end of frame 1, after Doomed is destroyed, and its root starts
        // in frame 2.
        engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
        engine::MainThreadQueue::Post([] { Calls().push_back("posted work"); });
    };
    // Drops the lines of frame 0 and of the setup.
    Calls().clear();
    Step();  // frame 1
    Step();  // frame 2
    EXPECT_EQ(Calls(), (Strings{
                           // frame 1
                           "Physics:OnFrameStart", "Doomed:OnStarted", "Driver:OnPhysicsStep",
                           "Doomed:OnPhysicsStep", "Physics:OnPhysicsStep",
                           "Driver:OnFrame",  // destroys Doomed: marked at once, so no Doomed:OnFrame
                           "Fresh:OnCreated", "Driver:Ping()", "Physics:OnBeforeLateFrame", "Driver:OnLateFrame",
                           "Physics:OnAfterLateFrame", "routine: end of frame", "Doomed:OnDestroyed",
                           "SceneRoot:OnCreated", "Physics:OnEndOfFrame",
                           // frame 2
                           "posted work", "Physics:OnFrameStart", "Fresh:OnStarted", "SceneRoot:OnStarted",
                           "Driver:OnPhysicsStep", "Fresh:OnPhysicsStep", "SceneRoot:OnPhysicsStep",
                           "Physics:OnPhysicsStep", "routine: physics step", "Driver:OnFrame", "Fresh:OnFrame",
                           "SceneRoot:OnFrame", "routine: next frame", "routine: seconds",
                           "Physics:OnBeforeLateFrame", "Driver:OnLateFrame", "Fresh:OnLateFrame",
                           "SceneRoot:OnLateFrame", "Physics:OnAfterLateFrame", "Physics:OnEndOfFrame"}));
}

struct StepCase {
    const char* name;
    double dt;     // real seconds per frame
    float scale;   // time scale
    int frames;    // frames run
    int expected;  // physics steps over those frames
    double gameDelta;  // game seconds per frame: the real step, at most 1/3 s, times the scale
};

class PhysicsSteps : public FrameTest, public ::testing::WithParamInterface<StepCase> {};

// Counts physics steps and checks the clocks from inside each one, where the game time must read
// the same as the fixed time.
class StepCounter : public engine::Component {
public:
    int steps = 0;            // OnPhysicsStep calls
    bool timesOk = true;      // time() and deltaTime() inside a step were the fixed ones
    double lastFixed = 0;     // fixed time at the last step
    void OnPhysicsStep() override {
        ++steps;
        // Compared exactly: inside a step the ordinary clock must return the fixed values
        // themselves, not values close to them.
        if (Time::deltaTime() != Time::fixedDeltaTime() || Time::time() != Time::fixedTime()) timesOk = false;
        // Fixed time must grow with each step. As lastFixed starts at 0, the first step must
        // already be later than 0.
        if (!(Time::fixedTime() > lastFixed)) timesOk = false;
        lastFixed = Time::fixedTime();
    }
};

TEST_P(PhysicsSteps, RunOnScaledTimeInFixedSteps) {
    const StepCase& tc = GetParam();
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    // Set before the first frame, so that all the frames counted run at this scale.
    Time::SetTimeScale(tc.scale);
    Steps(tc.frames, tc.dt);
    EXPECT_EQ(counter->steps, tc.expected);
    EXPECT_TRUE(counter->timesOk);
    EXPECT_NEAR(Time::time(), tc.gameDelta * tc.frames, 1e-4);
    // The unscaled delta is neither capped nor scaled: a frame of 1.0 s reports 1.0 here while
    // deltaTime reports 1/3.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), static_cast<float>(tc.dt));
    EXPECT_NEAR(Time::deltaTime(), tc.gameDelta, 1e-6);
    // The Application is new, so the count starts from 0 and equals the frames run.
    EXPECT_EQ(Time::frameCount(), tc.frames);
    // The fixed clock never lags a whole step behind game time.
    EXPECT_LT(Time::time() - Time::fixedTime(), Time::fixedDeltaTime() + 1e-4);
}

// A step is 0.02 s of game time. DoubleSpeed gives 0.04 s per frame, so 2 steps in each of 50
// frames make 100. A frame of 1.0 s is cut to 1/3 s, which holds 16 whole steps. Three such frames
// give 3 * 16 = 48, not the 50 that one second of game time would hold, so the remainder of a
// capped frame is not turned into steps later.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsSteps,
                         ::testing::Values(StepCase{"OnePerFrame", 0.02, 1, 50, 50, 0.02},
                                           StepCase{"EveryOtherFrame", 0.01, 1, 50, 25, 0.01},
                                           StepCase{"DoubleSpeed", 0.02, 2, 50, 100, 0.04},
                                           StepCase{"SlowMotion", 0.02, 0.2f, 50, 10, 0.004},
                                           StepCase{"Paused", 0.02, 0, 50, 0, 0},
                                           StepCase{"SixtyFps", 1.0 / 60, 1, 60, 50, 1.0 / 60},
                                           StepCase{"LongFrameCapped", 1.0, 1, 1, 16, 1.0 / 3},
                                           StepCase{"LongFramesCapped", 1.0, 1, 3, 48, 1.0 / 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, AfterACappedFrameThePhysicsDoesNotCatchUp) {
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    // Cut to 1/3 s, which gives 16 steps. Were the other 1.67 s made up later, the next frame
    // would run about 83 more steps instead of one.
    Step(2.0);
    EXPECT_EQ(counter->steps, 16);
    Step(0.02);
    EXPECT_EQ(counter->steps, 17);
}

TEST_F(FrameTest, TimeScaleSurvivesSceneLoadsAndBadValuesAreRefused) {
    engine::LogCapture log;
    source.AddRecordedScene("Next", {"X"});
    Time::SetTimeScale(0.5f);
    // This value, the NaN and the zero step length are each refused with one logged error, leaving
    // the earlier settings in place.
    Time::SetTimeScale(-1);
    Time::SetTimeScale(std::nanf(""));
    Time::SetFixedDeltaTime(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // The load is carried out by the frames that follow, so the scale is read only after two
    // steps.
    engine::SceneManager::LoadScene("Next");
    Step();
    Step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(FrameTest, RealTimeSinceStartupFollowsTheClockAndRunForStepsFrames) {
    Application::SetTargetFrameRate(50);
    // One second at 50 frames per second makes 50 frames of 0.02 s.
    Application::RunFor(1.0);
    EXPECT_EQ(Time::frameCount(), 50);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
    // The second argument is the frame length: 0.5 / 0.1 adds 5 frames, for 55 in all. At 0.1 s a
    // frame stays below the cap, so game time keeps pace and reaches 1.5.
    Application::RunFor(0.5, 0.1);
    EXPECT_EQ(Time::frameCount(), 55);
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
}

TEST(RealTimeFrames, FramesMeasureTheWallClock) {
    engine::Application app(engine::Clock::Mode::RealTime);
    // Gives the next frame a starting point, so that its delta covers the sleep between the two.
    Application::StepFrame(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Application::StepFrame(123.0);  // the argument is ignored in real time
    // The lower bound leaves a little room for rounding below 20 ms. The upper one is generous to
    // slow machines but still rules out the 123 s passed in.
    EXPECT_GE(Time::unscaledDeltaTime(), 0.019f);
    EXPECT_LT(Time::unscaledDeltaTime(), 5.0f);
    EXPECT_NEAR(Time::deltaTime(), Time::unscaledDeltaTime(), 1e-6);
    const float before = Time::realtimeSinceStartup();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(Time::realtimeSinceStartup(), before) << "read now, not at the frame's start";
}

TEST_F(FrameTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadAtTheFrameStart) {
    // A default thread id matches no running thread, so the comparison fails if the posted work
    // never runs.
    std::thread::id ranOn;
    std::thread worker([&] { engine::MainThreadQueue::Post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // The worker has been joined, so its post is surely in the queue, and nothing runs it before
    // the next frame.
    EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 1u);
    engine::LogCapture log;
    // Work that throws is logged as an error and leaves the queue like any other, without ending
    // the frame loop.
    engine::MainThreadQueue::Post([] { throw std::runtime_error("bad work"); });
    Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(engine::MainThreadQueue::PendingCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "bad work"), 1);
}

TEST_F(FrameTest, PlatformStartsHeadlessAndTestsMayChangeIt) {
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::Headless);
    EXPECT_STREQ(Application::platformName(), "Headless");
    Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_STREQ(Application::platformName(), "Android");
    // Only the Editor platform counts as the editor; setting Android changes the name but not this
    // answer.
    EXPECT_FALSE(Application::isEditor());
    Application::SetPlatform(engine::RuntimePlatform::Editor);
    EXPECT_TRUE(Application::isEditor());
}

TEST_F(FrameTest, BackKeyIsDownForExactlyTheNextFrame) {
    std::vector<bool> seen;
    // Adds one entry per frame, so the position in `seen` is the frame.
    MakeRecorded("Reader", nullptr, true, [&](Recorder&, const std::string& cb) {
        if (cb == "OnFrame") seen.push_back(Application::backKeyDown());
    });
    Step();
    // Pressed between the first and second frame: the second sees the key down, and the third sees
    // it released again.
    Application::PressBackKey();
    Step();
    Step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(FrameTest, PauseDeliversOnAppPauseAndStopsFramesUnlessRunningInBackground) {
    RecordOnly() = {"OnAppPause(true)", "OnAppPause(false)", "OnFrame"};
    MakeRecorded("A");
    MakeRecorded("B");
    Application::SetPaused(true);
    Application::SetPaused(true);  // no change, no callback
    // Paused and not allowed to run in the background, so this step adds no OnFrame. The one
    // OnFrame of each recorder comes from the step after the next line.
    Step();
    Application::SetRunInBackground(true);
    Step();
    Application::SetPaused(false);
    EXPECT_EQ(Calls(), (Strings{"A:OnAppPause(true)", "B:OnAppPause(true)", "A:OnFrame", "B:OnFrame",
                                "A:OnAppPause(false)", "B:OnAppPause(false)"}));
}

// Quitting goes in two passes over the objects. OnAppQuit reaches parents before children, and
// only when all have heard it does destruction start, with children before their parents. Keeper
// is included, as DontDestroyOnLoad protects from scene loads and not from a quit.
TEST_F(FrameTest, QuitCallsOnAppQuitOnEveryComponentThenDestroysEverything) {
    RecordOnly() = {"OnAppQuit", "OnDisabled", "OnDestroyed", "OnFrame", "OnEndOfFrame"};
    app.AddModule<RecordingModule<engine::ModuleOrder::Preferences>>();
    Recorder* keeper = MakeRecorded("Keeper");
    GameObject::DontDestroyOnLoad(keeper->gameObject());
    Recorder* root = MakeRecorded("Root");
    MakeRecorded("Child", root->transform());
    Recorder* quitter = MakeRecorded("Quitter", nullptr, true, [](Recorder&, const std::string& cb) {
        if (cb == "OnFrame") Application::Quit();
    });
    quitter->SetEnabled(false);  // disabled components hear OnAppQuit too
    // This is the recorder that quits, since Quitter is disabled and gets no OnFrame.
    Recorder* trigger = MakeRecorded("Trigger", nullptr, true, [](Recorder&, const std::string& cb) {
        if (cb == "OnFrame") Application::Quit();
    });
    (void)trigger;
    // Disabling Quitter has already recorded an OnDisabled. That is also why Quitter shows only
    // OnDestroyed in the list below.
    Calls().clear();
    // The frame in which the quit happens already answers false.
    EXPECT_TRUE(Application::StepFrame(0.02) == false);
    EXPECT_TRUE(Application::hasQuit());
    EXPECT_EQ(Calls(),
              (Strings{"Keeper:OnFrame", "Root:OnFrame", "Child:OnFrame", "Trigger:OnFrame", "Keeper:OnAppQuit",
                       "Root:OnAppQuit", "Child:OnAppQuit", "Quitter:OnAppQuit", "Trigger:OnAppQuit",
                       "Keeper:OnDisabled", "Keeper:OnDestroyed", "Child:OnDisabled", "Child:OnDestroyed",
                       "Root:OnDisabled", "Root:OnDestroyed", "Quitter:OnDestroyed", "Trigger:OnDisabled",
                       "Trigger:OnDestroyed", "Preferences:OnEndOfFrame"}));
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    EXPECT_FALSE(Application::StepFrame(0.02));
}

TEST_F(FrameTest, QuitOutsideAFrameTakesEffectAtOnce) {
    RecordOnly() = {"OnAppQuit", "OnDestroyed", "OnEndOfFrame"};
    app.AddModule<RecordingModule<engine::ModuleOrder::Preferences>>();
    MakeRecorded("Only");
    // No frame is running, so the callbacks and the destruction are finished when this call
    // returns.
    Application::Quit();
    EXPECT_TRUE(Application::hasQuit());
    EXPECT_EQ(Calls(), (Strings{"Only:OnAppQuit", "Only:OnDestroyed", "Preferences:OnEndOfFrame"}));
}

}  // namespace

// A component that knows whether its memory has been freed yet.
class Counted : public engine::Component {
public:
    // Shared by all the tests of the program, so a test that expects an exact count relies on
    // earlier ones having freed their components.
    static int& Live() {
        static int live = 0;
        return live;
    }
    Counted() { ++Live(); }
    ~Counted() override { --Live(); }
};

// Runs the host's quitting hook in its first step.
engine::Routine QuitInFirstStep(Recorder* host) {
    // Comes before the first co_yield, so it runs inside the StartRoutine call itself.
    host->hook(*host, "quit");
    co_yield nullptr;
}

// Quit() from game code run by an engine call outside a frame: the quit is
// complete when Quit() returns, but the objects' memory is freed only when
// the outermost engine call returns, because engine code up the stack still
// walks them.
struct QuitCase {
    const char* name;
    // Makes the engine call on `host` (inactive, holding a recorder whose
    // hook quits) that runs the quitting game code.
    std::function<void(Recorder& host)> call;
    size_t appQuits;   // components that hear OnAppQuit
    size_t destroyed;  // components that hear OnDestroyed
};

class QuitInsideAnEngineCall : public FrameTest, public ::testing::WithParamInterface<QuitCase> {};

// The row's engine call runs the host's hook, which quits and notes the state at that moment. The
// same things are checked again once the call has returned, and the difference between the two is
// what is tested.
TEST_P(QuitInsideAnEngineCall, FinishesTheQuitButFreesOnlyWhenTheCallReturns) {
    RecordOnly() = {"OnAppQuit", "OnDestroyed", "OnEndOfFrame"};
    app.AddModule<RecordingModule<engine::ModuleOrder::Preferences>>();
    // Takes no part in the engine call. Its Counted component is the one whose memory is watched:
    // 1 during the call, 0 after it.
    MakeRecorded("Bystander")->gameObject()->AddComponent<Counted>();
    // Left inactive so that each row decides when the host and its child come to life.
    Recorder* host = MakeRecorded("Host", nullptr, false);
    MakeRecorded("Child", host->transform());
    // Cannot be a real count, so it shows when the hook never ran.
    int liveInside = -1;
    bool quitInside = false;
    host->hook = [&](Recorder& self, const std::string& cb) {
        // The engine sends no callback named "quit", so ordinary callbacks pass through and only
        // the row's code sets off the quit.
        if (cb != "quit") return;
        Application::Quit();
        quitInside = Application::hasQuit();
        liveInside = Counted::Live();
        // Engine code and callbacks up the stack may still read their objects.
        EXPECT_EQ(self.gameObject()->GetName(), "Host");
    };
    GetParam().call(*host);
    EXPECT_TRUE(quitInside);
    EXPECT_EQ(liveInside, 1) << "freed while the engine call still ran";
    EXPECT_EQ(Counted::Live(), 0) << "not freed when the engine call returned";
    EXPECT_TRUE(Application::hasQuit());
    EXPECT_EQ(CallsWith("OnAppQuit").size(), GetParam().appQuits);
    EXPECT_EQ(CallsWith("OnDestroyed").size(), GetParam().destroyed);
    EXPECT_EQ(CallsWith("Preferences:OnEndOfFrame").size(), 1u) << "preferences are written inside Quit()";
    // No more frames run after a quit made this way either.
    EXPECT_FALSE(Application::StepFrame(0.02));
}

// Calls the recorder's hook with "quit" from the given callback.
void QuitOn(Recorder& r, const std::string& callback) {
    // Keeps the quitting hook before it is replaced. Calling self.hook with "quit" would only
    // reach the wrapper below, which ignores that name.
    auto inner = r.hook;
    r.hook = [inner, callback](Recorder& self, const std::string& cb) {
        if (cb == callback && inner) inner(self, "quit");
    };
}

// Bystander, Host and Child make three recorders, so three is the usual count. AddComponent and
// SendMessage attach a fourth. In DestroyImmediate, Host and Child are already being destroyed
// when the quit comes, so only Bystander hears OnAppQuit, yet all three hear OnDestroyed.
INSTANTIATE_TEST_SUITE_P(
    EngineCalls, QuitInsideAnEngineCall,
    ::testing::Values(
        QuitCase{"SetActive",
                 [](Recorder& host) {
                     // The host is enabled before its child is created, so the quit comes between
                     // the two.
                     QuitOn(host, "OnEnabled");
                     host.gameObject()->SetActive(true);
                 },
                 2, 2},  // the child, not yet created, hears nothing
        QuitCase{"AddComponent",
                 [](Recorder& host) {
                     host.gameObject()->SetActive(true);
                     auto extra = std::make_unique<Recorder>();
                     // Set before the component is handed over, since OnCreated runs inside
                     // AddComponent.
                     extra->hook = [&host](Recorder&, const std::string& cb) {
                         if (cb == "OnCreated") host.hook(host, "quit");
                     };
                     host.gameObject()->AddComponent(std::move(extra));
                 },
                 4, 4},
        QuitCase{"SetEnabled",
                 [](Recorder& host) {
                     host.gameObject()->SetActive(true);
                     // Wrapped only after activation, so the child exists and is counted too.
                     QuitOn(host, "OnDisabled");
                     host.SetEnabled(false);
                 },
                 3, 3},
        QuitCase{"StartRoutine",
                 [](Recorder& host) {
                     host.gameObject()->SetActive(true);
                     host.StartRoutine(QuitInFirstStep(&host));
                 },
                 3, 3},
        QuitCase{"SendMessage",
                 [](Recorder& host) {
                     host.gameObject()->SetActive(true);
                     auto* callee = host.gameObject()->AddComponent<Callee>();
                     callee->hook = [&host](Recorder&, const std::string& cb) {
                         if (cb == "Ping()") host.hook(host, "quit");
                     };
                     // The host's plain recorder registers no "Ping", so the message lands on the
                     // Callee, whose hook then quits.
                     host.SendMessage("Ping");
                 },
                 4, 4},
        QuitCase{"DestroyImmediate",
                 [](Recorder& host) {
                     host.gameObject()->SetActive(true);
                     // OnDisabled comes early in the destruction, so the quit starts while the
                     // host is only partly taken down.
                     QuitOn(host, "OnDisabled");
                     engine::Object::DestroyImmediate(host.gameObject());
                 },
                 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// AddComponent is itself the outermost engine call: when the new
// component's OnCreated or OnEnabled quits outside a frame, its memory goes
// as AddComponent returns, so it answers null rather than a freed pointer.
TEST(AddComponentQuit, WhenTheNewComponentQuitsOutsideAFrameItAnswersNull) {
    for (const char* callback : {"OnCreated", "OnEnabled"}) {
        SCOPED_TRACE(callback);
        // A quit cannot be undone, so each callback name gets an Application of its own.
        engine::Application fresh;
        GameObject* go = GameObject::Create("Host");
        auto quitter = std::make_unique<Recorder>();
        quitter->hook = [callback](Recorder&, const std::string& cb) {
            if (cb == callback) Application::Quit();
        };
        engine::Component* added = go->AddComponent(std::move(quitter));
        EXPECT_TRUE(Application::hasQuit());
        EXPECT_EQ(added, nullptr);
        if (added) EXPECT_FALSE(added->IsAlive());  // reads freed memory before the mend
    }
    // There is no fixture here to empty the shared list for later tests.
    Calls().clear();
}

TEST_F(FrameTest, StepFrameInsideAFrameIsRefusedAndRunsNothing) {
    RecordOnly() = {"OnFrame", "OnLateFrame"};
    engine::LogCapture log;
    // Starts as true, so the check below fails if the inner StepFrame never ran or was accepted.
    bool nested = true;
    int frameInside = -1;
    MakeRecorded("Stepper", nullptr, true, [&](Recorder&, const std::string& cb) {
        if (cb == "OnFrame") {
            nested = Application::StepFrame(0.02);
            Application::RunFor(1.0);  // would never end: the clock cannot move
            frameInside = Time::frameCount();
        }
    });
    // Tries again from the end of the frame, which still counts as inside it. RecordOnly leaves
    // OnEndOfFrame out of the list, but the module's hook runs all the same.
    app.AddModule<RecordingModule<engine::ModuleOrder::Preferences>>().hook = [](const std::string& position) {
        if (position == "OnEndOfFrame") Application::StepFrame(0.02);
    };
    const float before = Time::realtimeSinceStartup();
    Step();
    EXPECT_FALSE(nested);
    EXPECT_EQ(frameInside, 1);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_NEAR(Time::realtimeSinceStartup() - before, 0.02, 1e-6) << "the refused steps moved the clock";
    EXPECT_EQ(Calls(), (Strings{"Stepper:OnFrame", "Stepper:OnLateFrame"}));
    // One refusal comes from OnFrame and one from the module's OnEndOfFrame; the refused RunFor is
    // logged under its own name.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "StepFrame"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RunFor"), 1);
    Step();
    EXPECT_EQ(Time::frameCount(), 2) << "frames go on after a refused step";
}

// Made after the quit, so only the end of the Application destroys it; its
// OnDestroyed still reaches the engine.
class MadeAfterQuit : public engine::Component {
public:
    static int& Destroyed() {
        static int n = 0;
        return n;
    }
    // Creates an object and reads the clock, which needs an engine that is still standing while
    // the last objects are destroyed.
    void OnDestroyed() override {
        ++Destroyed();
        GameObject::Create("Made in OnDestroyed");
        (void)Time::time();
    }
};

TEST(ApplicationEnd, ObjectsMadeAfterAQuitAreDestroyedWhileTheEngineStands) {
    // The counter is static and may hold a count from an earlier run of this test in the same
    // program.
    MadeAfterQuit::Destroyed() = 0;
    {
        Application app;
        // Outside a frame the quit is complete at once, so "Late" is made after everything was
        // destroyed, and only the end of this scope can destroy it.
        Application::Quit();
        GameObject::Create("Late")->AddComponent<MadeAfterQuit>();
    }
    // Exactly one: the object is neither forgotten nor destroyed twice.
    EXPECT_EQ(MadeAfterQuit::Destroyed(), 1);
}
