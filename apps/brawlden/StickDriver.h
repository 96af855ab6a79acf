#pragma once
// StickDriver — a sample stand-in for the player's thumb in the wave fight.
// Each frame it looks for the nearest living enemy of the unit it drives
// and works the battle screen's input hub as a player would: the stick
// toward the enemy, the attack button held once in reach, and the first
// skill button pressed for a moment every few seconds. It raises an event
// only when the value it carries changes, as the screen's controls do, so
// the player controller hears exactly what a real stick would send.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"

class UISceneBattle;
class Unit;

class StickDriver : public engine::Component {
    BD_REFLECT_OBJECT(StickDriver)
public:
    engine::Ref<UISceneBattle> hub;   // the battle screen's input hub
    engine::Ref<Unit> driven;         // the unit the player steers (set by the fight)
    float attackReach = 2.6f;         // centre distance at which the attack button is held
    float skillPeriod = 6.0f;         // seconds between two presses of the skill button
    float skillHold = 0.3f;           // seconds the skill button stays down

    void OnFrame() override;
    void OnDisabled() override;

private:
    void setStick(const engine::Vector2& v);
    void setAttack(bool down);
    void setSkill(bool down);
    engine::Vector2 m_Stick;       // the stick as last sent
    bool m_Attack = false;         // attack button as last sent
    bool m_Skill = false;          // skill button as last sent
    float m_NextSkillTime = 3.0f;  // game time of the next skill press
};
