// Scene handles kept beyond the life of their scene: every read answers
// "gone" safely instead of touching freed memory.

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/core/scene/SceneFixture.h"
#include "engine/core/object/Ref.h"

using namespace enginetest;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using Strings = std::vector<std::string>;

namespace {

class SceneHandleTest : public SceneFixture {
protected:
    // Every read of a handle whose scene is gone.
    static void ExpectGone(Scene s) {
        EXPECT_FALSE(s.IsValid());
        EXPECT_FALSE(s);
        EXPECT_FALSE(s.isLoaded());
        EXPECT_EQ(s.name(), "");
        EXPECT_TRUE(s.GetRootGameObjects().empty());
        EXPECT_EQ(s.rootCount(), 0u);
        EXPECT_FALSE(SceneManager::SetActiveScene(s));
        // Checked after the refused SetActiveScene, so it also shows that the call did not make
        // the stale handle active.
        EXPECT_NE(SceneManager::GetActiveScene(), s);
    }
};

struct StaleCase {
    const char* name;
    // Loads what the case needs and returns the handle that goes stale.
    std::function<Scene()> keep;
    // Requests the change that unloads the kept scene.
    std::function<void()> unload;
};

// Every case follows one path: keep a handle, request the unload, step until it applies, then
// check the handle again after the memory is freed and after a new scene is loaded. The cases
// differ in how the handle was obtained and in whether a single load or an unload by name removes
// the scene.
TEST_F(SceneHandleTest, AHandleKeptAcrossItsScenesUnloadReadsAsGone) {
    // In order: each case starts from what the one before left.
    const StaleCase cases[] = {
        {"the scene made at start-up",
         [] { return SceneManager::GetActiveScene(); },
         [] { SceneManager::LoadScene("Battle"); }},
        {"by name, unloaded additively",
         [] {
             SceneManager::LoadScene("Menu");
             SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
             // Loads are only requests until a frame ends, so the lookup by name needs this step
             // first.
             engine::Application::StepFrame(0.02);
             return SceneManager::GetSceneByName("Overlay");
         },
         [] { SceneManager::UnloadSceneAsync("Overlay"); }},
        {"the active scene, replaced by a single load",
         [] {
             SceneManager::LoadScene("Menu");
             engine::Application::StepFrame(0.02);
             return SceneManager::GetActiveScene();
         },
         [] { SceneManager::LoadScene("Battle"); }},
        {"by index, unloaded while active",
         [] {
             SceneManager::LoadScene("Menu");
             SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
             engine::Application::StepFrame(0.02);
             // Menu is at index 0 and Overlay at 1. Making Overlay active first means that the
             // unload takes away the active scene while Menu stays loaded.
             SceneManager::SetActiveScene(SceneManager::GetSceneAt(1));
             return SceneManager::GetSceneAt(1);
         },
         [] { SceneManager::UnloadSceneAsync("Overlay"); }},
        {"an object's scene",
         [] {
             SceneManager::LoadScene("Menu");
             engine::Application::StepFrame(0.02);
             return GameObject::Find("MenuHud")->scene();
         },
         [] { SceneManager::LoadScene("Overlay"); }},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene kept = c.keep();
        const Scene copy = kept;
        ASSERT_TRUE(kept.IsValid());
        EXPECT_TRUE(kept.isLoaded());
        c.unload();
        EXPECT_TRUE(kept.isLoaded()) << "nothing changes before the frame ends";
        Step();  // the unload applies
        ExpectGone(kept);
        Step();  // the scene's memory is freed
        ExpectGone(kept);
        EXPECT_EQ(copy, kept) << "a stale handle still equals its own copy";
        // Its slot is reused by the next scene, which the old handle never names.
        SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
        Step();
        ExpectGone(kept);
        EXPECT_NE(SceneManager::GetSceneByName("Menu"), kept);
        // Building into the stale handle puts the roots in the active scene.
        engine::SceneBuilder builder(kept);
        GameObject* built = builder.CreateObject("IntoStale");
        builder.Activate();
        EXPECT_EQ(built->scene(), SceneManager::GetActiveScene());
        EXPECT_EQ(GameObject::Find("IntoStale"), built);
        // Destroyed and stepped away so that the object does not carry over into the next case.
        engine::Object::Destroy(built);
        Step();
    }
}

// The notice runs in the middle of the unload: the handle still gives the scene's name and equals
// the one kept outside, but the roots are already gone and only Menu is counted. Once the step is
// over, the handle is stale.
TEST_F(SceneHandleTest, DuringItsUnloadedNoticeAHandleIsValidButNotLoaded) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    const Scene overlay = SceneManager::GetSceneByName("Overlay");
    Strings seen;
    const int id = SceneManager::AddSceneUnloadedListener([&](Scene s) {
        seen.push_back(s.name() + (s == overlay ? " same" : " other") + (s.IsValid() ? " valid" : " stale") +
                       (s.isLoaded() ? " loaded" : " unloaded") + " roots " + std::to_string(s.rootCount()) +
                       " listed " + std::to_string(SceneManager::sceneCount()));
    });
    SceneManager::UnloadSceneAsync("Overlay");
    Step();
    // The lambda holds references to locals of this test, so it must be removed before they go out
    // of scope; the fixture only removes its own listeners.
    SceneManager::RemoveSceneUnloadedListener(id);
    EXPECT_EQ(seen, Strings{"Overlay same valid unloaded roots 0 listed 1"});
    EXPECT_FALSE(overlay.IsValid());
}

