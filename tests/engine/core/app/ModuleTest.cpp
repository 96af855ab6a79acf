// Engine modules: owned by one Application, called at their positions of
// the frame in module order, and safe against hooks that tear the world
// down around them.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"

using namespace enginetest;
using engine::Application;
using engine::GameObject;
using engine::ModuleOrder;
using engine::SceneManager;
using Strings = std::vector<std::string>;

namespace {

using InputModule = RecordingModule<ModuleOrder::Input>;
using PhysicsModule = RecordingModule<ModuleOrder::Physics>;
using UIModule = RecordingModule<ModuleOrder::UI>;
using AudioModule = RecordingModule<ModuleOrder::Audio>;
using LastModule = RecordingModule<ModuleOrder::Preferences>;

// EngineTest supplies app, the one current Application, for the whole test body. Tests that look
// at what an Application's end does use plain TEST with an Application in an inner block instead,
// so the end falls inside the test.
class ModuleTest : public EngineTest {};

// Adds the modules as Audio, UI, Input, Physics and expects Input, Physics, UI, Audio: the place
// in the run comes from each module's ModuleOrder, not from when it was added.
TEST_F(ModuleTest, ModulesRunAtEachPositionInModuleOrderWhateverOrderTheyWereAddedIn) {
    app.AddModule<AudioModule>();
    app.AddModule<UIModule>();
    app.AddModule<InputModule>();
    app.AddModule<PhysicsModule>();
    Step(0.02);  // one physics step
    // The position is the outer loop, so all four modules finish one position before any sees the
    // next: 5 positions by 4 modules gives 20 entries, with "Input:OnPhysicsStep" as the fifth.
    // OnSceneLoaded is not among them because no scene loads in this step.
    Strings expected;
    for (const char* position :
         {"OnFrameStart", "OnPhysicsStep", "OnBeforeLateFrame", "OnAfterLateFrame", "OnEndOfFrame"})
        for (const char* module : {"Input", "Physics", "UI", "Audio"})
            expected.push_back(std::string(module) + ":" + position);
    EXPECT_EQ(Calls(), expected);
}

// A lookup's answer is kept until a module is added: asking in every frame
// tests no module's type, and a module added later is found.
int g_TypeTests = 0;
// The predicate given to FindModule. Each T makes a function with an address of its own, so two
// instantiations count as two different lookups, while all of them add to the one counter.
template <class T>
bool CountedTest(const engine::EngineModule& m) {
    ++g_TypeTests;
    return dynamic_cast<const T*>(&m) != nullptr;
}

// Runs each lookup once to fill the kept answers, repeats them with the counter standing still,
// then adds a module and expects the counter to move again.
TEST_F(ModuleTest, ALookupIsAnsweredFromItsLastAnswerUntilAModuleIsAdded) {
    auto& input = app.AddModule<InputModule>();
    auto& physics = app.AddModule<PhysicsModule>();
    // The counter is a global that outlives a test, so it starts from zero here.
    g_TypeTests = 0;
    EXPECT_EQ(Application::FindModule(CountedTest<PhysicsModule>), &physics);
    // A miss is asked for too: "no such module" has to be kept like a hit, or every frame would
    // search again for a module that isn't there.
    EXPECT_EQ(Application::FindModule(CountedTest<UIModule>), nullptr);
    const int firstLooks = g_TypeTests;
    // Only "more than none" is required, so the search is free to stop early or to visit the
    // modules in any order.
    EXPECT_GT(firstLooks, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Application::FindModule(CountedTest<PhysicsModule>), &physics);
        EXPECT_EQ(Application::FindModule(CountedTest<UIModule>), nullptr);
        // This lookup does not go through CountedTest and so adds nothing to the count. It is
        // mixed in with the other two because the answers must be kept side by side: a single
        // remembered answer would be pushed out on each turn.
        EXPECT_EQ(Application::GetModule<InputModule>(), &input);
    }
    EXPECT_EQ(g_TypeTests, firstLooks) << "answered from the last answers";
    auto& ui = app.AddModule<UIModule>();
    // The kept answer for this lookup was nullptr, so the add has to drop old misses as well.
    EXPECT_EQ(Application::FindModule(CountedTest<UIModule>), &ui) << "a module added is found";
    EXPECT_GT(g_TypeTests, firstLooks);
    EXPECT_EQ(Application::FindModule(CountedTest<PhysicsModule>), &physics);
}

