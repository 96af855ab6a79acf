// Engine calls made from inside each lifecycle callback: destroying,
// disabling, deactivating, quitting, loading a scene, starting a routine or
// throwing. Whatever a callback does, every component that was created ends
// with exactly one OnDestroyed, OnEnabled and OnDisabled alternate, nothing
// is heard after OnDestroyed, and (under ASan) no memory is used after it
// was freed.

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/scene/SceneManager.h"

using namespace enginetest;
using engine::Application;
using engine::GameObject;
using engine::Object;

namespace {

// Each value stands for one engine call made by Act. A new value needs a case in Act and in Name,
// and an entry in AllCases, since test cases are generated only from the list there.
enum class Action {
    DestroyObject,
    DestroyImmediateObject,
    DestroyComponent,
    DestroyImmediateComponent,
    Disable,
    Deactivate,
    DeactivateParent,
    Quit,
    LoadSingle,
    LoadAdditive,
    StartRoutine,
    AddComponent,
    ReparentChildOut,
    ReparentSelfOut,
    DestroyParent,
    StopRoutines,
    Pause,
    Throw,
};

const char* Name(Action a) {
    switch (a) {
        case Action::DestroyObject: return "DestroyObject";
        case Action::DestroyImmediateObject: return "DestroyImmediateObject";
        case Action::DestroyComponent: return "DestroyComponent";
        case Action::DestroyImmediateComponent: return "DestroyImmediateComponent";
        case Action::Disable: return "Disable";
        case Action::Deactivate: return "Deactivate";
        case Action::DeactivateParent: return "DeactivateParent";
        case Action::Quit: return "Quit";
        case Action::LoadSingle: return "LoadSingle";
        case Action::LoadAdditive: return "LoadAdditive";
        case Action::StartRoutine: return "StartRoutine";
        case Action::AddComponent: return "AddComponent";
        case Action::ReparentChildOut: return "ReparentChildOut";
        case Action::ReparentSelfOut: return "ReparentSelfOut";
        case Action::DestroyParent: return "DestroyParent";
        case Action::StopRoutines: return "StopRoutines";
        case Action::Pause: return "Pause";
        case Action::Throw: return "Throw";
    }
    // Reached only when no case matches. gtest accepts just letters, digits and underscores in
    // parameter names, so a value without a case above would give an invalid test name.
    return "?";
}

// How the run ends: the target destroyed in a frame and then a quit outside
// a frame, or a quit from inside a frame with everything still alive.
enum class Ending { DestroyThenQuit, DestroyImmediateThenQuit, SingleLoadThenQuit, QuitInFrame };

const char* Name(Ending e) {
    switch (e) {
        case Ending::DestroyThenQuit: return "DestroyThenQuit";
        case Ending::DestroyImmediateThenQuit: return "DestroyImmediateThenQuit";
        case Ending::SingleLoadThenQuit: return "SingleLoadThenQuit";
        case Ending::QuitInFrame: return "QuitInFrame";
    }
    return "?";
}

struct Case {
    // Compared as a string with the name the recorder passes to its hook, so it must match that
    // name exactly.
    std::string callback;  // lifecycle callback of the target that acts
    Action action;
    Ending ending;
};

// Joins the three parts with underscores, for example "OnFrame_Quit_QuitInFrame". gtest needs
// these names to be unique, which holds while AllCases lists each combination once.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.callback + "_" + Name(info.param.action) + "_" + Name(info.param.ending);
}

// Records at most three ticks, one after each resume. The host can be destroyed while the routine
// is suspended, so it is held through a Ref and tested again after every yield instead of being
// used as a raw pointer.
engine::Routine Ticking(Recorder* host) {
    engine::Ref<Recorder> self(host);
    for (int i = 0; i < 3; ++i) {
        co_yield nullptr;
        if (self) self->Record("tick");
    }
}

