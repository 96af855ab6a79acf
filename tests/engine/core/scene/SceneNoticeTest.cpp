// The scene-loaded and scene-unloaded notices: when they run in a load, what
// their listeners see, and how a listener that fails or changes the list
// affects the others.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/engine/core/scene/SceneFixture.h"
#include "engine/core/app/Log.h"

using namespace enginetest;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using Strings = std::vector<std::string>;

namespace {

class SceneNoticeTest : public SceneFixture {};

// What a loaded listener sees of the scene it is told about: its roots
// (with their components), whether finds reach them, the active scene.
std::string Sight(Scene s) {
    // For Battle the result is "sees BattleRoot+recorder found, active Battle". Find's result is
    // compared by pointer, so a root reads "not found" when its name leads to nothing or to
    // another object of the same name.
    std::string out = "sees";
    for (GameObject* root : s.GetRootGameObjects())
        out += " " + root->GetName() + (root->GetComponent<Recorder>() ? "+recorder" : "") +
               (GameObject::Find(root->GetName()) == root ? " found" : " not found");
    return out + ", active " + SceneManager::GetActiveScene().name();
}

TEST_F(SceneNoticeTest, TheLoadedNoticeComesOnceTheTreeIsBuiltAndBeforeAnyOnCreated) {
    RecordOnly() = {"OnDisabled", "OnDestroyed", "OnCreated", "OnEnabled", "OnStarted"};
    RecordLoadedNotices();
    // Added after RecordLoadedNotices, so the "sees" entry follows the "loaded" entry of the same
    // load.
    loadedIds.push_back(SceneManager::AddSceneLoadedListener(
        [](Scene s, LoadSceneMode) { Calls().push_back(Sight(s)); }));
    SceneManager::LoadScene("Menu");
    // The first frame applies the load and the second runs OnStarted, which comes a frame after
    // OnCreated and OnEnabled. Clearing after one frame would let Menu's OnStarted calls turn up
    // in the list expected for Battle.
    Steps(2);
    Calls().clear();

    SceneManager::LoadScene("Battle");
    Step();
    EXPECT_EQ(Calls(), (Strings{"MenuRoot:OnDisabled", "MenuRoot:OnDestroyed", "MenuHud:OnDisabled",
                                "MenuHud:OnDestroyed", "unloaded Menu", "loaded Battle (Single)",
                                "sees BattleRoot+recorder found, active Battle", "BattleRoot:OnCreated",
                                "BattleRoot:OnEnabled"}));
    Calls().clear();

    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    // BattleRoot's OnStarted is still due from the frame before and runs ahead of the new load.
    // The additive load leaves Battle active, and nothing of Battle is disabled or destroyed.
    EXPECT_EQ(Calls(), (Strings{"BattleRoot:OnStarted", "loaded Overlay (Additive)",
                                "sees OverlayRoot+recorder found, active Battle", "OverlayRoot:OnCreated",
                                "OverlayRoot:OnEnabled"}));
    Calls().clear();

    // A load that fails raises neither notice.
    engine::LogCapture log;
    SceneManager::LoadScene("Missing");
    Step();
    // The one entry is left over from the Overlay load. No OnDisabled or OnDestroyed appears
    // either, so the scenes already loaded survive the failed request.
    EXPECT_EQ(Calls(), Strings{"OverlayRoot:OnStarted"});
}

// Wraps one notice's add and remove calls behind listeners without arguments, so that the same
// test body can run over both notices. The id returned by add is what remove takes.
struct NoticeKind {
    const char* name;
    std::function<int(std::function<void()>)> add;
    std::function<void(int)> remove;
};

const NoticeKind kNotices[] = {
    {"scene-loaded",
     [](std::function<void()> f) { return SceneManager::AddSceneLoadedListener([f](Scene, LoadSceneMode) { f(); }); },
     [](int id) { SceneManager::RemoveSceneLoadedListener(id); }},
    {"scene-unloaded",
     [](std::function<void()> f) { return SceneManager::AddSceneUnloadedListener([f](Scene) { f(); }); },
     [](int id) { SceneManager::RemoveSceneUnloadedListener(id); }},
};

TEST_F(SceneNoticeTest, AFailingOrRemovingListenerSilencesNoOtherListener) {
    for (const NoticeKind& kind : kNotices) {
        SCOPED_TRACE(kind.name);
        engine::LogCapture log;
        Strings heard;
        // The listeners capture these by reference because an id is known only once add has
        // returned, after the lambda was made.
        int self = 0, victim = 0, late = 0;
        bool added = false;
        // Registered first, so each later listener that is heard shows that the exception did not
        // end the notice.
        const int thrower = kind.add([] { throw std::runtime_error("listener failed"); });
        self = kind.add([&] {
            heard.push_back("self-remover");
            kind.remove(self);
        });
        // Stands before the victim in the list, so the victim is removed while its own call is
        // still pending. The added flag keeps the second load from registering another late
        // listener.
        const int remover = kind.add([&] {
            heard.push_back("remover");
            kind.remove(victim);
            if (!added) late = kind.add([&] { heard.push_back("late"); });
            added = true;
        });
        victim = kind.add([&] { heard.push_back("victim"); });

        SceneManager::LoadScene("Menu");  // unloads the start-up scene, loads Menu: one notice of each
        Step();
        EXPECT_EQ(heard, (Strings{"self-remover", "remover"}))
            << "a removed listener is not called, one added during the notice waits for the next";
        // Counted before the second load, because the thrower stays registered and would fail
        // again.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "listener failed"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("the ") + kind.name + " notice"), 1);
        heard.clear();
        SceneManager::LoadScene("Battle");
        Step();
        EXPECT_EQ(heard, (Strings{"remover", "late"}));
        // The other two are already removed. These must go before the round ends, since remover
        // and late refer to locals of this loop body.
        for (int id : {thrower, remover, late}) kind.remove(id);
    }
}

}  // namespace

TEST_F(SceneNoticeTest, AnObjectALoadedListenerMovesOutOfTheNewTreeIsStillCreated) {
    source.scenes["Tree"] = [](engine::SceneBuilder& b, std::string&) {
        GameObject* root = b.CreateObject("TreeRoot");
        b.AddComponent<Recorder>(root);
        b.AddComponent<Recorder>(b.CreateObject("TreeChild", root->transform()));
        return true;
    };
    RecordOnly() = {"OnCreated", "OnEnabled"};
    Recorder* keeper = MakeRecorded("Keeper");
    // Keeper has to outlive the single load, because the listener uses its transform after the old
    // scene has been torn down.
    GameObject::DontDestroyOnLoad(keeper->gameObject());
    Calls().clear();
    loadedIds.push_back(SceneManager::AddSceneLoadedListener([keeper](Scene, LoadSceneMode) {
        // Runs between the building of the tree and its OnCreated calls. A creation pass that
        // merely walked down from TreeRoot afterwards would miss the child.
        GameObject::Find("TreeChild")->transform()->SetParent(keeper->transform());
    }));
    SceneManager::LoadScene("Tree");
    Step();
    EXPECT_EQ(Calls(), (Strings{"unloaded ", "TreeRoot:OnCreated", "TreeRoot:OnEnabled", "TreeChild:OnCreated",
                                "TreeChild:OnEnabled"}));
}
