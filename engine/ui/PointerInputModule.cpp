/*
 * Keeps one PointerEventData for each touch or mouse button, refreshes it from input and sends the
 * UI events that follow. GetTouchPointerEventData and GetMousePointerEventData set position, delta
 * and hit; ProcessMove and ProcessDrag read them, so they belong after that refresh. Hits are
 * cached, and UpdatePointerRaycast casts again when told to or when the UI module's state key
 * differs. Data dropped by RemovePointerData or ClearSelection waits in m_Retired until
 * UpdateModule, so pointers held further up the call chain stay valid. The Send methods address
 * the current selection and return whether a handler used the event.
 */
#include "engine/ui/PointerInputModule.h"

#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/ICancelHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IMoveHandler.h"
#include "engine/core/events/IPointerUpHandler.h"
#include "engine/core/events/ISelectHandler.h"
#include "engine/core/events/ISubmitHandler.h"
#include "engine/core/events/IUpdateSelectedHandler.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::PointerInputModule)

namespace engine {

void PointerInputModule::Reflect(TypeBuilder<PointerInputModule>& type) { type.Base<BaseInputModule>(); }

// The map owns the data through unique_ptr, so the returned pointer survives later insertions.
// Null comes back only when the id is unknown and create is false.
PointerEventData* PointerInputModule::GetPointerData(int id, bool create, bool* created) {
    auto it = m_PointerData.find(id);
    if (created) *created = false;
    if (it != m_PointerData.end()) return it->second.get();
    if (!create) return nullptr;
    auto data = std::make_unique<PointerEventData>(eventSystem());
    data->pointerId = id;
    PointerEventData* raw = data.get();
    m_PointerData.emplace(id, std::move(data));
    if (created) *created = true;
    return raw;
}

void PointerInputModule::RemovePointerData(int id) {
    // Removed data may still be referenced by the step that asked for the
    // removal; it is kept until the next module update.
    auto it = m_PointerData.find(id);
    if (it == m_PointerData.end()) return;
    m_Retired.push_back(std::move(it->second));
    m_PointerData.erase(it);
}

void PointerInputModule::UpdateModule() { m_Retired.clear(); }

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    auto it = m_PointerData.find(pointerId);
    // Answers from pointerEnter, not from the latest hit, so it is false once the entered object
    // has been destroyed.
    return it != m_PointerData.end() && it->second->pointerEnter;
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
    bool created = false;
    PointerEventData* data = GetPointerData(touch.fingerId, true, &created);
    data->Reset();
    // A touch first seen in a later phase still counts as a press. One that is new and already
    // Ended sets both pressed and released.
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    const bool moved = touch.position.x != data->position.x || touch.position.y != data->position.y;
    // Must be worked out before position is overwritten. A move from (100, 50) to (104, 47) gives
    // (4, -3); a press gives zero, since the stored position is not part of this touch.
    data->delta = pressed ? Vector2(0, 0) : touch.position - data->position;
    data->position = touch.position;
    data->button = InputButton::Left;
    data->scrollDelta = Vector2(0, 0);
    if (touch.phase == TouchPhase::Canceled) {
        data->pointerCurrentRaycast = RaycastResult();
        // Without a key the next refresh has to cast, so the emptied hit is not taken for a cached
        // one.
        m_RaycastKeys.erase(touch.fingerId);
    } else {
        UpdatePointerRaycast(*data, pressed || released || moved);
    }
    return data;
}

void PointerInputModule::UpdatePointerRaycast(PointerEventData& data, bool fresh) {
    EventSystem* es = eventSystem();
    if (!es) return;
    const UIModule* ui = UIModule::Current();
    // Read before the cast and stored after it: if the state changes during the cast, the stored
    // key is the older one and the next call casts again. With no UI module the key is 0, so a
    // still pointer keeps its hit.
    const uint64_t key = ui ? ui->RaycastStateKey() : 0;
    auto it = m_RaycastKeys.find(data.pointerId);
    if (!fresh && it != m_RaycastKeys.end() && it->second == key) return;  // the last hit still holds
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    data.pointerCurrentRaycast = FindFirstRaycast(hits);
    m_RaycastKeys[data.pointerId] = key;
}

FramePressState PointerInputModule::StateForMouseButton(int button) {
    const bool down = Input::GetMouseButtonDown(button);
    const bool up = Input::GetMouseButtonUp(button);
    // A quick click can go down and up within one frame; testing for both first keeps the release
    // from being lost.
    if (down && up) return FramePressState::PressedAndReleased;
    if (down) return FramePressState::Pressed;
    if (up) return FramePressState::Released;
    return FramePressState::NotChanged;
}

