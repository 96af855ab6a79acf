/*
 * Drives the arena's UI input: each Process call serves the selected object first, then touches,
 * then the mouse. Around the engine's press and release handling it adds the touch effect, click
 * sounds, click hooks and the long-press ring. OnPressedObject starts the ring's routine and keeps
 * its handle in m_PlayLoadingAnimRoutine, ProcessRelease stops it, and ChooseRelease decides from
 * the time held whether the release is a click, a drop or a long press. Many of these steps run
 * outside handlers that may destroy or disable the module, so it checks itself again after them.
 */
#include "ui/input/ZestrunStandaloneInputModuleCS.h"

#include "engine/core/object/Ref.h"
#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "fx/audio/AudioMixerGroupManager.h"
#include "ui/input/NavigationInput.h"
#include "ui/input/PlaceTransform.h"
#include "ui/input/PressedControl.h"
#include "ui/input/ZestrunButtonClickOverrideBase.h"
#include "ui/input/ZestrunButtonLongPressFunction.h"
#include "ui/input/ZestrunButtonSoundOverride.h"

BD_REGISTER_TYPE(Zestrun::StandaloneInputModuleCS)

namespace Zestrun {

void StandaloneInputModuleCS::Reflect(engine::TypeBuilder<StandaloneInputModuleCS>& type) {
    type.Base<engine::StandaloneInputModule>()
        .Field("m_LongPressLoadingImage", &StandaloneInputModuleCS::m_LongPressLoadingImage)
        .Field("m_LongPressWaitTime", &StandaloneInputModuleCS::m_LongPressWaitTime)
        .Field("m_TouchEffectFunc", &StandaloneInputModuleCS::m_TouchEffectFunc)
        .Field("buttonClicked", &StandaloneInputModuleCS::buttonClicked)
        .Method("PlayConfirmSFX", &StandaloneInputModuleCS::PlayConfirmSFX)
        .Method("PlayCancelSFX", &StandaloneInputModuleCS::PlayCancelSFX);
}

// Calls BaseInputModule directly, past the StandaloneInputModule version, so the conditions listed
// here are the complete set. One of them is enough, but only once the base test has passed.
bool StandaloneInputModuleCS::ShouldActivateModule() const {
    if (!BaseInputModule::ShouldActivateModule()) return false;
    using engine::Input;
    const engine::Vector2 moved = m_MousePosition - m_LastMousePosition;
    return m_ForceModuleActive || Input::GetButtonDown(m_SubmitButton) || Input::GetButtonDown(m_CancelButton) ||
           !engine::Mathf::Approximately(Input::GetAxisRaw(m_HorizontalAxis), 0) ||
           !engine::Mathf::Approximately(Input::GetAxisRaw(m_VerticalAxis), 0) || moved.sqrMagnitude() > 0 ||
           Input::GetMouseButtonDown(0) || Input::touchCount() > 0;
}

void StandaloneInputModuleCS::Process() {
    // Event handlers may destroy or disable the module, so this reference and the active state are
    // tested after each step before members are used again.
    const engine::Ref<StandaloneInputModuleCS> self(this);
    bool used = SendUpdateEventToSelectedObject();
    if (!self || !isActiveAndEnabled()) return;
    const engine::EventSystem* es = eventSystem();
    if (es && es->sendNavigationEvents()) {
        // The first event to be used ends the chain: a used update event skips both move and
        // submit, and a used move skips submit.
        if (!used) used = SendMoveEventToSelectedObject();
        if (!self || !isActiveAndEnabled()) return;
        if (!used) SendSubmitEventToSelectedObject();
        if (!self || !isActiveAndEnabled()) return;
    }
    ProcessTouchEvents();  // every touch that is not indirect
    if (!self || !isActiveAndEnabled()) return;
    // Indirect touches count as touches here: the mouse waits for none at all.
    if (engine::Input::touchCount() == 0 && engine::Input::mousePresent()) ProcessMouseEvent();
}

void StandaloneInputModuleCS::PlayConfirmSFX() {
    if (AudioMixerGroupManager* m = AudioMixerGroupManager::I()) m->PlayBtnSound();
}

void StandaloneInputModuleCS::PlayCancelSFX() {
    if (AudioMixerGroupManager* m = AudioMixerGroupManager::I()) m->PlayCancelBtnSound();
}

void StandaloneInputModuleCS::HideRing() {
    if (engine::Image* ring = m_LongPressLoadingImage.Get()) ring->gameObject()->SetActive(false);
}

void StandaloneInputModuleCS::ProcessPress(engine::PointerEventData& data, engine::GameObject* currentOverGo) {
    // Hidden before the base handling, so that a ring shown in the course of this press stays up.
    HideRing();
    engine::StandaloneInputModule::ProcessPress(data, currentOverGo);
}

void StandaloneInputModuleCS::ProcessRelease(engine::PointerEventData& data, engine::GameObject* currentOverGo,
                                             bool pointerLeaves) {
    // The animation is stopped and its handle cleared before the base handling, whose handlers may
    // destroy the module.
    if (m_PlayLoadingAnimRoutine) {
        StopRoutine(m_PlayLoadingAnimRoutine);
        m_PlayLoadingAnimRoutine = engine::RoutineHandle();
    }
    HideRing();
    engine::StandaloneInputModule::ProcessRelease(data, currentOverGo, pointerLeaves);
}

void StandaloneInputModuleCS::OnBeforePointerDown(engine::PointerEventData& data, engine::GameObject* currentOverGo) {
    (void)currentOverGo;
    if (TouchEffectFunction* effect = m_TouchEffectFunc.Get()) effect->PlayTouchEffect(data.pressPosition);
}

void StandaloneInputModuleCS::OnPressedObject(engine::PointerEventData& data, engine::GameObject* pressed) {
    // A control that is not interactable gets no sound, no hooks and no ring.
    if (!ui_input::IsInteractableControl(pressed)) return;
    const engine::Ref<StandaloneInputModuleCS> self(this);
    const engine::Ref<engine::GameObject> object(pressed);

    // Click sound: the override's index, Positive without one.
    const ButtonSoundOverride* sound = pressed->GetComponent<ButtonSoundOverride>();
    const int index = static_cast<int>(sound ? sound->m_PlayNegativeSound : ButtonSoundEnum::Positive);
    // The list may be shorter than the enum: with two entries, index 2 plays nothing and the hooks
    // below still run.
    if (index >= 0 && static_cast<size_t>(index) < buttonClicked.size()) buttonClicked[static_cast<size_t>(index)].Invoke();
    if (!self || !object || !isActiveAndEnabled()) return;

    // Click hooks, in component order.
    std::vector<engine::Ref<ButtonClickOverrideBase>> hooks;
    // The hooks are collected as references before the first one runs, because a hook may remove
    // components or destroy the object during the loop.
    for (ButtonClickOverrideBase* hook : pressed->GetComponents<ButtonClickOverrideBase>()) hooks.emplace_back(hook);
    for (const auto& hook : hooks) {
        // Tested before each hook: one that destroys the object or disables the module keeps the
        // remaining hooks from running.
        if (!self || !object || !isActiveAndEnabled()) return;
        if (ButtonClickOverrideBase* h = hook.Get()) h->OnButtonClick();
    }
    if (!self || !object || !isActiveAndEnabled()) return;

    // The long-press ring.
    const ButtonLongPressFunction* longPress = object->GetComponent<ButtonLongPressFunction>();
    engine::Image* ring = m_LongPressLoadingImage.Get();
    if (!longPress || !longPress->m_ShowLoadingAnim || !ring) return;
    ring->gameObject()->SetActive(true);
    ring->SetSprite(longPress->m_LoadingIcon.Get());
    const engine::Vector3 screen(data.pressPosition.x, data.pressPosition.y, 0);
    const engine::Camera* cam = data.enterEventCamera.Get();
    // The point is converted with the camera of this press; without one, screen pixels serve as
    // world coordinates.
    const engine::Vector3 point = cam ? cam->ScreenToWorldPoint(screen) : screen;
    if (m_PlayLoadingAnimRoutine) StopRoutine(m_PlayLoadingAnimRoutine);  // one ring, one animation
    m_PlayLoadingAnimRoutine = StartRoutine(PlayLoadingAnim(point));
}

// The point is taken by value because a coroutine keeps its parameters across suspensions, and a
// reference could outlive the caller's variable. The ring is display only: whether a press is long
// is decided in ChooseRelease by its own clock.
engine::Routine StandaloneInputModuleCS::PlayLoadingAnim(engine::Vector3 point) {
    engine::Image* ring = m_LongPressLoadingImage.Get();
    if (!ring) co_return;
    ring->SetFillAmount(0);
    ui_input::SetWorldPosition(ring->transform(), engine::Vector3(point.x, point.y + 0.25f, 0));
    // The ring is fetched again after every wait because it may be destroyed in between.
    while (m_LongPressLoadingImage && m_LongPressLoadingImage->fillAmount() < 1) {
        co_yield engine::WaitForEndOfFrame{};
        engine::Image* r = m_LongPressLoadingImage.Get();
        if (!r) co_return;
        // Each frame adds its share of the wait time: with a wait of 0.5 s, a frame of 0.02 s adds
        // 0.04, so the ring is full after about 25 frames.
        r->SetFillAmount(r->fillAmount() + engine::Time::deltaTime() / m_LongPressWaitTime);
    }
}

// Sorts the release by time held, in unscaled time so that pausing or slowing the game does not
// change the result. With a press at 10.0 and a wait of 1 s, a release at 10.8 is short and one at
// 11.2 is long; exactly 1 s still counts as short.
engine::ReleaseAction StandaloneInputModuleCS::ChooseRelease(const engine::PointerEventData& data,
                                                             engine::GameObject* currentOverGo,
                                                             engine::GameObject* clickHandler) {
    (void)currentOverGo;
    const float held = engine::Time::unscaledTime() - data.clickTime;
    if (held <= m_LongPressWaitTime) {
        // The click is tested before the drop, so a drag whose press is still eligible and ends on
        // the same handler gives a click.
        if (data.pointerPress && data.pointerPress.Get() == clickHandler && data.eligibleForClick)
            return engine::ReleaseAction::Click;
        if (data.dragging && data.pointerDrag) return engine::ReleaseAction::Drop;
        return engine::ReleaseAction::Nothing;
    }
    // A long press: no click and no drop, on any object.
    if (clickHandler) {
        if (const ButtonLongPressFunction* f = clickHandler->GetComponent<ButtonLongPressFunction>();
            f && f->m_LongPressFunction) {
            // Copied so that the action may replace itself or destroy its component while it runs.
            const std::function<void()> action = f->m_LongPressFunction;
            action();
        }
    }
    return engine::ReleaseAction::Nothing;
}

// Sends at most one move per call and limits repeats while a direction is held. A fresh button
// press passes at once, the first repeat waits m_RepeatDelay, and later ones wait 1 /
// m_InputActionsPerSecond. With a delay of 0.5 s and 10 actions a second, moves go out at 0, then
// just after 0.5, 0.6 and 0.7 s. A false result lets Process go on to the submit event.
bool StandaloneInputModuleCS::SendMoveEventToSelectedObject() {
    const float now = engine::Time::unscaledTime();
    const engine::Vector2 move = ui_input::RawMoveVector(m_HorizontalAxis, m_VerticalAxis);
    if (ui_input::IsApproximatelyZero(move)) {
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    // Directions less than 90 degrees apart count as the same: after (1, 0), a move of (0.7, 0.7)
    // gives 0.7 and is the same, while (0, 1) gives 0 and is not.
    const bool sameDirection = engine::Vector2::Dot(move, m_LastMoveVector) > 0;
    bool allow = engine::Input::GetButtonDown(m_HorizontalAxis) || engine::Input::GetButtonDown(m_VerticalAxis);
    if (!allow) {
        if (sameDirection && m_ConsecutiveMoveCount == 1)
            allow = now - m_PrevActionTime > m_RepeatDelay;
        else
            allow = now - m_PrevActionTime > 1.0f / m_InputActionsPerSecond;
    }
    if (!allow) return false;
    const engine::MoveDirection direction = DetermineMoveDirection(move.x, move.y, kMoveDeadZone);
    // Input inside the dead zone counts as a release, so the next move starts a new series.
    if (direction == engine::MoveDirection::None) {
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    const bool used = PointerInputModule::SendMoveEventToSelectedObject(move, direction);
    // Cleared before the increment, so a new direction leaves the count at 1 and its first repeat
    // waits the long delay.
    if (!sameDirection) m_ConsecutiveMoveCount = 0;
    ++m_ConsecutiveMoveCount;
    m_PrevActionTime = now;
    m_LastMoveVector = move;
    return used;
}

}  // namespace Zestrun
