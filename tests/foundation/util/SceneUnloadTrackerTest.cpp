// The scene unload tracker over real scene loads: the tracked scene's own
// unload, the second notice while the scene is missing, additive scenes
// that come and go beside it, callbacks removed in time, and a tracker that
// a callback destroys.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/scene/SceneManager.h"
#include "foundation/util/SceneUnloadTracker.h"
#include "tests/foundation/util/EmptyScenes.h"

namespace {

void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

using test_scenes::EmptyScenes;

// One scene step: "A" loads A alone, "+A" adds it, "-A" unloads it.
void Apply(const std::string& step) {
    if (step[0] == '+')
        engine::SceneManager::LoadScene(step.substr(1), engine::LoadSceneMode::Additive);
    else if (step[0] == '-')
        engine::SceneManager::UnloadSceneAsync(step.substr(1));
    else
        engine::SceneManager::LoadScene(step);
    Frame();
}

TEST(SceneUnloadTrackerTest, FiresOnceAtTheTrackedUnloadOrTheSecondNoticeWhileTheSceneIsMissing) {
    struct Row {
        const char* what;
        std::vector<std::string> before;  // steps before the tracker attaches
        std::string tracked;
        std::vector<std::string> after;   // steps after it attached
        int firesAt;                      // index into `after` of the step that fires it; -1 never
    };
    const std::vector<Row> rows = {
        {"the tracked scene is replaced", {"Battle"}, "Battle", {"Menu", "Battle", "Menu"}, 0},
        {"missing: the second notice", {"Menu"}, "Battle", {"Shop", "Stage", "Menu"}, 1},
        {"present beside additive scenes", {"Menu", "+Battle", "+Hud"}, "Battle", {"-Hud", "+Pause", "-Pause", "-Battle"}, 3},
        {"loaded after the attach, then unloaded", {"Menu"}, "Battle", {"+Battle", "-Battle"}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        engine::Application app;
        EmptyScenes scenes;
        for (const std::string& s : r.before) Apply(s);
        Zestrun::SceneUnloadTracker tracker(r.tracked);
        int fired = 0;
        int firedAt = -1;
        int step = -1;
        tracker.unloadAction.Add(engine::Delegate<void()>([&] {
            ++fired;
            firedAt = step;
        }));
        tracker.attach();
        for (step = 0; step < int(r.after.size()); ++step) Apply(r.after[step]);
        EXPECT_EQ(firedAt, r.firesAt);
        EXPECT_EQ(fired, r.firesAt < 0 ? 0 : 1);
        EXPECT_FALSE(tracker.attached());
    }
}

TEST(SceneUnloadTrackerTest, RemovedCallbacksAndADetachedTrackerRunNothing) {
    engine::Application app;
    EmptyScenes scenes;
    Apply("Battle");
    Zestrun::SceneUnloadTracker tracker("Battle");
    int kept = 0, removed = 0;
    auto keep = [&] { ++kept; };
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&removed};
    tracker.unloadAction.Add(engine::Delegate<void()>(keep));
    tracker.unloadAction.Add(engine::Delegate<void()>(&counter, &Counter::Hit));
    tracker.unloadAction.Remove(engine::Delegate<void()>(&counter, &Counter::Hit));
    tracker.attach();
    tracker.attach();  // a second attach does not double the notice
    Apply("Menu");
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);

    // Detached before the unload: the callbacks wait and never run.
    Apply("Battle");
    Zestrun::SceneUnloadTracker idle("Battle");
    idle.unloadAction.Add(engine::Delegate<void()>(keep));
    idle.attach();
    idle.detach();
    Apply("Menu");
    EXPECT_EQ(kept, 1);
}

TEST(SceneUnloadTrackerTest, ACallbackMayDestroyTheTrackerAndOneKeptPastItsApplicationLeavesTheNextAlone) {
    auto tracker = std::make_unique<Zestrun::SceneUnloadTracker>("Battle");
    {
        engine::Application app;
        EmptyScenes scenes;
        Apply("Battle");
        bool ran = false;
        tracker->unloadAction.Add(engine::Delegate<void()>([&] { tracker.reset(); }));
        tracker->unloadAction.Add(engine::Delegate<void()>([&] { ran = true; }));
        tracker->attach();
        Apply("Menu");
        EXPECT_EQ(tracker, nullptr);
        EXPECT_TRUE(ran);  // the callbacks after the one that freed the tracker still run
    }
    auto kept = std::make_unique<Zestrun::SceneUnloadTracker>("Battle");
    int late = 0;
    {
        engine::Application first;
        EmptyScenes scenes;
        kept->unloadAction.Add(engine::Delegate<void()>([&] { ++late; }));
        kept->attach();
    }
    engine::Application second;
    EmptyScenes scenes;
    Zestrun::SceneUnloadTracker fresh("Battle");
    int heard = 0;
    Apply("Battle");
    fresh.unloadAction.Add(engine::Delegate<void()>([&] { ++heard; }));
    fresh.attach();
    kept.reset();  // its listener was the first run's: this one's stays
    Apply("Menu");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(late, 0);
}

}  // namespace