PointerInputModule::MouseState PointerInputModule::GetMousePointerEventData() {
    bool created = false;
    PointerEventData* left = GetPointerData(kMouseLeftId, true, &created);
    left->Reset();
    const Vector2 pos = Input::mousePosition();
    // New data starts at the cursor, so the first delta is zero rather than a jump.
    if (created) left->position = pos;
    const bool moved = pos.x != left->position.x || pos.y != left->position.y;
    left->delta = pos - left->position;
    left->position = pos;
    left->scrollDelta = Input::mouseScrollDelta();
    left->button = InputButton::Left;
    if (Cursor::lockState() == CursorLockMode::Locked) {
        // A locked cursor points at the centre and hits nothing.
        left->delta = Vector2(0, 0);
        left->pointerCurrentRaycast = RaycastResult();
        // Forces a cast after unlocking, even if the pointer has not moved.
        m_RaycastKeys.erase(kMouseLeftId);
    } else {
        // A press or release at a still pointer hits what the last ray hit.
        UpdatePointerRaycast(*left, created || moved);
    }
    // The other buttons share the position and the hit.
    const auto copy = [&](int id, InputButton button) {
        // Runs once the left data is complete. Press, drag and click fields are not copied, so
        // each button keeps its own. pointerEnter is a copy too: a later change on the left button
        // reaches the others at the next call.
        PointerEventData* d = GetPointerData(id, true);
        d->Reset();
        d->position = left->position;
        d->delta = left->delta;
        d->scrollDelta = left->scrollDelta;
        d->pointerCurrentRaycast = left->pointerCurrentRaycast;
        d->pointerEnter = left->pointerEnter;
        d->button = button;
        return d;
    };
    PointerEventData* right = copy(kMouseRightId, InputButton::Right);
    PointerEventData* middle = copy(kMouseMiddleId, InputButton::Middle);
    MouseState state;
    state.left = {InputButton::Left, left, StateForMouseButton(0)};
    state.right = {InputButton::Right, right, StateForMouseButton(1)};
    state.middle = {InputButton::Middle, middle, StateForMouseButton(2)};
    return state;
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    // While the cursor is locked the pointer is treated as being over nothing, whatever hit the
    // data holds.
    GameObject* target = Cursor::lockState() == CursorLockMode::Locked ? nullptr : data.pointerCurrentObject();
    HandlePointerExitAndEnter(data, target);
}

bool PointerInputModule::ShouldStartDrag(const Vector2& pressPos, const Vector2& currentPos, float threshold,
                                         bool useDragThreshold) {
    if (!useDragThreshold) return true;
    const Vector2 d = pressPos - currentPos;
    // Comparing squares avoids a square root. With threshold 10, an offset of (6, 8) gives 100 and
    // starts the drag; (6, 7) gives 85 and does not.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    // A still pointer sends no drag events, even in the middle of a drag. A destroyed drag target
    // also stops here, as its Ref tests false.
    if (!data.IsPointerMoving() || Cursor::lockState() == CursorLockMode::Locked || !data.pointerDrag) return;
    const EventSystem* es = eventSystem();
    const float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after OnBeginDrag, so that handler still sees dragging as false. The code then
        // carries on to OnDrag in the same call.
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Checked after OnBeginDrag, so a target that handler swapped in is the one compared.
    if (data.pointerPress != data.pointerDrag) {
        // Dragging something other than what was pressed ends the press.
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = Ref<GameObject>();
        data.rawPointerPress = Ref<GameObject>();
    }
    // pointerDrag is read afresh, so a handler that replaced it above sends this event to the new
    // target.
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    // Compares the select handler found for the hit object, not the object itself, so pressing
    // something whose handler is already selected keeps the selection. Otherwise the selection is
    // only cleared; no new one is set here.
    if (handler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

void PointerInputModule::ClearSelection() {
    BaseEventData data(eventSystem());
    // Exits go out first, while the entries are still in the map.
    for (auto& [id, pointer] : m_PointerData) HandlePointerExitAndEnter(*pointer, nullptr);
    // The data may be in use further up the stack (a handler that disabled
    // the event system): it is retired, and freed at the next removal.
    for (auto& [id, pointer] : m_PointerData) m_Retired.push_back(std::move(pointer));
    // The moved-from entries are null, and IsPointerOverGameObject would dereference them, so the
    // map is emptied before deselecting can run handlers.
    m_PointerData.clear();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &data);
}

bool PointerInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    // Update, submit and cancel share this member; rebuilding it clears the used flag left by the
    // previous event.
    m_BaseEventData = BaseEventData(es);
    m_BaseEventData.selectedObject = Ref<GameObject>(selected);
    ExecuteEvents::Execute<IUpdateSelectedHandler>(
        selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(m_BaseEventData); });
    // An InputField being edited uses this event, so a true result tells the caller that the
    // frame's keys are taken.
    return m_BaseEventData.used;
}

bool PointerInputModule::SendMoveEventToSelectedObject(const Vector2& move, MoveDirection direction) {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    // Returns the same false as an event nobody used, so the caller cannot tell the two apart.
    if (!selected || direction == MoveDirection::None) return false;
    m_AxisEventData = AxisEventData(es);
    m_AxisEventData.selectedObject = Ref<GameObject>(selected);
    m_AxisEventData.moveVector = move;
    m_AxisEventData.moveDir = direction;
    ExecuteEvents::ExecuteHierarchy<IMoveHandler>(selected, [&](IMoveHandler& h) { h.OnMove(m_AxisEventData); });
    return m_AxisEventData.used;
}

bool PointerInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    m_BaseEventData = BaseEventData(es);
    m_BaseEventData.selectedObject = Ref<GameObject>(selected);
    ExecuteEvents::ExecuteHierarchy<ISubmitHandler>(selected, [&](ISubmitHandler& h) { h.OnSubmit(m_BaseEventData); });
    // An active, interactable InputField uses the submit even when it is already being edited.
    return m_BaseEventData.used;
}

bool PointerInputModule::SendCancelEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    // Without an event system or a selection, no cancel is sent and the caller is free to act on
    // the key itself.
    if (!selected) return false;
    m_BaseEventData = BaseEventData(es);
    m_BaseEventData.selectedObject = Ref<GameObject>(selected);
    ExecuteEvents::ExecuteHierarchy<ICancelHandler>(selected, [&](ICancelHandler& h) { h.OnCancel(m_BaseEventData); });
    return m_BaseEventData.used;
}

}  // namespace engine