// While an Application's modules go, a destructor's lookup finds only the
// modules not yet destroyed, though the lookup was answered before; the
// next Application answers for its own.
TEST(ModuleLookup, ADestroyedModuleIsNotFoundOnceItIsGone) {
    // Static because a member function of a local struct cannot use the automatic variables of the
    // function around it. It therefore keeps its content between runs and is cleared first.
    static Strings seen;
    seen.clear();
    struct Early : engine::EngineModule {
        Early() : EngineModule(ModuleOrder::Input) {}
        ~Early() override { seen.push_back(Application::GetModule<UIModule>() ? "UI there" : "UI gone"); }
    };
    {
        Application first;
        first.AddModule<Early>();
        first.AddModule<UIModule>();
        // Also makes the lookup keep a non-null answer. Without this line the destructor's lookup
        // would be a first one and could not show a stale pointer.
        ASSERT_NE(Application::GetModule<UIModule>(), nullptr);
    }
    EXPECT_EQ(seen, Strings{"UI gone"});
    Application second;
    // Asked before the add, so neither the first Application's module nor an answer about it may
    // carry over.
    EXPECT_EQ(Application::GetModule<UIModule>(), nullptr);
    auto& ui = second.AddModule<UIModule>();
    EXPECT_EQ(Application::GetModule<UIModule>(), &ui);
}

// The order under test for one load: modules in module order, then scene-loaded listeners, then
// OnCreated of the scene's objects, and the end of frame last.
TEST_F(ModuleTest, ALoadedSceneReachesTheModulesBeforeItsListenersAndItsOnCreated) {
    MemorySceneSource source;
    SceneManager::SetSceneSource(&source);
    source.AddRecordedScene("Extra", {"ExtraRoot"});
    app.AddModule<AudioModule>();
    app.AddModule<InputModule>();
    // The root count in the text shows that the scene's objects already exist when listeners run,
    // although their OnCreated has not been called yet.
    const int id = SceneManager::AddSceneLoadedListener([](engine::Scene s, engine::LoadSceneMode) {
        Calls().push_back("listener: " + s.name() + " has " + std::to_string(s.rootCount()) + " root");
    });
    // Limits what recorders and recording modules write. The listener's line is pushed straight
    // into Calls() and passes this filter.
    RecordOnly() = {"OnSceneLoaded", "OnCreated", "OnEndOfFrame"};
    SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
    Step();
    SceneManager::RemoveSceneLoadedListener(id);
    // source is a local and is gone before the fixture's Application ends, so its pointer must not
    // stay installed.
    SceneManager::SetSceneSource(nullptr);
    EXPECT_EQ(Calls(), (Strings{"Input:OnSceneLoaded", "Audio:OnSceneLoaded", "listener: Extra has 1 root",
                                "ExtraRoot:OnCreated", "Input:OnEndOfFrame", "Audio:OnEndOfFrame"}));
}

// Two separate rules refuse a module: its type is already present, or its place in the order is
// taken by another type. A refused add must leave the first module in place and the second one
// unfindable.
TEST_F(ModuleTest, AnApplicationHoldsOneModuleOfEachTypeAndEachOrder) {
    auto& physics = app.AddModule<PhysicsModule>();
    // Another type that claims the same place in the order.
    class OtherPhysics : public engine::EngineModule {
    public:
        OtherPhysics() : EngineModule(ModuleOrder::Physics) {}
    };
    EXPECT_THROW(app.AddModule<PhysicsModule>(), InvalidOperationException);
    EXPECT_THROW(app.AddModule<OtherPhysics>(), InvalidOperationException);
    EXPECT_EQ(Application::GetModule<PhysicsModule>(), &physics);
    EXPECT_EQ(Application::GetModule<OtherPhysics>(), nullptr);
    // Found by a base type too.
    EXPECT_EQ(Application::GetModule<engine::EngineModule>(), &physics);
}

