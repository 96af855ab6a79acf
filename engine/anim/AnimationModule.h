#pragma once
// engine::AnimationModule — the frame's animation phase: after the routines
// and delayed calls, before OnLateFrame (the OnBeforeLateFrame position), it
// steps every enabled Animation and Animator on an active object, in
// creation order, so a late update reads this frame's poses and fields.
//
// Components join when enabled and leave when disabled; one enabled during
// the phase waits for the next frame. Without the module nothing animates.

#include <vector>

#include "engine/core/app/EngineModule.h"
#include "engine/core/object/Ref.h"

namespace engine {

class Component;

class AnimationModule : public EngineModule {
public:
    AnimationModule() : EngineModule(ModuleOrder::Animation) {}

    void Join(Component* animated);
    void Leave(Component* animated);
    size_t count() const { return m_Animated.size(); }

    void OnBeforeLateFrame() override;

private:
    std::vector<Ref<Component>> m_Animated;  // in creation order
    std::vector<Ref<Component>> m_Snapshot;  // the phase's list (reused)
};

}  // namespace engine
