#pragma once
// engine::PointerInputModule — the pointer half of an input module: the
// data of each touch and mouse button, and the move and drag steps.
//
// Pointer data is kept per pointer id (finger ids; the mouse buttons are
// kMouseLeftId, kMouseRightId and kMouseMiddleId) in id order, so every
// walk over it is deterministic.
//
// A pointer is raycast again only when it moved, was pressed or released,
// or the UI changed since its last raycast (UIModule::RaycastStateKey: a
// transform or children list in a raycaster's canvas tree or above it, its
// event camera, an enabled flag, a group's or canvas's raycast values);
// otherwise its last hit still holds and is kept. So a still
// pointer hears exit and enter in the frame after the UI under it changes,
// and an idle frame casts no ray. The steps and senders are protected and
// virtual: a derived module overrides one step and reuses the rest.

#include <map>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/ui/BaseInputModule.h"

namespace engine {

// What a button did this frame.
enum class FramePressState : int32_t { Pressed = 0, Released = 1, PressedAndReleased = 2, NotChanged = 3 };

class PointerInputModule : public BaseInputModule {
    BD_REFLECT_OBJECT(PointerInputModule)
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    // One mouse button's data and what it did this frame.
    struct ButtonState {
        InputButton button = InputButton::Left;
        PointerEventData* data = nullptr;  // owned by the module
        FramePressState state = FramePressState::NotChanged;
        bool PressedThisFrame() const {
            return state == FramePressState::Pressed || state == FramePressState::PressedAndReleased;
        }
        bool ReleasedThisFrame() const {
            return state == FramePressState::Released || state == FramePressState::PressedAndReleased;
        }
    };
    struct MouseState {
        ButtonState left, right, middle;
        bool AnyPressesThisFrame() const {
            return left.PressedThisFrame() || right.PressedThisFrame() || middle.PressedThisFrame();
        }
        bool AnyReleasesThisFrame() const {
            return left.ReleasedThisFrame() || right.ReleasedThisFrame() || middle.ReleasedThisFrame();
        }
    };

    bool IsPointerOverGameObject(int pointerId) const override;
    // Frees pointer data removed since the last update.
    void UpdateModule() override;

protected:
    // The data of a pointer; `created` tells whether it was made now. With
    // create false a missing pointer gives null.
    PointerEventData* GetPointerData(int id, bool create, bool* created = nullptr);
    void RemovePointerData(int id);
    const std::map<int, std::unique_ptr<PointerEventData>>& pointerData() const { return m_PointerData; }
    // A touch's data for this frame, with its pressed and released flags.
    virtual PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    // The mouse buttons' data for this frame (raycast once, shared).
    virtual MouseState GetMousePointerEventData();
    static FramePressState StateForMouseButton(int button);
    // Casts the pointer's ray into pointerCurrentRaycast unless its last
    // hit still holds (see above): `fresh` when it moved, was pressed or
    // released, or its data was made now.
    void UpdatePointerRaycast(PointerEventData& data, bool fresh);

    // Enter and exit as the pointer moves.
    virtual void ProcessMove(PointerEventData& data);
    // Begins the drag past the threshold, then drags; a drag away from the
    // pressed object ends its press (pointer up, no click).
    virtual void ProcessDrag(PointerEventData& data);
    static bool ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold,
                                bool useDragThreshold);
    // Clears the selection when the press lands on an object that is not
    // the selected one's handler.
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    // Clears every pointer's enter state and the selection.
    void ClearSelection();

    // Senders to the selected object; each returns whether the event was used.
    virtual bool SendUpdateEventToSelectedObject();
    virtual bool SendMoveEventToSelectedObject(const Vector2& move, MoveDirection direction);
    virtual bool SendSubmitEventToSelectedObject();
    virtual bool SendCancelEventToSelectedObject();

    std::map<int, std::unique_ptr<PointerEventData>> m_PointerData;  // by pointer id
    std::vector<std::unique_ptr<PointerEventData>> m_Retired;         // removed, freed at the next update
    std::map<int, uint64_t> m_RaycastKeys;  // per pointer id: the UI state key of its last raycast
};

}  // namespace engine
