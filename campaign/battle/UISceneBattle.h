#pragma once
// UISceneBattle — the battle screen's input hub: each control raises its
// event with the value unchanged; the player controller listens while it
// lives.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/math/Vector2.h"

class UISceneBattle : public engine::Component {
    BD_REFLECT_OBJECT(UISceneBattle)
public:
    engine::Event<engine::Vector2> joystickValueChangedEvent;  // stick position
    engine::Event<engine::Vector2> joystickQuickDragEvent;     // quick flick of the stick
    engine::Event<bool> attackButtonPressedEvent;              // attack held or released
    engine::Event<> attackButtonOneTimePressedEvent;           // attack tapped
    engine::Event<bool> skillOneButtonPressedEvent;
    engine::Event<bool> skillTwoButtonPressedEvent;
    engine::Event<bool> skillTransformButtonPressedEvent;
    engine::Event<bool> skillCombineButtonPressedEvent;
    engine::Event<bool> dashButtonPressedEvent;
};
