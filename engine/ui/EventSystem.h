#pragma once
// engine::EventSystem — routes the pointer and the keyboard or pad to UI
// objects through its input modules, and keeps the selected object.
//
// Each frame, in OnFrame ahead of other components (class order -1000):
// every module on its object updates (UpdateModule); the first module that
// is supported and wants to be active becomes the active one (the old one
// is deactivated); the active module processes input. `current` is the
// most recently enabled EventSystem. Selection: SetSelectedGameObject
// deselects the old object, then selects the new one; a change asked for
// from inside a select or deselect handler is refused with an error.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class BaseInputModule;

class EventSystem : public Component {
    BD_REFLECT_OBJECT(EventSystem)
public:
    static constexpr int kClassOrder = -1000;  // runs before every other OnFrame

    Ref<GameObject> m_FirstSelected;  // selected when the system starts
    bool m_SendNavigationEvents = true;  // moves, submit and cancel go to the selected object
    int m_DragThreshold = 10;            // pixels a press moves before a drag begins

    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return m_Selected.Get(); }
    GameObject* firstSelectedGameObject() const { return m_FirstSelected.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { m_FirstSelected = Ref<GameObject>(go); }
    bool sendNavigationEvents() const { return m_SendNavigationEvents; }
    void SetSendNavigationEvents(bool v) { m_SendNavigationEvents = v; }
    int pixelDragThreshold() const { return m_DragThreshold; }
    void SetPixelDragThreshold(int px) { m_DragThreshold = px; }
    bool alreadySelecting() const { return m_Selecting; }

    // Deselects the old object and selects `go` (null clears the selection).
    void SetSelectedGameObject(GameObject* go, BaseEventData* data = nullptr);
    // Every raycaster's hits for the pointer, in hit order.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // Whether the pointer (a finger id, or -1 for the mouse) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    BaseInputModule* currentInputModule() const { return m_CurrentModule.Get(); }
    // Re-reads the modules on the object (after adding or removing one).
    void UpdateModules();

    int ClassOrder() const override { return kClassOrder; }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void TickModules();

    Ref<GameObject> m_Selected;                  // the selected object
    Ref<BaseInputModule> m_CurrentModule;        // the active module
    std::vector<Ref<BaseInputModule>> m_Modules;  // modules on the object, in order
    bool m_Selecting = false;                    // inside SetSelectedGameObject
};

}  // namespace engine
