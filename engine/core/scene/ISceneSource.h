#pragma once
// engine::ISceneSource — builds a scene by name for the scene manager.
//
// The content loader implements it (reading scene files); tests give an
// in-memory one. Build creates the scene's objects through the builder,
// which keeps them dormant (no callbacks) until the manager activates the
// whole tree. On failure it returns false with a message naming the file
// and the place; the manager then discards what was built.

#include <string>

namespace engine {

class SceneBuilder;

class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual bool Build(const std::string& sceneName, SceneBuilder& builder, std::string& error) = 0;
};

}  // namespace engine
