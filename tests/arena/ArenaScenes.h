#pragma once
// A scene source for the arena's scene tests: the names it is given load
// from the content pack's scene files, every other name loads an empty
// scene, and each name asked for is kept in order. It is installed for its
// lifetime and puts the previous source back at the end.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/SceneManager.h"

namespace arena_scenes {

class RecordedScenes : public engine::ISceneSource {
public:
    explicit RecordedScenes(std::set<std::string> fromContent = {}) : m_FromContent(std::move(fromContent)) {
        if (!m_FromContent.empty()) m_Loader.Install();
        m_Previous = engine::SceneManager::SetSceneSource(this);
    }
    ~RecordedScenes() override { engine::SceneManager::SetSceneSource(m_Previous); }
    bool Build(const std::string& name, engine::SceneBuilder& builder, std::string& error) override {
        built.push_back(name);
        return m_FromContent.count(name) ? m_Loader.Build(name, builder, error) : true;
    }
    std::vector<std::string> built;  // every name asked for, in order

private:
    std::set<std::string> m_FromContent;  // the names built from scene files
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
    engine::ISceneSource* m_Previous = nullptr;  // the source before this one
};

}  // namespace arena_scenes
