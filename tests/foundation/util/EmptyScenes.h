#pragma once
// A scene source for tests whose scenes need no content: every scene name
// loads an empty scene. It is installed for its lifetime and puts the
// previous source back at the end.

#include <string>

#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneManager.h"

namespace test_scenes {

class EmptyScenes : public engine::ISceneSource {
public:
    EmptyScenes() { m_Previous = engine::SceneManager::SetSceneSource(this); }
    ~EmptyScenes() override { engine::SceneManager::SetSceneSource(m_Previous); }
    bool Build(const std::string&, engine::SceneBuilder&, std::string&) override { return true; }

private:
    engine::ISceneSource* m_Previous = nullptr;  // the source before this one
};

}  // namespace test_scenes