// Counts its instances and records, when destroyed, what it could still see.
class HoldingModule : public engine::EngineModule {
public:
    // Goes up in the constructor and down in the destructor, so 0 after an Application's end shows
    // that its modules were really deleted.
    static int alive;
    // A Ref, not a raw pointer, because the destructor asks whether the object still exists after
    // the Application has freed its objects.
    engine::Ref<GameObject> held;  // an object of the Application
    HoldingModule() : EngineModule(ModuleOrder::Animation) { ++alive; }
    // Members are destroyed after this body, so held can still be read here. Animation lies
    // between Input and Preferences, and modules go in reverse order, hence the Input module is
    // still found while the Preferences one is not.
    ~HoldingModule() override {
        --alive;
        Calls().push_back(std::string("module destroyed: held ") + (held ? "alive" : "gone") +
                          ", input module " + (Application::GetModule<InputModule>() ? "there" : "gone") +
                          ", last module " + (Application::GetModule<LastModule>() ? "there" : "gone"));
        // Touching the world from here is safe: the objects are gone, the
        // world is not.
        engine::Object::Destroy(held.Get());
        // The object has no Recorder, so making it adds no line to Calls().
        GameObject::Create("made while the modules go");
    }
    // Writes its line directly instead of through RecordingModule, so RecordOnly() does not filter
    // it. That is why it shows up even in a test that records only OnCreated and OnDestroyed.
    void OnEndOfFrame() override { Calls().push_back("Animation:OnEndOfFrame"); }
};
int HoldingModule::alive = 0;

TEST(ModuleLifetime, ModulesAreMadeAndDestroyedWithTheirApplication) {
    Calls().clear();
    RecordOnly() = {"OnAppQuit", "OnDestroyed", "OnEndOfFrame"};
    // Declared outside the first Application's block, so the source itself lives on. What must end
    // with the Application is its being installed.
    MemorySceneSource source;
    source.AddRecordedScene("Next", {"NextRoot"});
    {
        Application first;
        SceneManager::SetSceneSource(&source);
        first.AddModule<InputModule>();
        first.AddModule<LastModule>();
        // Added after the Preferences module although its order comes earlier; the expected lines
        // follow the order, not the adding.
        auto& holding = first.AddModule<HoldingModule>();
        GameObject* go = GameObject::Create("Held");
        go->AddComponent<Recorder>();
        holding.held = go;
        EXPECT_EQ(HoldingModule::alive, 1);
        // Drops the lines of the setup, so what follows was all written while the Application
        // ended.
        Calls().clear();
    }
    // The objects hear the quit first, then the modules' last end of frame,
    // then the modules go in reverse module order.
    EXPECT_EQ(Calls(), (Strings{"Held:OnAppQuit", "Held:OnDestroyed", "Input:OnEndOfFrame", "Animation:OnEndOfFrame",
                                "Preferences:OnEndOfFrame",
                                "module destroyed: held gone, input module there, last module gone"}));
    // Read only after the block, as the deletion happens inside the Application's destructor.
    EXPECT_EQ(HoldingModule::alive, 0);
    // Asking with no Application at all is allowed and finds nothing.
    EXPECT_EQ(Application::GetModule<InputModule>(), nullptr) << "no Application";
    {
        Application second;
        EXPECT_EQ(Application::GetModule<InputModule>(), nullptr);
        EXPECT_EQ(Application::GetModule<HoldingModule>(), nullptr);
        // The scene source went with the first Application too.
        engine::LogCapture log;
        // source still lists "Next", so this load would succeed if the second Application had
        // taken over the first one's scene source.
        SceneManager::LoadScene("Next");
        Application::StepFrame(0.02);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "no scene source is installed"), 1);
        EXPECT_EQ(GameObject::Find("NextRoot"), nullptr);
    }
    // The filter and the list outlive the Application and are shared by the tests, so a filter
    // left here would silence later ones.
    RecordOnly().clear();
    Calls().clear();
}

// An object born in the very last end-of-frame run still gets a whole life, OnCreated and then
// OnDestroyed, before the first module is destroyed.
TEST(ModuleLifetime, ObjectsMadeInTheLastEndOfFrameRunHearTheirDestroyBeforeTheModulesGo) {
    Calls().clear();
    RecordOnly() = {"OnCreated", "OnDestroyed"};
    {
        Application app;
        app.AddModule<LastModule>().hook = [](const std::string& position) {
            // The quit check ties the new object to the run that comes after the quit, not to that
            // of an ordinary frame.
            if (position == "OnEndOfFrame" && Application::hasQuit())
                GameObject::Create("Late")->AddComponent<Recorder>();
        };
        app.AddModule<HoldingModule>();
    }
    // "Preferences:OnEndOfFrame" is missing because RecordOnly() filters it, while HoldingModule's
    // own line is not filtered. No Input module was added here, so that one reads as gone too.
    EXPECT_EQ(Calls(), (Strings{"Animation:OnEndOfFrame", "Late:OnCreated", "Late:OnDestroyed",
                                "module destroyed: held gone, input module gone, last module gone"}));
    RecordOnly().clear();
    Calls().clear();
}