class LifecycleReentry : public EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    LifecycleReentry() { previous = engine::SceneManager::SetSceneSource(&source); }
    // This body runs before the source member is destroyed, so the scene manager is given back its
    // earlier source while the pointer it holds is still valid.
    ~LifecycleReentry() override { engine::SceneManager::SetSceneSource(previous); }

    // Performs the case's action on the recorder whose callback is running. Several actions can
    // destroy self or its object, so each case makes that call last and nothing after the switch
    // touches either of them. An exception from Throw passes through the hook to whoever invoked
    // the callback.
    void Act(Recorder& self) {
        GameObject* go = self.gameObject();
        switch (GetParam().action) {
            case Action::DestroyObject: Object::Destroy(go); break;
            case Action::DestroyImmediateObject: Object::DestroyImmediate(go); break;
            case Action::DestroyComponent: Object::Destroy(&self); break;
            case Action::DestroyImmediateComponent: Object::DestroyImmediate(&self); break;
            case Action::Disable: self.SetEnabled(false); break;
            case Action::Deactivate: go->SetActive(false); break;
            case Action::DeactivateParent:
                // A target without a parent makes this action do nothing; the test still checks
                // the rest of the run.
                if (go->transform()->parent()) go->transform()->parent()->gameObject()->SetActive(false);
                break;
            case Action::Quit: Application::Quit(); break;
            case Action::LoadSingle: engine::SceneManager::LoadScene("Next"); break;
            case Action::LoadAdditive: engine::SceneManager::LoadScene("Next", engine::LoadSceneMode::Additive); break;
            case Action::StartRoutine: self.StartRoutine(Ticking(&self)); break;
            case Action::AddComponent: {
                // The acting callback may be OnDestroyed, so an object that is no longer alive
                // gets no new component.
                if (!go->IsAlive()) break;
                auto extra = std::make_unique<Recorder>();
                // Set before the component is attached, so callbacks delivered during AddComponent
                // are already logged under "extra" and not mixed into another label.
                extra->id = "extra";
                go->AddComponent(std::move(extra));
                break;
            }
            case Action::ReparentChildOut:
                if (go->transform()->childCount() > 0) go->transform()->GetChild(0)->SetParent(nullptr);
                break;
            case Action::ReparentSelfOut: go->transform()->SetParent(nullptr); break;
            case Action::DestroyParent:
                if (go->transform()->parent()) Object::Destroy(go->transform()->parent()->gameObject());
                break;
            case Action::StopRoutines: self.StopAllRoutines(); break;
            case Action::Pause:
                // Paused and resumed within the same callback, so the frames that follow are not
                // run in a paused state.
                Application::SetPaused(true);
                Application::SetPaused(false);
                break;
            case Action::Throw: throw std::runtime_error("callback failed");
        }
    }

    MemorySceneSource source;
    engine::ISceneSource* previous = nullptr;
};

