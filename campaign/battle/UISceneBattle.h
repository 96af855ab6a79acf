#pragma once
// UISceneBattle — the battle screen's input hub.
//
// The HUD's controls (stick, attack, skill, transform, combine, dash, the
// member switch buttons and the exit button) are bound in the scene to the
// operations below; each raises its own event with the control's value
// unchanged, and does nothing while the event has no listener. The
// controlled unit's player controller listens to the stick and button
// events, the battle driver to the member switch and the exit. The controls
// know nothing of the units.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/math/Vector2.h"

class UISceneBattle : public engine::Component {
    BD_REFLECT_OBJECT(UISceneBattle)
public:
    // Listener shapes. A member switch listener answers whether it switched;
    // the hub drops that answer, so a refused switch shows nothing.
    using JoystickValueChangedDelegate = engine::Delegate<void(engine::Vector2 newValue)>;
    using ButtonStateChangedDelegate = engine::Delegate<void(bool bPressed)>;  // true down, false up
    using ControlMemberChangedDelegate = engine::Delegate<bool(int memberOrder)>;

    engine::Event<engine::Vector2> joystickValueChangedEvent;  // stick position
    engine::Event<engine::Vector2> joystickQuickDragEvent;     // quick flick of the stick
    engine::Event<bool> attackButtonPressedEvent;              // attack held or released
    engine::Event<bool> skillOneButtonPressedEvent;
    engine::Event<bool> skillTwoButtonPressedEvent;
    engine::Event<bool> skillTransformButtonPressedEvent;
    engine::Event<bool> skillCombineButtonPressedEvent;
    engine::Event<bool> dashButtonPressedEvent;
    engine::Event<> attackButtonOneTimePressedEvent;           // attack tapped
    // Member order of the switch button pressed; listeners may return the
    // ControlMemberChangedDelegate answer, which is dropped.
    engine::Event<int> controlMemberChangedEvent;
    engine::Event<> exitGamePressedEvent;                      // the exit button

    // The operations the scene's controls call.
    void OnJoystickValueChanged(engine::Vector2 newValue);
    void OnJoystickQuickDrag(engine::Vector2 newValue);
    void OnAttackButtonPressed(bool bPressed);
    void OnAttackButtonOneTimePressed();
    void OnBtnSkillOnePressed(bool bPressed);
    void OnBtnSkillTwoPressed(bool bPressed);
    void OnBtnTransformPressed(bool bPressed);
    void OnBtnDashPressed(bool bPressed);
    void OnControlMemberChanged(int memberOrder);
    void OnBtnCombineSkillPressed(bool bPressed);
    void OnExitGamePressed();
};
