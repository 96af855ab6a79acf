#pragma once
// A fresh Application with a few in-memory scenes, and the scene notices
// recorded into the shared call list ("unloaded Menu", "loaded Battle
// (Single)"), so a test compares a load's whole sequence of callbacks.

#include <string>
#include <vector>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"

namespace enginetest {

class SceneFixture : public EngineTest {
protected:
    SceneFixture() {
        source.AddRecordedScene("Menu", {"MenuRoot", "MenuHud"});
        source.AddRecordedScene("Battle", {"BattleRoot"});
        source.AddRecordedScene("Overlay", {"OverlayRoot"});
        unloadedId = engine::SceneManager::AddSceneUnloadedListener(
            [](engine::Scene s) { Calls().push_back("unloaded " + s.name()); });
    }
    ~SceneFixture() override {
        for (int id : loadedIds) engine::SceneManager::RemoveSceneLoadedListener(id);
        engine::SceneManager::RemoveSceneUnloadedListener(unloadedId);
        engine::SceneManager::SetSceneSource(previous);
    }

    // Records "loaded <name> (Single|Additive)" for every scene-loaded notice.
    void RecordLoadedNotices() {
        loadedIds.push_back(engine::SceneManager::AddSceneLoadedListener([](engine::Scene s, engine::LoadSceneMode m) {
            Calls().push_back("loaded " + s.name() + (m == engine::LoadSceneMode::Single ? " (Single)" : " (Additive)"));
        }));
    }

    // Names of the loaded scenes in load order.
    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            out.push_back(engine::SceneManager::GetSceneAt(i).name());
        return out;
    }

    MemorySceneSource source;
    engine::ISceneSource* previous = engine::SceneManager::SetSceneSource(&source);
    int unloadedId = 0;
    std::vector<int> loadedIds;  // loaded listeners to remove at the end
};

}  // namespace enginetest
