/*
 * Runs one frame of touch-driven UI input: the update event, optional navigation, and then either
 * the real touches or the left mouse button treated as a single touch. Both paths feed pointer
 * data through the same press, move and drag steps of the base module, so the overridden press and
 * release hooks serve both. Which path runs depends solely on whether the device supports touch.
 * As handlers may destroy or disable the module, each path checks itself between steps.
 */
#include "ui/input/TouchInputModuleCS.h"

#include <cstdio>

#include "engine/core/object/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/NavigationInput.h"
#include "ui/input/PressedControl.h"

BD_REGISTER_TYPE(TouchInputModuleCS)

void TouchInputModuleCS::Reflect(engine::TypeBuilder<TouchInputModuleCS>& type) {
    type.Base<engine::StandaloneInputModule>()
        .Field("m_AllowActivationOnStandalone", &TouchInputModuleCS::m_AllowActivationOnStandalone)
        .Field("buttonClicked", &TouchInputModuleCS::buttonClicked)
        .Field("negButtonClicked", &TouchInputModuleCS::negButtonClicked);
}

bool TouchInputModuleCS::UseFakeInput() { return !engine::Input::touchSupported(); }

bool TouchInputModuleCS::IsModuleSupported() const {
    // With the standalone flag set, a device without touch is accepted too, and Process then takes
    // the faked path.
    return m_AllowActivationOnStandalone || engine::Input::touchSupported();
}

bool TouchInputModuleCS::ShouldActivateModule() const {
    // The qualified call skips the standalone module's own activation test, so navigation buttons
    // and axes do not activate this module.
    if (!BaseInputModule::ShouldActivateModule()) return false;
    if (UseFakeInput()) {
        const engine::Vector2 moved = m_MousePosition - m_LastMousePosition;
        return engine::Input::GetMouseButtonDown(0) || moved.sqrMagnitude() > 0;
    }
    // A resting finger is enough to activate, but touches that have just ended or been cancelled
    // are not.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Began || t.phase == engine::TouchPhase::Moved ||
            t.phase == engine::TouchPhase::Stationary)
            return true;
    return false;
}

void TouchInputModuleCS::Process() {
    // Taken before the first event, so the tests below remain valid even if a handler destroys the
    // module.
    const engine::Ref<TouchInputModuleCS> self(this);
    bool used = SendUpdateEventToSelectedObject();
    if (!self || !isActiveAndEnabled()) return;
    const engine::EventSystem* es = eventSystem();
    if (es && es->sendNavigationEvents()) {
        // A used update event suppresses both move and submit; a used move suppresses submit. The
        // pointer work below runs in either case.
        if (!used) used = SendMoveEventToSelectedObject();
        if (!self || !isActiveAndEnabled()) return;
        if (!used) SendSubmitEventToSelectedObject();
        if (!self || !isActiveAndEnabled()) return;
    }
    if (UseFakeInput())
        FakeTouches();
    else
        ProcessAllTouches();
}

void TouchInputModuleCS::ProcessAllTouches() {
    const engine::Ref<TouchInputModuleCS> self(this);
    for (const engine::Touch& touch : engine::Input::touches()) {
        bool pressed = false, released = false;
        engine::PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessTouchPress(*data, pressed, released);
        // The press step can run listeners that destroy or switch off the module. Its pointer data
        // must not be touched after that, and the remaining touches are dropped for this frame.
        if (!self || !isActiveAndEnabled()) return;
        if (released) {
            // Removal waits until ProcessTouchPress has handled the release, which still needs the
            // press and drag targets in this data. A released touch gets no move or drag step.
            RemovePointerData(data->pointerId);
        } else {
            ProcessMove(*data);
            ProcessDrag(*data);
        }
        if (!self || !isActiveAndEnabled()) return;
    }
}

void TouchInputModuleCS::FakeTouches() {
    const engine::Ref<TouchInputModuleCS> self(this);
    const MouseState mouse = GetMousePointerEventData();
    engine::PointerEventData& left = *mouse.left.data;
    // Movement that led up to the press belongs to the free mouse, not to the faked touch, so the
    // touch starts with no delta.
    if (mouse.left.PressedThisFrame()) left.delta = engine::Vector2(0, 0);
    ProcessTouchPress(left, mouse.left.PressedThisFrame(), mouse.left.ReleasedThisFrame());
    if (!self || !isActiveAndEnabled()) return;
    // A mouse moving with the button up produces no move or drag, just as a lifted finger would
    // not.
    if (engine::Input::GetMouseButton(0)) {
        ProcessMove(left);
        if (!self || !isActiveAndEnabled()) return;
        ProcessDrag(left);
    }
}

void TouchInputModuleCS::OnPressedObject(engine::PointerEventData& data, engine::GameObject* pressed) {
    (void)data;
    if (ui_input::IsInteractableControl(pressed)) ui_input::RaiseCampaignPress(this, pressed, buttonClicked, negButtonClicked);
}

engine::ReleaseAction TouchInputModuleCS::ChooseRelease(const engine::PointerEventData& data,
                                                        engine::GameObject* currentOverGo,
                                                        engine::GameObject* clickHandler) {
    (void)currentOverGo;
    return ui_input::CampaignRelease(data, clickHandler);
}

namespace {

// Gives the object's own name without its parents, or "none" when the reference is empty or the
// object is gone.
std::string PathOf(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* g = go.Get();
    return g ? g->GetName() : "none";
}

std::string Describe(const engine::PointerEventData& d) {
    char buf[160];
    // The fixed buffer holds only numbers and fixed words; the object names, whose length is
    // unbounded, are appended as strings below.
    std::snprintf(buf, sizeof buf, "pointer %d: position (%.1f, %.1f) delta (%.1f, %.1f) eligibleForClick %s ",
                  d.pointerId, static_cast<double>(d.position.x), static_cast<double>(d.position.y),
                  static_cast<double>(d.delta.x), static_cast<double>(d.delta.y),
                  d.eligibleForClick ? "true" : "false");
    return buf + ("enter " + PathOf(d.pointerEnter) + " press " + PathOf(d.pointerPress) + " drag " +
                  PathOf(d.pointerDrag));
}

}  // namespace

std::string TouchInputModuleCS::ToString() const {
    std::string text;
    if (UseFakeInput()) {
        text = "Input: Faked";
        // The lookup does not create an entry, so before the mouse has any pointer data the text
        // is just the heading.
        auto it = pointerData().find(kMouseLeftId);
        if (it != pointerData().end()) text += "\n" + Describe(*it->second);
    } else {
        text = "Input: Touch";
        // Negative ids are not touches and are left out.
        for (const auto& [id, data] : pointerData())
            if (id >= 0) text += "\n" + Describe(*data);
    }
    return text;
}