// One scene reached by name, as the active one, by index or through one of its objects must give
// equal handles. A failed lookup gives a handle equal to a default Scene.
TEST_F(SceneHandleTest, HandlesOfOneSceneCompareEqualAndNoneIsNoScene) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    Step();
    const Scene menu = SceneManager::GetSceneByName("Menu");
    EXPECT_EQ(menu, SceneManager::GetActiveScene());
    EXPECT_EQ(menu, SceneManager::GetSceneAt(0));
    EXPECT_EQ(menu, GameObject::Find("MenuRoot")->scene());
    EXPECT_NE(menu, SceneManager::GetSceneByName("Overlay"));
    EXPECT_EQ(menu.GetRootGameObjects().size(), 2u);

    const Scene none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(SceneManager::GetSceneByName("Nowhere"), none);
    // Two scenes are loaded, so the valid indices are 0 and 1; 2 is just past the end.
    EXPECT_EQ(SceneManager::GetSceneAt(2), none);
    EXPECT_EQ(SceneManager::GetSceneAt(-1), none);
    EXPECT_FALSE(SceneManager::SetActiveScene(none));
    // The persistent objects' scene is valid but never listed nor active.
    const Scene persistent = SceneManager::GetPersistentScene();
    EXPECT_TRUE(persistent.IsValid());
    EXPECT_FALSE(SceneManager::SetActiveScene(persistent));
    // Both refused requests left the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene(), menu);
}

// Uses no fixture, as the test itself has to end one application and begin the next. The handles
// are declared outside the inner scope so that they outlive the application they came from.
TEST(SceneHandleAcrossApplications, AHandleFromAnEndedApplicationNamesNoSceneOfTheNext) {
    Scene active, persistent;
    {
        engine::Application first;
        active = SceneManager::GetActiveScene();
        persistent = SceneManager::GetPersistentScene();
        EXPECT_TRUE(active.IsValid());
    }
    EXPECT_FALSE(active.IsValid());
    EXPECT_FALSE(persistent.IsValid());
    engine::Application second;  // its scenes take the freed slots again
    // A match by slot alone would make the old handles equal to the new scenes, so equality must
    // tell apart successive users of a slot.
    EXPECT_NE(SceneManager::GetActiveScene(), active);
    EXPECT_NE(SceneManager::GetPersistentScene(), persistent);
    EXPECT_EQ(active.name(), "");
    EXPECT_FALSE(SceneManager::SetActiveScene(active));
}

}  // namespace