// Throws from each hook it overrides. Its order is Input, so it runs ahead of the Physics module
// at each position, and Physics' lines show that the run went on past the exception.
class ThrowingModule : public engine::EngineModule {
public:
    ThrowingModule() : EngineModule(ModuleOrder::Input) {}
    void OnFrameStart() override { throw std::runtime_error("input broke"); }
    void OnPhysicsStep() override { throw std::runtime_error("input broke"); }
    // An int is not a std::exception and has no message to log, so this takes the "unknown
    // exception" path.
    void OnBeforeLateFrame() override { throw 7; }
    void OnAfterLateFrame() override { throw std::runtime_error("input broke"); }
    void OnEndOfFrame() override { throw std::runtime_error("input broke"); }
};

TEST_F(ModuleTest, AnExceptionFromAHookIsLoggedAndTheFrameGoesOn) {
    engine::LogCapture log;
    app.AddModule<ThrowingModule>();
    app.AddModule<PhysicsModule>();
    RecordOnly() = {"OnFrame", "OnLateFrame", "OnFrameStart", "OnEndOfFrame"};
    MakeRecorded("Obj");
    Step(0.02);
    Step(0.02);
    // Both kinds of survivor are checked: the module next in line still gets its hook, and the
    // objects still get their callbacks in the same frame, twice over.
    EXPECT_EQ(Calls(), (Strings{"Physics:OnFrameStart", "Obj:OnFrame", "Obj:OnLateFrame", "Physics:OnEndOfFrame",
                                "Physics:OnFrameStart", "Obj:OnFrame", "Obj:OnLateFrame", "Physics:OnEndOfFrame"}));
    // Five throwing hooks in each of two frames give 10, which counts on exactly one physics step
    // per 0.02 s frame. The int thrown from OnBeforeLateFrame accounts for the 2 unknown ones.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "the Input module"), 10);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Exception in OnFrameStart of the Input module"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "OnBeforeLateFrame of the Input module"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "unknown exception"), 2);
}

// The Physics hook adds one module that sorts before it and one that sorts after it, while the run
// over the modules is going on.
TEST_F(ModuleTest, AModuleAddedDuringARunJoinsItWhenItsPlaceIsStillAhead) {
    auto& physics = app.AddModule<PhysicsModule>();
    bool foundAtOnce = false;
    physics.hook = [&](const std::string& position) {
        // Adding a type twice throws, so the hook acts only while there is no Audio module. The
        // question also leaves a kept answer of "none", which the adds below must drop for
        // foundAtOnce to become true.
        if (position != "OnFrameStart" || Application::GetModule<AudioModule>()) return;
        Application::Current()->AddModule<InputModule>();  // behind: from the next run on
        Application::Current()->AddModule<AudioModule>();  // ahead: in this run
        foundAtOnce = Application::GetModule<InputModule>() && Application::GetModule<AudioModule>();
    };
    RecordOnly() = {"OnFrameStart", "OnPhysicsStep"};
    Step(0.02);
    Step(0.02);
    // The hook refers to a local of this test, while app lives on after the body, so it is taken
    // off first.
    physics.hook = nullptr;
    EXPECT_TRUE(foundAtOnce);
    // The first frame gives 5 lines: Input misses OnFrameStart, as its place had passed, but joins
    // at OnPhysicsStep, which is a new run. The second frame gives all 6.
    EXPECT_EQ(Calls(), (Strings{"Physics:OnFrameStart", "Audio:OnFrameStart", "Input:OnPhysicsStep",
                                "Physics:OnPhysicsStep", "Audio:OnPhysicsStep", "Input:OnFrameStart",
                                "Physics:OnFrameStart", "Audio:OnFrameStart", "Input:OnPhysicsStep",
                                "Physics:OnPhysicsStep", "Audio:OnPhysicsStep"}));
}

// --- hostile hooks -------------------------------------------------------------

enum class Action { Quit, LoadScene, DestroyEverything, DestroyEverythingImmediately, StartRoutine };

// One parameter of the hostile tests. The two texts are plain pointers, so whatever they point to
// must live as long as the cases do.
struct HostileCase {
    const char* name;
    const char* position;  // the hook that acts
    Action action;
    bool afterSceneLoad;   // acts once the frame's additive scene is in
};

