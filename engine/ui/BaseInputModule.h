#pragma once
// engine::BaseInputModule — turns input into UI events for the EventSystem
// on its object. (The engine's own module that takes in device input is
// engine::InputModule, hence this base's name.)
//
// The EventSystem calls UpdateModule on every module each frame, asks
// IsModuleSupported and ShouldActivateModule to choose the active one,
// calls ActivateModule / DeactivateModule on a change, and Process on the
// active one. All of them are virtual; the helpers below are protected so a
// derived module composes them instead of copying them.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class EventSystem;

class BaseInputModule : public Component {
    BD_REFLECT_OBJECT(BaseInputModule)
public:
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual void Process() {}
    virtual bool IsPointerOverGameObject(int pointerId) const {
        (void)pointerId;
        return false;
    }

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // The EventSystem on this object (null when there is none).
    EventSystem* eventSystem() const;
    // The first hit that is still alive (an invalid result when none).
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    // The direction of a move from its axes, None inside the dead zone.
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    // Sends exit to the objects the pointer left and enter to those it came
    // over, up to their common ancestor.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);

    AxisEventData m_AxisEventData;  // reused for moves
    BaseEventData m_BaseEventData;  // reused for select, submit, cancel, update
};

}  // namespace engine