TEST_P(LifecycleReentry, EveryCreatedComponentEndsWithOneOnDestroyed) {
    const Case& c = GetParam();
    // Each load of the scene gets its own label.
    int loads = 0;
    // The first load is labelled "1" and the second "2". A LoadSingle action followed by the
    // SingleLoadThenQuit ending loads the scene twice; with one shared label the count of
    // OnCreated would be 2 and the check below would fail.
    source.scenes["Next"] = [&loads](engine::SceneBuilder& b, std::string&) {
        b.AddComponent<Recorder>(b.CreateObject("NextRoot"))->id = std::to_string(++loads);
        return true;
    };
    bool acted = false;
    auto hook = [&](Recorder& r, const std::string& cb) {
        if (acted || cb != c.callback) return;
        // Set before acting, because the action can trigger further callbacks before it returns,
        // including the same one again. The flag also stays set when Act throws, so each test acts
        // at most once.
        acted = true;
        Act(r);
    };
    Recorder* parent = MakeRecorded("Parent", nullptr, false);
    // Under the inactive parent the others hear nothing until it activates.
    Recorder* target = MakeRecorded("Target", parent->transform(), true, hook);
    // The tree is complete before the parent is activated, so a target acting as early as
    // OnCreated already has a child to move out and a sibling beside it.
    MakeRecorded("Child", target->transform());
    MakeRecorded("Sibling", parent->transform());
    bool quitInFrame = false;
    // A separate root, so that destroying, deactivating or moving the target's tree leaves it able
    // to quit.
    Recorder* quitter = MakeRecorded("Quitter", nullptr, true, [&](Recorder&, const std::string& cb) {
        if (cb == "OnLateFrame" && quitInFrame) Application::Quit();
    });
    GameObject::DontDestroyOnLoad(quitter->gameObject());  // survives the single loads
    // From here on the target is reached only through this reference, because the activation below
    // can already run an action that destroys it. The raw parent pointer is likewise not used
    // after that activation.
    engine::Ref<Recorder> t(target);
    parent->gameObject()->SetActive(true);  // OnCreated, OnEnabled
    Step();                                 // OnStarted, OnFrame, ...
    if (t) t->SetEnabled(false);            // OnDisabled
    // Tested again because the OnDisabled set off by the previous statement may have destroyed the
    // target.
    if (t) t->SetEnabled(true);             // OnEnabled
    Step();
    if (c.ending == Ending::DestroyThenQuit || c.ending == Ending::DestroyImmediateThenQuit ||
        c.ending == Ending::SingleLoadThenQuit) {
        // Gives the teardown a live routine to stop. The target may have been destroyed, disabled
        // or deactivated by the action, and then none is started.
        if (t && t->isActiveAndEnabled()) t->StartRoutine(Ticking(t.Get()));  // stopped by the teardown
        // The single load happens even when the target is already gone; the two destroying endings
        // then have nothing left to do.
        if (c.ending == Ending::SingleLoadThenQuit) engine::SceneManager::LoadScene("Next");
        else if (t && c.ending == Ending::DestroyThenQuit) Object::Destroy(t->gameObject());
        else if (t) Object::DestroyImmediate(t->gameObject());
        Step();  // OnDisabled, OnDestroyed
        // A second frame gives work requested by callbacks during the teardown, such as a scene
        // load from OnDisabled, a chance to run before the quit.
        Step();
        Application::Quit();
    } else {
        quitInFrame = true;
        Step();  // the quitter quits at the end of this frame
    }
    // Expected for every ending, also when the action itself has already quit or thrown.
    EXPECT_TRUE(Application::hasQuit());

    // Per label: the sequence of lifecycle callbacks it heard.
    std::map<std::string, std::vector<std::string>> heard;
    for (const std::string& line : Calls()) {
        // A line such as "Target:OnFrame" is split at its first colon into the label "Target" and
        // the entry "OnFrame", so labels must not contain a colon.
        const size_t colon = line.find(':');
        heard[line.substr(0, colon)].push_back(line.substr(colon + 1));
    }
    for (const auto& [label, seq] : heard) {
        SCOPED_TRACE(label);
        int created = 0, destroyed = 0;
        bool enabled = false;
        for (const std::string& cb : seq) {
            // Applied to every entry, not just lifecycle names, so a late "tick" fails as well.
            // The counter is raised after this check, which lets the first OnDestroyed pass and
            // makes a second one fail.
            EXPECT_EQ(destroyed, 0) << "heard " << cb << " after OnDestroyed";
            if (cb == "OnCreated") ++created;
            else if (cb == "OnDestroyed") ++destroyed;
            else if (cb == "OnEnabled") {
                EXPECT_FALSE(enabled) << "OnEnabled twice";
                enabled = true;
            } else if (cb == "OnDisabled") {
                EXPECT_TRUE(enabled) << "OnDisabled without OnEnabled";
                enabled = false;
            }
        }
        // OnCreated, OnEnabled, OnDisabled, OnDestroyed ends with both counts at 1 and enabled
        // false. A label appears in the map only once it has logged something, so a component that
        // heard nothing is not judged.
        EXPECT_EQ(created, 1);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(enabled) << "ended enabled";
    }
}

// Builds the full product: 9 callbacks times 18 actions times 4 endings gives 648 cases, each run
// as its own test.
std::vector<Case> AllCases() {
    std::vector<Case> out;
    const char* callbacks[] = {"OnCreated",  "OnEnabled",   "OnStarted",  "OnPhysicsStep", "OnFrame",
                               "OnLateFrame", "OnDisabled", "OnDestroyed", "OnAppQuit"};
    const Action actions[] = {Action::DestroyObject,     Action::DestroyImmediateObject,
                              Action::DestroyComponent,  Action::DestroyImmediateComponent,
                              Action::Disable,           Action::Deactivate,
                              Action::DeactivateParent,  Action::Quit,
                              Action::LoadSingle,        Action::LoadAdditive,
                              Action::StartRoutine,      Action::AddComponent,
                              Action::ReparentChildOut,  Action::ReparentSelfOut,
                              Action::DestroyParent,     Action::StopRoutines,
                              Action::Pause,             Action::Throw};
    const Ending endings[] = {Ending::DestroyThenQuit, Ending::DestroyImmediateThenQuit, Ending::SingleLoadThenQuit,
                              Ending::QuitInFrame};
    for (const char* cb : callbacks)
        for (Action a : actions)
            for (Ending e : endings) out.push_back({cb, a, e});
    return out;
}

// One case can be selected by its full name, such as
// Callbacks/LifecycleReentry.EveryCreatedComponentEndsWithOneOnDestroyed/OnFrame_Quit_QuitInFrame.
INSTANTIATE_TEST_SUITE_P(Callbacks, LifecycleReentry, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