class HostileModules : public EngineTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    // The base class and its Application are built before this body runs, so there is an
    // Application to install the source into. "Extra" is loaded by every case, "Next" only by
    // those that load a scene from the hook.
    HostileModules() {
        SceneManager::SetSceneSource(&source);
        source.AddRecordedScene("Next", {"NextRoot"});
        source.AddRecordedScene("Extra", {"ExtraRoot"});
    }
    MemorySceneSource source;
};

// Writes one line per stage, so the test can see that a routine started from a hook gets past a
// next-frame wait and then an end-of-frame wait.
engine::Routine ModuleRoutine() {
    Calls().push_back("routine: first step");
    co_yield nullptr;
    Calls().push_back("routine: next frame");
    co_yield engine::WaitForEndOfFrame{};
    Calls().push_back("routine: end of frame");
}

// Never finishes: each break leaves the switch, not the loop around it, so the routine goes
// straight into the same wait again. It ends only with its host.
engine::Routine Waiting(engine::Wait::Kind kind) {
    for (;;) switch (kind) {
            case engine::Wait::Kind::PhysicsStep: co_yield engine::WaitForPhysicsStep{}; break;
            case engine::Wait::Kind::EndOfFrame: co_yield engine::WaitForEndOfFrame{}; break;
            default: co_yield nullptr; break;
        }
}

// Gathers the roots into a list of its own before anything is destroyed, so a caller may destroy
// them one by one while walking it. Children are not listed; they go with their parents.
std::vector<GameObject*> EveryRoot() {
    std::vector<GameObject*> roots = SceneManager::GetPersistentScene().GetRootGameObjects();
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        for (GameObject* go : SceneManager::GetSceneAt(i).GetRootGameObjects()) roots.push_back(go);
    return roots;
}

// Frame 1 sets the world going, the hook acts once in frame 2, and frames 3 and 4 show whether
// later frames still work. The checks then depend on the action, not on the position, apart from
// afterSceneLoad.
TEST_P(HostileModules, AHookThatTearsTheWorldDownLeavesTheFrameSound) {
    const HostileCase& tc = GetParam();
    // A world busy at every phase: per-step callbacks, routines waiting on
    // each kind of wait, a delayed call, a persistent object, children.
    Recorder* root = MakeRecorded("Root");
    Recorder* child = MakeRecorded("Child", root->transform());
    Recorder* keeper = MakeRecorded("Keeper");
    GameObject::DontDestroyOnLoad(keeper->gameObject());
    for (Recorder* r : {root, child, keeper}) {
        r->StartRoutine(Waiting(engine::Wait::Kind::NextFrame));
        r->StartRoutine(Waiting(engine::Wait::Kind::PhysicsStep));
        r->StartRoutine(Waiting(engine::Wait::Kind::EndOfFrame));
    }
    auto& physics = app.AddModule<PhysicsModule>();
    app.AddModule<LastModule>();
    // Child is the host for StartRoutine, and after a destroy the same Ref tells that it is gone.
    engine::Ref<Recorder> host = child;
    int frame = 0;
    bool acted = false;
    physics.hook = [&](const std::string& position) {
        // The acted flag keeps the hook from acting twice when its position comes round again
        // within frame 2, as it may while a quit is carried out.
        if (frame != 2 || acted || position != tc.position) return;
        acted = true;
        switch (tc.action) {
            case Action::Quit: Application::Quit(); break;
            case Action::LoadScene: SceneManager::LoadScene("Next"); break;
            case Action::DestroyEverything:
                // EveryRoot() is evaluated once, before the first destroy, so the loop walks a
                // fixed list.
                for (GameObject* go : EveryRoot()) engine::Object::Destroy(go);
                break;
            case Action::DestroyEverythingImmediately:
                for (GameObject* go : EveryRoot()) engine::Object::DestroyImmediate(go);
                break;
            case Action::StartRoutine: host->StartRoutine(ModuleRoutine()); break;
        }
    };
    RecordOnly() = {"OnAppQuit", "OnDestroyed", "OnEndOfFrame"};
    // Counts in the outer variable because the hook reads it. After a quit the loop still makes
    // its remaining calls and ignores their result.
    for (frame = 1; frame <= 4; ++frame) {
        // The acting frame loads a scene too, so the scene-loaded position runs in it.
        if (frame == 2) SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
        Application::StepFrame(0.02);
    }
    physics.hook = nullptr;  // the Application's end runs the hooks once more
    // Stops here if the hook's position never came in frame 2, since the checks below would then
    // prove nothing about the action.
    ASSERT_TRUE(acted);

    const Strings calls = Calls();
    switch (tc.action) {
        case Action::Quit: {
            EXPECT_TRUE(Application::hasQuit());
            // The four are Root, Child, Keeper and ExtraRoot. The additive scene still comes in
            // when the quit is asked for earlier in the frame, and its object is told as well.
            EXPECT_EQ(CallsWith("OnAppQuit").size(), 4u);
            EXPECT_EQ(CallsWith("OnDestroyed").size(), 4u);
            // The last module still writes after the quit, once per run.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back(), "Preferences:OnEndOfFrame");
            // One for frame 1 and one for frame 2, in which the quit falls. The two steps after it
            // add none.
            EXPECT_EQ(CallsWith("Preferences:OnEndOfFrame").size(), 2u);
            EXPECT_FALSE(Application::StepFrame(0.02));
            break;
        }
        case Action::LoadScene:
            ASSERT_TRUE(SceneManager::GetActiveScene().isLoaded());
            EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
            EXPECT_EQ(GameObject::Find("Root"), nullptr);
            EXPECT_NE(GameObject::Find("Keeper"), nullptr);
            EXPECT_NE(GameObject::Find("NextRoot"), nullptr);
            // "Next" was asked for after "Extra" in every one of these cases, so it replaces that
            // scene too, whether or not it was in already. Keeper stays because it is persistent.
            EXPECT_EQ(GameObject::Find("ExtraRoot"), nullptr);
            break;
        case Action::DestroyEverything:
        case Action::DestroyEverythingImmediately:
            // Exactly one each: Child is destroyed through Root and must not be told a second
            // time.
            for (const char* line : {"Root:OnDestroyed", "Child:OnDestroyed", "Keeper:OnDestroyed"})
                EXPECT_EQ(std::count(calls.begin(), calls.end(), line), 1) << line;
            EXPECT_FALSE(host);
            // The additive scene goes too when it is in before the destroy.
            if (tc.afterSceneLoad) EXPECT_TRUE(EveryRoot().empty());
            else EXPECT_EQ(EveryRoot().size(), 1u) << "the scene loaded after the destroy stays";
            break;
        case Action::StartRoutine:
            // Even when started in the end of frame 2, the routine can resume in frame 3 and
            // finish at that frame's end, so four frames are enough for all three lines.
            EXPECT_EQ(CallsWith("routine:"),
                      (Strings{"routine: first step", "routine: next frame", "routine: end of frame"}));
            break;
    }
    if (tc.action != Action::Quit) {
        EXPECT_FALSE(Application::hasQuit());
        EXPECT_EQ(CallsWith("Preferences:OnEndOfFrame").size(), 4u) << "one end of frame per frame";
    }
}

