#pragma once
// engine::PointerEventData — what the event system knows about one pointer
// (a touch or a mouse button), handed to every pointer handler.
//
// Handlers may change it (mark it used, take over the drag). Object fields
// are Refs: a handler that destroys an object leaves them testing false,
// and the module goes on without touching it.

#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class EventSystem;
class GameObject;

enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };
enum class MoveDirection : int32_t { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

// Base of the data handed to select, deselect, update-selected, submit and
// cancel handlers.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    void Use() { used = true; }
    void Reset() { used = false; }

    EventSystem* eventSystem;       // the system sending (valid within the call)
    Ref<GameObject> selectedObject; // the selected object when sent
    bool used = false;              // a handler consumed it
};

// Handed to move handlers.
class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;                          // the raw axes
    MoveDirection moveDir = MoveDirection::None;  // the direction they give
};

class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = -1;                      // touch finger id, or -1/-2/-3 for the mouse buttons
    InputButton button = InputButton::Left;  // the mouse button (touches: Left)
    Vector2 position;                        // current screen position
    Vector2 delta;                           // movement since the last frame
    Vector2 pressPosition;                   // where the press began
    Vector2 scrollDelta;                     // scroll this frame
    RaycastResult pointerCurrentRaycast;     // the first hit now
    RaycastResult pointerPressRaycast;       // the first hit at the press
    Ref<GameObject> pointerEnter;            // the object the pointer is over (enter sent)
    std::vector<Ref<GameObject>> hovered;    // objects that have had enter, nearest first
    Ref<GameObject> pointerPress;            // the object that handled the press
    Ref<GameObject> rawPointerPress;         // the object first hit at the press
    Ref<GameObject> lastPress;               // the previous press object (for click counting)
    Ref<GameObject> pointerDrag;             // the drag target
    Ref<Camera> enterEventCamera;            // camera of the enter hit (none for overlay)
    Ref<Camera> pressEventCamera;            // camera of the press hit (none for overlay)
    bool eligibleForClick = false;           // a release over the press object clicks
    bool useDragThreshold = true;            // the drag begins past the threshold
    bool dragging = false;                   // a drag is under way
    int clickCount = 0;                      // clicks in a row (double click: 2)
    float clickTime = 0.0f;                  // unscaled time of the last click

    GameObject* pointerCurrentObject() const { return pointerCurrentRaycast.gameObject.Get(); }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

}  // namespace engine
