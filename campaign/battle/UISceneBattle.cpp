/*
 * Forwards the battle HUD's control events to their listeners. Each operation is registered under
 * its own name, so a control bound in the scene finds it by that text, and raises one event with
 * the value it was given. Nothing is stored between calls, so a press and its release arrive as
 * two separate calls, and a listener that needs the held state has to keep it.
 */
#include "campaign/battle/UISceneBattle.h"

BD_REGISTER_TYPE(UISceneBattle)

// The operations are callable by name: the scene binds the controls' events
// to them.
void UISceneBattle::Reflect(engine::TypeBuilder<UISceneBattle>& type) {
    // The compiler cannot check these strings against the scene's bindings, so a renamed method
    // must keep its old string or have the bindings changed with it.
    type.Base<engine::Component>()
        .Method("OnJoystickValueChanged", &UISceneBattle::OnJoystickValueChanged)
        .Method("OnJoystickQuickDrag", &UISceneBattle::OnJoystickQuickDrag)
        .Method("OnAttackButtonPressed", &UISceneBattle::OnAttackButtonPressed)
        .Method("OnAttackButtonOneTimePressed", &UISceneBattle::OnAttackButtonOneTimePressed)
        .Method("OnBtnSkillOnePressed", &UISceneBattle::OnBtnSkillOnePressed)
        .Method("OnBtnSkillTwoPressed", &UISceneBattle::OnBtnSkillTwoPressed)
        .Method("OnBtnTransformPressed", &UISceneBattle::OnBtnTransformPressed)
        .Method("OnBtnDashPressed", &UISceneBattle::OnBtnDashPressed)
        .Method("OnControlMemberChanged", &UISceneBattle::OnControlMemberChanged)
        .Method("OnBtnCombineSkillPressed", &UISceneBattle::OnBtnCombineSkillPressed)
        .Method("OnExitGamePressed", &UISceneBattle::OnExitGamePressed);
}

// Event::Invoke returns at once on an empty list, so each operation does
// nothing while nobody listens.
void UISceneBattle::OnJoystickValueChanged(engine::Vector2 newValue) { joystickValueChangedEvent.Invoke(newValue); }
void UISceneBattle::OnJoystickQuickDrag(engine::Vector2 newValue) { joystickQuickDragEvent.Invoke(newValue); }
void UISceneBattle::OnAttackButtonPressed(bool bPressed) { attackButtonPressedEvent.Invoke(bPressed); }
// A tap has its own event without a value, so a listener to the held state does not hear it.
void UISceneBattle::OnAttackButtonOneTimePressed() { attackButtonOneTimePressedEvent.Invoke(); }
void UISceneBattle::OnBtnSkillOnePressed(bool bPressed) { skillOneButtonPressedEvent.Invoke(bPressed); }
void UISceneBattle::OnBtnSkillTwoPressed(bool bPressed) { skillTwoButtonPressedEvent.Invoke(bPressed); }
void UISceneBattle::OnBtnTransformPressed(bool bPressed) { skillTransformButtonPressedEvent.Invoke(bPressed); }
void UISceneBattle::OnBtnDashPressed(bool bPressed) { dashButtonPressedEvent.Invoke(bPressed); }
// The order is passed on unchecked; refusing one outside the team is the listener's task.
void UISceneBattle::OnControlMemberChanged(int memberOrder) { controlMemberChangedEvent.Invoke(memberOrder); }
void UISceneBattle::OnBtnCombineSkillPressed(bool bPressed) { skillCombineButtonPressedEvent.Invoke(bPressed); }
// The battle driver adds its ExitGame here in OnCreated and removes it in OnDestroyed.
void UISceneBattle::OnExitGamePressed() { exitGamePressedEvent.Invoke(); }
