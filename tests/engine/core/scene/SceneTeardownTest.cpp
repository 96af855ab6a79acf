// Objects made while scenes are torn down (by OnDestroyed of a leaving
// object or by an unloaded listener, plainly or through a builder aimed at
// the leaving scene) land in a scene that stays, which is active before the
// first teardown callback runs.

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/scene/SceneFixture.h"

using namespace enginetest;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using Strings = std::vector<std::string>;

namespace {

class SceneTeardownTest : public SceneFixture {
protected:
    SceneTeardownTest() {
        // Each scene's root makes an object from its OnDestroyed.
        for (const char* name : {"Menu", "Battle", "Overlay"}) {
            const std::string scene = name;
            source.scenes[scene] = [scene](engine::SceneBuilder& b, std::string&) {
                auto* r = b.AddComponent<Recorder>(b.CreateObject(scene + "Root"));
                r->hook = [scene](Recorder&, const std::string& cb) {
                    if (cb == "OnDestroyed") GameObject::Create("MadeInOnDestroyedOf" + scene);
                };
                return true;
            };
        }
        // The unloaded notice makes one object plainly and builds one aimed
        // at the scene it hears of.
        spawnerId = SceneManager::AddSceneUnloadedListener([](Scene s) {
            GameObject::Create("MadeInUnloadedNoticeOf" + s.name());
            engine::SceneBuilder builder(s);
            builder.CreateObject("BuiltInUnloadedNoticeOf" + s.name());
            builder.Activate();
        });
    }
    ~SceneTeardownTest() override { SceneManager::RemoveSceneUnloadedListener(spawnerId); }

    int spawnerId = 0;
};

struct TeardownCase {
    const char* name;
    std::function<void()> setUp;    // loads the scenes (applied by one frame)
    std::function<void()> request;  // the request that tears a scene down
    const char* leaving;            // the scene torn down
    const char* staying;            // the scene that must be active and hold the new objects
};

TEST_F(SceneTeardownTest, ObjectsMadeDuringATeardownLandInTheSceneThatStays) {
    const TeardownCase cases[] = {
        {"single load: the new scene",
         [] { SceneManager::LoadScene("Menu"); },
         [] { SceneManager::LoadScene("Battle"); }, "Menu", "Battle"},
        {"unload of the active scene: the first remaining loaded scene",
         [] {
             SceneManager::LoadScene("Menu");
             SceneManager::LoadScene("Battle", LoadSceneMode::Additive);
             SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
         },
         [] {
             SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay"));
             SceneManager::UnloadSceneAsync("Overlay");
         },
         "Overlay", "Menu"},
        {"unload of another scene: the active scene",
         [] {
             SceneManager::LoadScene("Menu");
             SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
         },
         [] {
             SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay"));
             SceneManager::UnloadSceneAsync("Menu");
         },
         "Menu", "Overlay"},
    };
    for (const TeardownCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        Step();
        c.request();
        Step();
        const Scene active = SceneManager::GetActiveScene();
        EXPECT_EQ(active.name(), c.staying);
        EXPECT_NE(active, SceneManager::GetPersistentScene());
        Step();  // the leaving scene's memory is gone; the new objects are not
        for (const std::string& made : {std::string("MadeInOnDestroyedOf") + c.leaving,
                                        std::string("MadeInUnloadedNoticeOf") + c.leaving,
                                        std::string("BuiltInUnloadedNoticeOf") + c.leaving}) {
            GameObject* go = GameObject::Find(made);
            ASSERT_NE(go, nullptr) << made;
            EXPECT_EQ(go->scene(), active) << made;
            EXPECT_TRUE(go->scene().isLoaded()) << made;
        }
    }
}

TEST_F(SceneTeardownTest, DuringTheTeardownTheLeavingScenesAreNotListedAndCannotBeMadeActive) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    const Scene overlay = SceneManager::GetSceneByName("Overlay");
    Strings seen;
    auto* menuRoot = GameObject::Find("MenuRoot")->GetComponent<Recorder>();
    menuRoot->hook = [&](Recorder&, const std::string& cb) {
        if (cb != "OnDestroyed") return;
        seen.push_back("active " + SceneManager::GetActiveScene().name());
        seen.push_back("listed " + std::to_string(SceneManager::sceneCount()) + " " +
                       SceneManager::GetSceneAt(0).name());
        seen.push_back(std::string("make Overlay active: ") +
                       (SceneManager::SetActiveScene(overlay) ? "done" : "refused"));
        seen.push_back(std::string("find OverlayRoot: ") + (GameObject::Find("OverlayRoot") ? "found" : "none"));
    };
    SceneManager::LoadScene("Battle");
    Step();
    EXPECT_EQ(seen, (Strings{"active Battle", "listed 1 Battle", "make Overlay active: refused",
                             "find OverlayRoot: none"}));
}

}  // namespace
