/*
 * Turns the state of mouse, touches and navigation axes into events on the objects under the
 * pointer or selected. UpdateModule samples the mouse, ShouldActivateModule judges from those
 * samples and other input whether to take over, and Process sends the events. A press records its
 * targets in the PointerEventData, and the release reads them back and clears them. Event handlers
 * can destroy or disable the module itself, so the steps hold a Ref to it and test that before
 * going on.
 */
#include "engine/ui/StandaloneInputModule.h"

#include "engine/core/events/IDropHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/events/IInitializePotentialDragHandler.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/IPointerDownHandler.h"
#include "engine/core/events/IPointerUpHandler.h"
#include "engine/core/events/IScrollHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

BD_REGISTER_TYPE(engine::StandaloneInputModule)

namespace engine {

void StandaloneInputModule::Reflect(TypeBuilder<StandaloneInputModule>& type) {
    type.Base<PointerInputModule>()
        .Field("m_HorizontalAxis", &StandaloneInputModule::m_HorizontalAxis)
        .Field("m_VerticalAxis", &StandaloneInputModule::m_VerticalAxis)
        .Field("m_SubmitButton", &StandaloneInputModule::m_SubmitButton)
        .Field("m_CancelButton", &StandaloneInputModule::m_CancelButton)
        .Field("m_InputActionsPerSecond", &StandaloneInputModule::m_InputActionsPerSecond)
        .Field("m_RepeatDelay", &StandaloneInputModule::m_RepeatDelay)
        .Field("m_ForceModuleActive", &StandaloneInputModule::m_ForceModuleActive);
}

void StandaloneInputModule::UpdateModule() {
    PointerInputModule::UpdateModule();
    // The old position must be saved before the new one is read, or the movement tested in
    // ShouldActivateModule would be zero each time.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = Input::mousePosition();
}

bool StandaloneInputModule::IsModuleSupported() const {
    return m_ForceModuleActive || Input::mousePresent() || Input::touchSupported();
}

bool StandaloneInputModule::ShouldActivateModule() const {
    // The base class can veto even a forced module; past that, forcing skips the search for input.
    if (!BaseInputModule::ShouldActivateModule()) return false;
    if (m_ForceModuleActive) return true;
    const Vector2 moved = m_MousePosition - m_LastMousePosition;
    return Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           Input::GetAxisRaw(m_HorizontalAxis) != 0 || Input::GetAxisRaw(m_VerticalAxis) != 0 ||
           moved.x != 0 || moved.y != 0 || Input::GetMouseButtonDown(0) || Input::touchCount() > 0;
}

void StandaloneInputModule::ActivateModule() {
    m_MousePosition = Input::mousePosition();
    // Both samples start equal, so movement from before the activation is not taken for new input.
    m_LastMousePosition = m_MousePosition;
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* toSelect = es->currentSelectedGameObject();
    // An existing selection is kept; the first-selected object only fills in when there is none,
    // and with neither nothing is selected.
    if (!toSelect) toSelect = es->firstSelectedGameObject();
    if (toSelect && toSelect != es->currentSelectedGameObject()) es->SetSelectedGameObject(toSelect);
}

void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

void StandaloneInputModule::Process() {
    const Ref<StandaloneInputModule> self(this);
    // The result decides what follows: a used update event holds back move, submit and cancel, and
    // a used move holds back submit and cancel. Pointer events are sent regardless.
    bool used = SendUpdateEventToSelectedObject();
    // self is tested first because isActiveAndEnabled must not be called on a destroyed module.
    if (!self || !isActiveAndEnabled()) return;
    if (!ProcessTouchEvents() && Input::mousePresent()) ProcessMouseEvent();
    if (!self || !isActiveAndEnabled()) return;
    const EventSystem* es = eventSystem();
    if (!es || !es->sendNavigationEvents()) return;
    if (!used) used = SendMoveEventToSelectedObject();
    if (!self || !isActiveAndEnabled()) return;
    if (!used) SendSubmitEventToSelectedObject();
}

// --- hooks -----------------------------------------------------------------

void StandaloneInputModule::OnBeforePointerDown(PointerEventData& data, GameObject* currentOverGo) {
    (void)data;
    (void)currentOverGo;
}

void StandaloneInputModule::OnPressedObject(PointerEventData& data, GameObject* pressed) {
    (void)data;
    (void)pressed;
}

ReleaseAction StandaloneInputModule::ChooseRelease(const PointerEventData& data, GameObject* currentOverGo,
                                                   GameObject* clickHandler) {
    (void)currentOverGo;
    // The click is tested before the drop, so a drag that is still eligible for a click and ends
    // on its own pressed object clicks. ProcessRelease sends the end of the drag whichever action
    // is returned.
    if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
        return ReleaseAction::Click;
    if (data.dragging && data.pointerDrag) return ReleaseAction::Drop;
    return ReleaseAction::Nothing;
}

// --- touch -----------------------------------------------------------------

bool StandaloneInputModule::ProcessTouchEvents() {
    // A local copy, so the loop does not depend on the input state while handlers run.
    const std::vector<Touch> touches = Input::touches();
    bool any = false;
    const Ref<StandaloneInputModule> self(this);
    for (const Touch& touch : touches) {
        // Indirect touches do not count as processed: if there are no others, this returns false
        // and the mouse is handled instead.
        if (touch.type == TouchType::Indirect) continue;
        any = true;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*data, pressed, released);
        if (!self || !isActiveAndEnabled()) return true;
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            // Removed only after ProcessTouchPress has sent the release with this data; a lifted
            // finger gets no move or drag this frame.
            RemovePointerData(data->pointerId);
        }
        if (!self || !isActiveAndEnabled()) return true;
    }
    return any;
}

