/*
 * Measures, step by step, how long each watched unit goes without progress while it holds a living
 * target, and records a stall when a limit is passed. Each unit carries two clocks, one for
 * walking in place and one for not attacking; losing the target resets both. The same steps add up
 * the times behind attackingPercent.
 */
#include "FightWatch.h"

#include "combat/actions/UnitActions.h"
#include "combat/ai/UnitAI.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "foundation/geometry/Vector3B.h"

namespace {
bool IsAttack(ActionEnum a) {
    return a == ActionEnum::MELEE_ATTACK || a == ActionEnum::SKILL_ATTACK || a == ActionEnum::SKILL_ATTACK_AI;
}

// A unit without stats counts as dead.
bool Alive(const Unit* u) { return u->stats() && !u->stats()->IsDead(); }

// The AI's target when it is still there to fight: a living unit, or an
// object that may still be attacked.
IAttacked* LivingTarget(const UnitAI* ai) {
    IAttacked* t = ai->curTarget;
    if (!t) return nullptr;
    if (Unit* tu = ai->curTargetUnit) return Alive(tu) ? t : nullptr;
    return t->Targetable() ? t : nullptr;
}
}  // namespace

void FightWatch::watch(Unit* u, bool shooter) {
    if (!u || !u->gameObject()->GetComponent<UnitAI>()) return;
    Watched w;
    w.unit = u;
    w.name = u->gameObject()->GetName();
    w.shooter = shooter;
    m_Units.push_back(w);
}

void FightWatch::stall(Watched& w, const char* what, float now) {
    // The flag is never cleared, so a unit is recorded only for the first rule it breaks.
    if (w.stalled) return;
    w.stalled = true;
    m_Stalls.push_back({w.name, what, now});
}

void FightWatch::step(float now, float dt) {
    for (Watched& w : m_Units) {
        Unit* u = w.unit.Get();
        UnitAI* ai = u ? u->gameObject()->GetComponent<UnitAI>() : nullptr;
        if (!u || !ai || !Alive(u) || !LivingTarget(ai)) {
            w.anchored = false;
            w.holding = false;
            continue;
        }
        const ActionEnum running = u->curAction ? u->curAction->actionEnum : ActionEnum::NONE;
        const engine::Vector3 pos = u->transform()->position();
        // Time is added per unit: two units holding targets for 10 s give 20 s, and 5 s of attacks
        // by one of them makes 25 percent.
        m_HoldingSeconds += dt;
        if (IsAttack(running)) m_AttackingSeconds += dt;

        // Distance is taken from the anchor, not along the path, so circling within 0.5 of it
        // still counts as walking in place. Getting 0.5 away restarts the 5 s.
        if (running != ActionEnum::WALK) {
            w.anchored = false;
        } else if (!w.anchored || Vector3B::HDistance(pos, w.anchor) >= WALK_STALL_DISTANCE) {
            w.anchored = true;
            w.anchor = pos;
            w.anchorTime = now;
        } else if (now - w.anchorTime > WALK_STALL_SECONDS) {
            stall(w, "walk", now);
        }

        // Restarts the quiet time when a target is first held and on each step of an attack, so
        // the count runs from the attack's end.
        if (!w.holding || IsAttack(running)) w.quietSince = now;
        w.holding = true;
        if (w.shooter && now - w.quietSince > SHOOTER_QUIET_SECONDS) stall(w, "no shot", now);
    }
}

int FightWatch::stalledUnits() const { return static_cast<int>(m_Stalls.size()); }

double FightWatch::attackingPercent() const {
    return m_HoldingSeconds > 0 ? 100.0 * m_AttackingSeconds / m_HoldingSeconds : 0;
}
