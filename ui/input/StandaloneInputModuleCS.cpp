/*
 * Runs one frame of mouse-driven UI input: first the update event to the selected object, then
 * move and submit if the event system sends navigation, and last the mouse. An event that reports
 * itself used suppresses the later navigation steps of that frame, but not the mouse. Presses and
 * releases come back through the two overridden hooks, which hand over to the shared campaign
 * rules. Handlers may destroy or disable the module at each step, so it checks itself before going
 * on.
 */
#include "ui/input/StandaloneInputModuleCS.h"

#include "engine/core/object/Ref.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "ui/input/NavigationInput.h"
#include "ui/input/PressedControl.h"

BD_REGISTER_TYPE(StandaloneInputModuleCS::InputMode)
BD_REGISTER_TYPE(StandaloneInputModuleCS)

void Reflect(engine::EnumBuilder<StandaloneInputModuleCS::InputMode>& e) {
    e.Value("Mouse", StandaloneInputModuleCS::InputMode::Mouse)
        .Value("Buttons", StandaloneInputModuleCS::InputMode::Buttons);
}

void StandaloneInputModuleCS::Reflect(engine::TypeBuilder<StandaloneInputModuleCS>& type) {
    type.Base<engine::StandaloneInputModule>()
        .Field("m_NextAction", &StandaloneInputModuleCS::m_NextAction)
        .Field("m_AllowActivationOnMobileDevice", &StandaloneInputModuleCS::m_AllowActivationOnMobileDevice)
        .Field("buttonClicked", &StandaloneInputModuleCS::buttonClicked)
        .Field("negButtonClicked", &StandaloneInputModuleCS::negButtonClicked);
}

bool StandaloneInputModuleCS::IsModuleSupported() const {
    return m_AllowActivationOnMobileDevice || engine::Input::mousePresent();
}

bool StandaloneInputModuleCS::ShouldActivateModule() const {
    // The qualified call runs the base input module's own test and passes over the one in the
    // standalone module, whose conditions are replaced by those below.
    if (!BaseInputModule::ShouldActivateModule()) return false;
    using engine::Input;
    // Any pointer movement since the last stored position is enough to activate, as is a held
    // navigation axis, not just a fresh press.
    const engine::Vector2 moved = m_MousePosition - m_LastMousePosition;
    return Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           !engine::Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis), 0) ||
           !engine::Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis), 0) || moved.sqrMagnitude() > 0 ||
           Input::GetMouseButtonDown(0);
}

void StandaloneInputModuleCS::Process() {
    // The reference is taken before any event goes out; after a handler destroys the module, it is
    // the one thing here that can still be tested.
    const engine::Ref<StandaloneInputModuleCS> self(this);
    bool used = SendUpdateEventToSelectedObject();
    if (!self || !isActiveAndEnabled()) return;
    const engine::EventSystem* es = eventSystem();
    if (es && es->sendNavigationEvents()) {
        if (!used) used = SendMoveEventToSelectedObject();
        if (!self || !isActiveAndEnabled()) return;
        // Submit is tried only when neither the update event nor the move was used.
        if (!used) SendSubmitEventToSelectedObject();
        if (!self || !isActiveAndEnabled()) return;
    }
    if (ui_input::MouseChangedThisFrame(m_MousePosition, m_LastMousePosition)) ProcessMouseEvent();
}

void StandaloneInputModuleCS::OnPressedObject(engine::PointerEventData& data, engine::GameObject* pressed) {
    (void)data;
    if (ui_input::IsInteractableControl(pressed)) ui_input::RaiseCampaignPress(this, pressed, buttonClicked, negButtonClicked);
}

engine::ReleaseAction StandaloneInputModuleCS::ChooseRelease(const engine::PointerEventData& data,
                                                             engine::GameObject* currentOverGo,
                                                             engine::GameObject* clickHandler) {
    (void)currentOverGo;
    return ui_input::CampaignRelease(data, clickHandler);
}

bool StandaloneInputModuleCS::SendMoveEventToSelectedObject() {
    const float now = engine::Time::unscaledTime();
    const bool buttonDown =
        engine::Input::GetButtonDown(m_HorizontalAxis) || engine::Input::GetButtonDown(m_VerticalAxis);
    // A navigation button going down passes the timer at once; a held axis has to wait until the
    // time is past m_NextAction.
    if (!buttonDown && now <= m_NextAction) return false;
    const engine::Vector2 move = ui_input::RawMoveVector(m_HorizontalAxis, m_VerticalAxis);
    bool used = false;
    // A near-zero vector sends nothing and leaves used false, so Process still goes on to submit.
    if (!ui_input::IsApproximatelyZero(move))
        used = PointerInputModule::SendMoveEventToSelectedObject(
            move, DetermineMoveDirection(move.x, move.y, kMoveDeadZone));
    // The timer restarts even if no move was sent. At 10 actions per second, a call at time 5.0
    // holds back a held axis up to and including 5.1.
    m_NextAction = now + 1.0f / m_InputActionsPerSecond;
    return used;
}