void StandaloneInputModule::ProcessTouchPress(PointerEventData& data, bool pressed, bool released) {
    GameObject* over = data.pointerCurrentObject();
    if (pressed) {
        // A finger enters where it lands.
        if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);
        // The object is read again instead of reusing over, since the enter and exit handlers just
        // run may have destroyed it.
        ProcessPress(data, data.pointerCurrentObject());
    }
    // Not an else: a tap that begins and ends within one frame gets its press and then its
    // release.
    if (released) ProcessRelease(data, data.pointerCurrentObject(), true);
}

// --- mouse -----------------------------------------------------------------

void StandaloneInputModule::ProcessMouseEvent(int id) {
    (void)id;
    const Ref<StandaloneInputModule> self(this);
    const MouseState mouse = GetMousePointerEventData();
    PointerEventData& left = *mouse.left.data;
    // The mouse enters what it is over before a press there is sent.
    ProcessMove(left);
    if (!self || !isActiveAndEnabled()) return;
    ProcessMousePress(mouse.left);
    if (!self || !isActiveAndEnabled()) return;
    ProcessDrag(left);
    if (!self || !isActiveAndEnabled()) return;
    ProcessMousePress(mouse.right);
    ProcessDrag(*mouse.right.data);
    ProcessMousePress(mouse.middle);
    ProcessDrag(*mouse.middle.data);
    if (!self || !isActiveAndEnabled()) return;
    // The scroll travels in the left button's data, the same data that ProcessMove used for
    // hovering.
    if (left.IsScrolling()) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(left.pointerCurrentObject(),
                                                        [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void StandaloneInputModule::ProcessMousePress(const ButtonState& button) {
    PointerEventData& data = *button.data;
    // Press comes before release, because ProcessRelease depends on the targets that ProcessPress
    // stores. A click shorter than a frame therefore still completes.
    if (button.PressedThisFrame()) ProcessPress(data, data.pointerCurrentObject());
    if (button.ReleasedThisFrame()) ProcessRelease(data, data.pointerCurrentObject(), false);
}

// --- press and release -------------------------------------------------------

void StandaloneInputModule::ProcessPress(PointerEventData& data, GameObject* currentOverGo) {
    // Held as a Ref and read again at each use, because the deselect, hook and down handlers below
    // may destroy the object.
    const Ref<GameObject> over(currentOverGo);
    data.eligibleForClick = true;
    data.delta = Vector2(0, 0);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = data.enterEventCamera;
    // Runs before the down event, so a selection made by a down handler is not undone by this
    // press.
    DeselectIfSelectionChanged(over.Get(), data);
    OnBeforePointerDown(data, over.Get());

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the click handler counts as pressed.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());

    const float now = Time::unscaledTime();
    if (pressed && pressed == data.lastPress.Get()) {
        // Each press is timed against the one before it, not the first of the series: presses at
        // 1.0, 1.2 and 1.4 s count 1, 2, 3, while 1.0, 1.2 and 1.6 s count 1, 2, 1. The count is
        // set after OnPointerDown has run, so that handler still sees the previous count.
        data.clickCount = now - data.clickTime < kDoubleClickSeconds ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = Ref<GameObject>(pressed);
    data.rawPointerPress = over;
    // Unlike pointerPress this is not cleared at release, which lets the next press recognise the
    // same object.
    data.lastPress = Ref<GameObject>(pressed);

    // The drag target is found at the press and told before any drag.
    data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over.Get()));
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    // Read back from the Ref, as the drag handler above may have destroyed the pressed object.
    OnPressedObject(data, data.pointerPress.Get());
}

void StandaloneInputModule::ProcessRelease(PointerEventData& data, GameObject* currentOverGo, bool pointerLeaves) {
    const Ref<GameObject> over(currentOverGo);
    // The up event goes to the object that was pressed, wherever the pointer is now.
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up after the up event, so the choice below reflects what that handler did to the
    // hierarchy.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
    switch (ChooseRelease(data, over.Get(), clickHandler)) {
        case ReleaseAction::Click:
            ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress.Get(),
                                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            break;
        case ReleaseAction::Drop:
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over.Get(), [&](IDropHandler& h) { h.OnDrop(data); });
            break;
        case ReleaseAction::Nothing: break;
    }
    // Sent after the drop, so the drop target hears of it before the dragged object's drag ends.
    if (data.dragging && data.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // The press and drag fields are cleared only now, because the handlers above receive this data
    // and ChooseRelease reads it.
    data.eligibleForClick = false;
    data.pointerPress = Ref<GameObject>();
    data.rawPointerPress = Ref<GameObject>();
    data.dragging = false;
    data.pointerDrag = Ref<GameObject>();
    if (pointerLeaves) {
        // A lifted finger leaves everything.
        HandlePointerExitAndEnter(data, nullptr);
    } else if (over.Get() != data.pointerEnter.Get()) {
        // The mouse stays: it now hovers what it is over.
        HandlePointerExitAndEnter(data, nullptr);
        // Everything is left first and then entered afresh. over is read again because an exit
        // handler may have destroyed the object.
        HandlePointerExitAndEnter(data, over.Get());
    }
}

// --- navigation ----------------------------------------------------------------

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    const float now = Time::unscaledTime();
    const Vector2 raw(Input::GetAxisRaw(m_HorizontalAxis), Input::GetAxisRaw(m_VerticalAxis));
    if (raw.x == 0 && raw.y == 0) {
        // Let go: a held direction starts its repeat count again. A fresh
        // press of any navigation key (negative ones too) is a button down
        // and moves at once.
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    // A positive dot product means less than a right angle apart: after (1, 0), the axes (1, 1)
    // are the same direction, while (0, 1) gives 0 and is a new one.
    const bool sameDirection = Vector2::Dot(raw, m_LastMoveVector) > 0;
    bool allow = Input::GetButtonDown(m_HorizontalAxis) || Input::GetButtonDown(m_VerticalAxis);
    if (!allow) {
        // A count of 1 means only the first move was made, so the longer delay applies. With the
        // defaults, a move at 2.0 s repeats after 2.5 s, and then once more than 0.1 s has passed
        // since the latest move. A count of 0, after the axes were let go, takes the shorter
        // interval too.
        if (sameDirection && m_ConsecutiveMoveCount == 1)
            allow = now > m_PrevActionTime + m_RepeatDelay;
        else if (sameDirection)
            allow = now > m_PrevActionTime + 1.0f / m_InputActionsPerSecond;
        else
            allow = true;  // a new direction moves at once
    }
    if (!allow) return false;
    const MoveDirection direction = DetermineMoveDirection(raw.x, raw.y, kMoveDeadZone);
    // Axes that are off zero but inside the dead zone end the repeat series, yet leave the last
    // time and direction as they were.
    if (direction == MoveDirection::None) {
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    const bool used = PointerInputModule::SendMoveEventToSelectedObject(raw, direction);
    // Reset before the increment, so a new direction ends with a count of 1 and its next repeat
    // waits for m_RepeatDelay. Count and time advance even when no object used the move, which
    // keeps the pace the same.
    if (!sameDirection) m_ConsecutiveMoveCount = 0;
    ++m_ConsecutiveMoveCount;
    m_PrevActionTime = now;
    m_LastMoveVector = raw;
    return used;
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    bool used = false;
    if (Input::GetButtonDown(m_SubmitButton)) used = PointerInputModule::SendSubmitEventToSelectedObject();
    // The call stands before `|| used`, so a used submit does not short-circuit it away; both
    // events are sent when both buttons go down in one frame.
    if (Input::GetButtonDown(m_CancelButton)) used = SendCancelEventToSelectedObject() || used;
    return used;
}

}  // namespace engine
