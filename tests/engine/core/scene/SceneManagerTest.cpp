/*
 * Covers the life of scene requests: loads and unloads are queued when asked for and applied in
 * order at the end of the frame that Step() runs. Tests load scenes from the fixture's in-memory
 * source, step, and compare the loaded scene names or the shared call list, where recorder
 * callbacks and unload notices are mixed in the order they happened. Scenes with special behaviour
 * are added to the source as build functions, which set an error and return false to fail. The
 * call list is cleared after the setup where only the later part matters.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/scene/SceneFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"

using namespace enginetest;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;
using Strings = std::vector<std::string>;

namespace {

class SceneManagerTest : public SceneFixture {
protected:
    SceneManagerTest() {
        // Fails after it has already created an object, so that a test can check that a partial
        // build leaves nothing behind.
        source.scenes["Broken"] = [](engine::SceneBuilder& b, std::string& error) {
            b.AddComponent<Recorder>(b.CreateObject("HalfBuilt"));
            error = "Broken.scene: line 3: unknown type 'Nope'";
            return false;
        };
    }
};

TEST_F(SceneManagerTest, SingleLoadReplacesEveryNonPersistentObjectAtTheEndOfTheFrame) {
    RecordOnly() = {"OnDisabled", "OnDestroyed", "OnCreated", "OnLateFrame"};
    SceneManager::LoadScene("Menu");
    Step();
    Recorder* keeper = MakeRecorded("Keeper");
    GameObject::DontDestroyOnLoad(keeper->gameObject());
    Calls().clear();

    SceneManager::LoadScene("Battle");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr) << "nothing changes before the frame ends";
    Step();
    // Late-frame callbacks come first, which shows that the swap waits for them. Each old object
    // is disabled and destroyed before the next one, then the notice is raised, and only then is
    // the new scene's object created. Keeper gets no disable or destroy.
    EXPECT_EQ(Calls(), (Strings{"Keeper:OnLateFrame", "MenuRoot:OnLateFrame", "MenuHud:OnLateFrame",
                                "MenuRoot:OnDisabled", "MenuRoot:OnDestroyed", "MenuHud:OnDisabled",
                                "MenuHud:OnDestroyed", "unloaded Menu", "BattleRoot:OnCreated"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Battle");
    EXPECT_EQ(LoadedNames(), (Strings{"Battle"}));
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper->gameObject());
    // New objects go to the active scene; persistent ones stay first in scene order.
    GameObject* made = GameObject::Create("Made");
    EXPECT_EQ(made->scene(), SceneManager::GetActiveScene());
    Calls().clear();
    RecordOnly() = {"OnFrame"};
    Step();
    EXPECT_EQ(Calls(), (Strings{"Keeper:OnFrame", "BattleRoot:OnFrame"}));
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveSceneAndIsFoundAfterTheFrame) {
    SceneManager::LoadScene("Menu");
    Step();
    GameObject* seenDuringFrame = nullptr;
    // The probe looks during OnFrame, ahead of the end-of-frame load, so it finds nothing in the
    // frame of the request and finds the root one frame later.
    MakeRecorded("Probe", nullptr, true, [&](Recorder&, const std::string& cb) {
        if (cb == "OnFrame") seenDuringFrame = GameObject::Find("OverlayRoot");
    });
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(seenDuringFrame, nullptr);
    Step();
    EXPECT_NE(seenDuringFrame, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(LoadedNames(), (Strings{"Menu", "Overlay"}));
    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay")));
    EXPECT_EQ(GameObject::Create("Late")->scene().name(), "Overlay");
}

TEST_F(SceneManagerTest, RequestsApplyInRequestOrder) {
    RecordOnly() = {"OnCreated"};
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    SceneManager::LoadScene("Battle", LoadSceneMode::Additive);
    Step();
    // The single load of Menu unloads the start-up scene; the additive loads after it must not
    // cause further notices.
    EXPECT_EQ(Calls(), (Strings{"unloaded ", "MenuRoot:OnCreated", "MenuHud:OnCreated", "OverlayRoot:OnCreated",
                                "BattleRoot:OnCreated"}));
    EXPECT_EQ(LoadedNames(), (Strings{"Menu", "Overlay", "Battle"}));
}

TEST_F(SceneManagerTest, ALoadRequestedWhileScenesApplyWaitsForTheNextFrame) {
    source.scenes["Chain"] = [](engine::SceneBuilder& b, std::string&) {
        auto* r = b.AddComponent<Recorder>(b.CreateObject("ChainRoot"));
        // The request comes from OnCreated, while the Chain load is still being applied. If it
        // were served in the same pass, Battle would already be active after the first Step().
        r->hook = [](Recorder&, const std::string& cb) {
            if (cb == "OnCreated") SceneManager::LoadScene("Battle");
        };
        return true;
    };
    SceneManager::LoadScene("Chain");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Chain");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Battle");
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadScene("Menu");
    Step();
    auto op = SceneManager::LoadSceneAsync("Battle");
    op->allowSceneActivation = false;
    Steps(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    // Allowed in a frame, with another load requested after the allow in
    // that same frame: the held load lands first.
    MakeRecorded("Allower", nullptr, true, [op](Recorder& self, const std::string& cb) {
        if (cb != "OnFrame") return;
        self.hook = nullptr;
        op->allowSceneActivation = true;
        SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    });
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Battle");
    // The order matters here. Had Overlay been loaded first, the single load of Battle would have
    // removed it and the list would hold Battle alone.
    EXPECT_EQ(LoadedNames(), (Strings{"Battle", "Overlay"}));
}

// Requests form one queue, and a held load at its head blocks those behind it even when they are
// not held themselves. Releasing it lets both land in one step, Menu before Overlay.
TEST_F(SceneManagerTest, AHeldLoadKeepsLaterRequestsWaiting) {
    auto held = SceneManager::LoadSceneAsync("Menu");
    held->allowSceneActivation = false;
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Steps(2);
    EXPECT_FALSE(SceneManager::GetSceneByName("Overlay").IsValid());
    held->allowSceneActivation = true;
    Step();
    EXPECT_EQ(LoadedNames(), (Strings{"Menu", "Overlay"}));
}

engine::Routine AwaitLoad(std::shared_ptr<engine::SceneLoadOperation> op, std::string* seen) {
    co_yield op;
    *seen = SceneManager::GetActiveScene().name();
}

TEST_F(SceneManagerTest, ARoutineCanWaitForALoad) {
    std::string seen;
    Recorder* waiter = MakeRecorded("Waiter");
    // A single load destroys the objects of the old scene, and a routine stops with its host, so
    // the waiter must be persistent to see the load finish.
    GameObject::DontDestroyOnLoad(waiter->gameObject());
    waiter->StartRoutine(AwaitLoad(SceneManager::LoadSceneAsync("Battle"), &seen));
    Step();
    // The load lands at the end of the first frame, after the routine had its turn, so the routine
    // resumes in the second.
    EXPECT_EQ(seen, "");
    Step();
    EXPECT_EQ(seen, "Battle");
}

TEST_F(SceneManagerTest, AFailedBuildIsLoggedAndChangesNothing) {
    engine::LogCapture log;
    SceneManager::LoadScene("Menu");
    Step();
    Calls().clear();
    // Both loads would replace Menu if they worked. Menu must survive without an unload notice, so
    // a failure has to be known before the old scene is given up.
    auto op = SceneManager::LoadSceneAsync("Broken");
    auto missing = SceneManager::LoadSceneAsync("Missing");
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "line 3: unknown type 'Nope'"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Missing"), 1);
    EXPECT_EQ(CallsWith("HalfBuilt"), Strings{}) << "what was built is discarded silently";
    EXPECT_EQ(CallsWith("unloaded"), Strings{});
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    Step();
    EXPECT_EQ(GameObject::Find("HalfBuilt"), nullptr);
}

TEST_F(SceneManagerTest, ADestroyRequestedWhileASceneUnloadsIsDeliveredOnce) {
    RecordOnly() = {"OnDestroyed"};
    source.scenes["Pair"] = [](engine::SceneBuilder& b, std::string&) {
        auto* first = b.AddComponent<Recorder>(b.CreateObject("First"));
        GameObject* second = b.CreateObject("Second");
        b.AddComponent<Recorder>(second);
        engine::Ref<GameObject> target(second);
        // First asks for Second's destruction while both are going down with their scene. The Ref
        // is tested before use because its target may already be gone by then.
        first->hook = [target](Recorder&, const std::string& cb) {
            if (cb == "OnDestroyed" && target) engine::Object::Destroy(target.Get());
        };
        return true;
    };
    // Menu stays loaded so that Pair is not the last scene, whose unload would be refused.
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Pair", LoadSceneMode::Additive);
    Step();
    SceneManager::UnloadSceneAsync("Pair");
    Step();  // the unload delivers both; the request made meanwhile is spent
    Step();
    EXPECT_EQ(CallsWith("OnDestroyed"), (Strings{"First:OnDestroyed", "Second:OnDestroyed"}));
}

TEST_F(SceneManagerTest, UnloadRaisesTheNoticeAndRefusesTheLastScene) {
    engine::LogCapture log;
    RecordOnly() = {"OnDestroyed"};
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    Calls().clear();
    auto op = SceneManager::UnloadSceneAsync("Overlay");
    Step();
    EXPECT_TRUE(op->isDone());
    // The filter applies to recorder callbacks. The fixture's listener writes its notice to the
    // list directly, so it shows up although only OnDestroyed is asked for.
    EXPECT_EQ(Calls(), (Strings{"OverlayRoot:OnDestroyed", "unloaded Overlay"}));
    auto last = SceneManager::UnloadSceneAsync("Menu");
    Step();
    EXPECT_TRUE(last->failed());
    EXPECT_EQ(LoadedNames(), (Strings{"Menu"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "last loaded scene"), 1);
}

}  // namespace

namespace {

// Known scenes: every valid one (the persistent objects' scene apart) with
// its build index, loaded or not: the one being built is listed last, and
// one whose unload is under way stays listed until its notices have run.
TEST_F(SceneManagerTest, KnownScenesListValidScenesWithTheirBuildIndex) {
    auto describe = [] {
        Strings out;
        for (engine::Scene s : SceneManager::GetKnownScenes())
            out.push_back(s.name() + ":" + std::to_string(s.buildIndex()) + (s.isLoaded() ? "" : " (not loaded)"));
        return out;
    };
    Strings duringBuild, duringUnload;
    source.scenes["Remote"] = [&](engine::SceneBuilder& b, std::string&) {
        // The build index must be set before describe() runs, as the list taken in the middle of
        // the build is expected to show -1 for this scene.
        b.SetBuildIndex(-1);
        b.CreateObject("RemoteRoot");
        duringBuild = describe();
        return true;
    };
    EXPECT_EQ(describe(), (Strings{":0"}));  // the start-up scene
    EXPECT_EQ(SceneManager::GetPersistentScene().buildIndex(), -1);
    SceneManager::LoadScene("Remote", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(duringBuild, (Strings{":0", "Remote:-1 (not loaded)"}));
    EXPECT_EQ(describe(), (Strings{":0", "Remote:-1"}));

    const int id = SceneManager::AddSceneUnloadedListener([&](engine::Scene) { duringUnload = describe(); });
    SceneManager::UnloadSceneAsync("Remote");
    Step();
    // The lambda writes to a local, so it is removed before the test returns.
    SceneManager::RemoveSceneUnloadedListener(id);
    EXPECT_EQ(duringUnload, (Strings{":0", "Remote:-1 (not loaded)"}));
    EXPECT_EQ(describe(), (Strings{":0"}));
    EXPECT_EQ(engine::Scene().buildIndex(), -1);  // none
}

}  // namespace