// Crosses 6 positions with 5 actions into 30 cases, named by joining the two parts, such as
// "FrameStartQuits".
std::vector<HostileCase> HostileCases() {
    static const struct {
        const char* name;
        const char* position;
        bool afterSceneLoad;
    } positions[] = {{"FrameStart", "OnFrameStart", false},
                     {"PhysicsStep", "OnPhysicsStep", false},
                     {"BeforeLateFrame", "OnBeforeLateFrame", false},
                     {"AfterLateFrame", "OnAfterLateFrame", false},
                     {"SceneLoaded", "OnSceneLoaded", true},
                     {"EndOfFrame", "OnEndOfFrame", true}};
    static const struct {
        const char* name;
        Action action;
    } actions[] = {{"Quits", Action::Quit},
                   {"LoadsAScene", Action::LoadScene},
                   {"DestroysEverything", Action::DestroyEverything},
                   {"DestroysEverythingImmediately", Action::DestroyEverythingImmediately},
                   {"StartsARoutine", Action::StartRoutine}};
    // Static, since each case keeps only a pointer into these strings and is used long after this
    // function returns.
    static std::vector<std::string> names;
    std::vector<HostileCase> out;
    // Must come before the first push_back: growth would move the strings, and a short string's
    // characters may move with it, leaving the earlier c_str() pointers dangling. The room is for
    // one call's 30 names.
    names.reserve(std::size(positions) * std::size(actions));
    for (const auto& p : positions)
        for (const auto& a : actions) {
            names.push_back(std::string(p.name) + a.name);
            out.push_back({names.back().c_str(), p.position, a.action, p.afterSceneLoad});
        }
    return out;
}

// GoogleTest wants unique names of letters, digits and underscores, which the joined names are.
INSTANTIATE_TEST_SUITE_P(Cases, HostileModules, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
