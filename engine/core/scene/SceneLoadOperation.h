#pragma once
// engine::SceneLoadOperation — a scene load or unload requested through the
// scene manager, watched by the caller or waited for by a routine.
//
// A background load with activation held reaches progress 0.9 and stays
// there, not done, until allowSceneActivation is set; the load then applies
// at the end of that frame and the operation reports progress 1 and done.
// A load that fails is done too, with failed() true and the message.

#include <string>

#include "engine/core/routine/AsyncOperation.h"

namespace engine {

enum class LoadSceneMode : int { Single = 0, Additive = 1 };

class SceneLoadOperation : public AsyncOperation {
public:
    enum class Action { Load, Unload };

    SceneLoadOperation(Action action, std::string sceneName, LoadSceneMode mode)
        : m_Action(action), m_SceneName(std::move(sceneName)), m_Mode(mode) {}

    bool allowSceneActivation = true;  // false holds a loaded scene back at progress 0.9

    Action action() const { return m_Action; }
    const std::string& sceneName() const { return m_SceneName; }
    LoadSceneMode mode() const { return m_Mode; }
    bool failed() const { return m_Failed; }
    const std::string& error() const { return m_Error; }

    // For the scene manager.
    void ReportProgress(float value) { SetProgress(value); }
    void Complete() { SetDone(); }
    void Fail(std::string error) {
        m_Failed = true;
        m_Error = std::move(error);
        SetDone();
    }

private:
    Action m_Action;         // load or unload
    std::string m_SceneName; // scene asked for
    LoadSceneMode m_Mode;    // single or additive (loads)
    bool m_Failed = false;   // ended without applying
    std::string m_Error;     // why it failed
};

}  // namespace engine
