#pragma once
// Zestrun::SkillButton — an in-match button held down (the transform
// button) with a cool-down.
//
// Cool-down: writing the time left (SetCurrentCD) keeps it at 0 or above,
// makes the button interactable exactly at 0, shows the optional label
// (when m_ShowCDLabel) with the whole seconds left plus 1, and shows the
// optional layer filled with the part of the total left, clamped to
// [0, 1] (a zero total with time left shows a full layer). Each frame
// takes the game delta time off while time is left.
//
// Press state: a pointer down counts only while active and interactable,
// a pointer up only while active; the press events are raised from the
// state transitions alone (OnPressed when the press state turns on,
// OnReleased when it turns off), so a release while not interactable
// leaves the press state on until the next transition. Disabling the
// component releases a held press.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class SkillButton : public engine::Selectable {
    BD_REFLECT_OBJECT(SkillButton)
public:
    bool m_ShowCDLabel = false;
    engine::Ref<engine::Image> m_ImgCDLayer;
    engine::Ref<engine::UIText> m_LbCDText;
    engine::BoundEvent<> OnPressed;
    engine::BoundEvent<> OnReleased;

    float m_CurrentCD() const { return m_currentCD; }
    void SetCurrentCD(float value);
    // total = current = seconds
    void StartCoolDown(float seconds) { SetCoolDown(seconds, seconds); }
    // The form the local player control calls: the same as SetCoolDown.
    void StartCoolDown(float remaining, float full) { SetCoolDown(remaining, full); }
    void SetCoolDown(float remainSecond, float maxSecond);
    void StopCoolDown() { SetCoolDown(0, 0); }

    bool IsCoolingDown() const { return m_currentCD > 0; }
    float Remaining() const { return m_currentCD; }
    float TotalCD() const { return m_TotalCD; }
    bool PressState() const { return m_pressState; }
    bool PointerPressState() const { return m_pointerPressState; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnDeselect(engine::BaseEventData& data) override;

protected:
    void OnStarted() override;
    void OnFrame() override;
    // Disabling drops the pointer's press and transitions, so a held
    // button is released rather than left pressed.
    void OnDisabled() override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;
    virtual bool calculateNewPressState() { return m_pointerPressState; }

private:
    bool m_pointerPressState = false;
    bool m_pressState = false;
    float m_TotalCD = 0;
    float m_currentCD = 0;
    void changePressState(bool pressed);
};

}  // namespace Zestrun
