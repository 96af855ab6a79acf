/*
 * Plays the driven unit by feeding stick, attack and skill input to the battle hub, as a player's
 * controls would. Each frame it picks the nearest living hostile unit, steers toward it, attacks
 * within reach and presses the skill on a timer. The three setters remember the last input and
 * pass on only changes, so OnFrame can call them every frame. With no living unit to drive or no
 * enemy, all input is released.
 */
#include "StickDriver.h"

#include <cmath>

#include "campaign/battle/UISceneBattle.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(StickDriver)

void StickDriver::Reflect(engine::TypeBuilder<StickDriver>& type) {
    type.Base<engine::Component>()
        .Field("hub", &StickDriver::hub)
        .Field("attackReach", &StickDriver::attackReach)
        .Field("skillPeriod", &StickDriver::skillPeriod)
        .Field("skillHold", &StickDriver::skillHold);
}

void StickDriver::setStick(const engine::Vector2& v) {
    if (v.x == m_Stick.x && v.y == m_Stick.y) return;
    m_Stick = v;
    if (UISceneBattle* h = hub.Get()) h->OnJoystickValueChanged(v);
}

void StickDriver::setAttack(bool down) {
    if (down == m_Attack) return;
    m_Attack = down;
    if (UISceneBattle* h = hub.Get()) {
        h->OnAttackButtonPressed(down);
        // The one-time press goes out once per press, after the held state is set.
        if (down) h->OnAttackButtonOneTimePressed();
    }
}

void StickDriver::setSkill(bool down) {
    if (down == m_Skill) return;
    m_Skill = down;
    if (UISceneBattle* h = hub.Get()) h->OnBtnSkillOnePressed(down);
}

void StickDriver::OnFrame() {
    Unit* me = driven.Get();
    UnitAttribCPN* stats = me ? me->stats() : nullptr;
    if (!stats || stats->IsDead()) {
        setStick({});
        setAttack(false);
        setSkill(false);
        return;
    }
    const engine::Vector3 at = me->transform()->position();
    Unit* nearest = nullptr;
    float best = 0;
    for (Unit* u : *Unit::livingUnits) {
        if (!Unit::isHostileSide(me->SideId(), u->SideId())) continue;
        const engine::Vector3 d = u->transform()->position() - at;
        // Height is ignored, and squared distances suffice for comparing; the root is taken once,
        // for the winner.
        const float sq = d.x * d.x + d.z * d.z;
        if (!nearest || sq < best) {
            nearest = u;
            best = sq;
        }
    }
    if (!nearest) {
        setStick({});
        setAttack(false);
        setSkill(false);
        return;
    }
    const engine::Vector3 d = nearest->transform()->position() - at;
    const float dist = std::sqrt(best);
    const float reach = attackReach + nearest->bodyRadius();
    // Full deflection while closing in; a light touch toward the enemy in
    // reach, so attacks face it.
    const float deflection = dist > reach ? 1.0f : 0.3f;
    // For an enemy 3 across and 4 ahead, out of reach, the stick is (0.6, 0.8). Almost on top of
    // it, the last direction stays, which avoids dividing by zero.
    if (dist > 1e-3f) setStick({d.x / dist * deflection, d.z / dist * deflection});
    // A held button repeats attacks; letting go for a frame after each
    // second of holding also works as prison-break presses.
    const float now = engine::Time::time();
    const bool inReach = dist <= reach;
    setAttack(inReach && std::fmod(now, 1.0f) > 0.05f);
    // With a hold of 0.2 and a period of 5, a press due at 10 s ends on the first frame from 10.2
    // s on, and the period counts from that release.
    if (now >= m_NextSkillTime) {
        setSkill(true);
        if (now >= m_NextSkillTime + skillHold) {
            setSkill(false);
            m_NextSkillTime = now + skillPeriod;
        }
    }
}

// OnFrame stops running while disabled, so held input must be released here.
void StickDriver::OnDisabled() {
    setStick({});
    setAttack(false);
    setSkill(false);
}
