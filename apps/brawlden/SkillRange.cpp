/*
 * Runs a robot through its attack skills one at a time against a row of dummies and logs what each
 * skill did, then the totals. OnStarted starts Run, a routine that creates the units, attaches
 * counters to the robot's events and steps with the physics. Before each skill the dummies are
 * restored and the tally is cleared, so each line covers one skill. The tally is filled by the
 * event handlers while Run is waiting.
 */
#include "SkillRange.h"

#include <cstdio>
#include <string>

#include "combat/actions/UnitActions.h"
#include "combat/bullets/Bullet.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"
#include "profile/defs/NPCInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(SkillRange)

void SkillRange::Reflect(engine::TypeBuilder<SkillRange>& type) {
    type.Base<engine::Component>()
        .Field("robotInfo", &SkillRange::robotInfo)
        .Field("robotTemplate", &SkillRange::robotTemplate)
        .Field("dummyTemplate", &SkillRange::dummyTemplate)
        .Field("dummyInfos", &SkillRange::dummyInfos)
        .Field("dummySpots", &SkillRange::dummySpots)
        .Field("robotSpot", &SkillRange::robotSpot)
        .Field("settleSeconds", &SkillRange::settleSeconds);
}

void SkillRange::OnStarted() { StartRoutine(Run()); }

namespace {
// Counts what the robot's hits did during one skill.
struct Tally {
    int hits = 0;     // hits that dealt damage
    int damage = 0;   // their total
    int kills = 0;    // targets killed
};

// Counts the bullet events written in the skill's data, not bullets seen in flight, so the number
// doesn't depend on how the run went. Each comparison adds 0 or 1.
int CountBulletEvents(const SkillInfo& skill) {
    int n = 0;
    for (const SkillEvent& e : skill.events)
        n += e.skillEventType == SkillEventEnum::FIRE_BULLET || e.skillEventType == SkillEventEnum::ATTACH_BULLET;
    return n;
}

// Moves a unit to its spot with the character controller switched off, then switches it on again;
// keep that order. The impact velocity is cleared so that a push from the last skill doesn't carry
// over.
void PutBack(Unit* u, const engine::Vector3& spot) {
    engine::CharacterController* cc = u->characterController.Get();
    if (cc) cc->SetEnabled(false);
    u->transform()->SetPosition(spot);
    u->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    u->impactVelocity = engine::Vector3::zero;
    if (cc) cc->SetEnabled(true);
}
}  // namespace

engine::Routine SkillRange::Run() {
    // Infos and spots are paired by index below, so unequal lengths must stop the run before the
    // first access.
    if (!robotInfo || !robotTemplate || !dummyTemplate || dummyInfos.size() != dummySpots.size()) {
        engine::Log::Error("skill range: robot, dummies or their spots are missing");
        co_return;
    }
    Bullet::CacheEnable();
    Unit* robot = engine::Instantiate(robotTemplate.Get(), robotSpot, engine::Quaternion::identity);
    robot->gameObject()->SetName(robotInfo->GetName());
    // The stats are filled in only if the instance has the component; the same holds for the
    // dummies.
    if (auto* stats = robot->gameObject()->GetComponent<CharAttribCPN>())
        stats->charAttrib = CharAttrib::createCharAttrib(robotInfo.Get());
    std::vector<Unit*> dummies;
    for (size_t i = 0; i < dummyInfos.size(); ++i) {
        Unit* d = engine::Instantiate(dummyTemplate.Get(), dummySpots[i], engine::Quaternion::Euler(0, 180, 0));
        d->gameObject()->SetName(dummyInfos[i]->GetName());
        if (auto* stats = d->gameObject()->GetComponent<NPCAttribCPN>()) stats->npcInfo = dummyInfos[i];
        dummies.push_back(d);
    }
    Tally skillTally;
    // The handlers write to the local tally by reference, so resetting that variable is enough to
    // start a new count.
    robot->damageHitEvent.Add([&skillTally](int amount) {
        // Hits that dealt nothing are left out of both the count and the sum.
        if (amount <= 0) return;
        ++skillTally.hits;
        skillTally.damage += amount;
    });
    robot->killEvent.Add([&skillTally](IAttacked*) { ++skillTally.kills; });
    co_yield engine::WaitForPhysicsStep{};
    co_yield engine::WaitForPhysicsStep{};

    Tally total;
    int played = 0;
    for (const engine::Ref<SkillInfo>& ref : robotInfo->skillAttacks) {
        SkillInfo* skill = ref.Get();
        // Empty entries are skipped and are not part of the number of skills played.
        if (!skill) continue;
        // Fresh dummies: alive, at full health, without buffs, at their spots.
        for (size_t i = 0; i < dummies.size(); ++i) {
            UnitAttribCPN* s = dummies[i]->stats();
            // Reviving comes before buffs and health are reset, so the full values are written to
            // a living unit.
            if (s->IsDead()) s->revive(true);
            s->clearBuff(false);
            s->initializeHpMp(s->CurAttrib().hpMax, s->CurAttrib().mpMax);
            PutBack(dummies[i], dummySpots[i]);
        }
        robot->stats()->clearBuff(false);
        co_yield engine::WaitForPhysicsStep{};
        // Cleared after the physics step that follows the reset, so anything reported during that
        // step isn't credited to the next skill.
        skillTally = Tally{};
        robot->setPendingAction(ActionEnum::MELEE_ATTACK, skill, 0, 0, 1);
        // The action is only pending when set. One step passes before the loop below reads the
        // robot's latest action; if that is not a melee attack by then, the loop ends at once.
        co_yield engine::WaitForPhysicsStep{};
        const float started = engine::Time::time();
        // The limit of 8 seconds ends the wait for a skill that doesn't finish, so the run goes on
        // to the next one.
        while (robot->LatestActionEnum() == ActionEnum::MELEE_ATTACK && engine::Time::time() - started < 8)
            co_yield engine::WaitForPhysicsStep{};
        // Damage that lands after the action has ended still counts if it comes within this time.
        co_yield engine::WaitForSeconds{settleSeconds};
        // Takes the buffs still present now, on the robot and all dummies together. Those that ran
        // out earlier are not included.
        size_t buffs = robot->stats()->buffArray.size();
        for (Unit* d : dummies) buffs += d->stats()->buffArray.size();
        char line[200];
        std::snprintf(line, sizeof line, "skill %s: %d hits, %d damage, %d kills, %d bullets, %zu buffs",
                      skill->GetName().c_str(), skillTally.hits, skillTally.damage, skillTally.kills,
                      CountBulletEvents(*skill), buffs);
        engine::Log::Info(line);
        // Added before the next pass clears the tally.
        total.hits += skillTally.hits;
        total.damage += skillTally.damage;
        total.kills += skillTally.kills;
        ++played;
    }
    char line[160];
    // Also logged, with zeros, when the robot has no skills.
    std::snprintf(line, sizeof line, "range: %d skills, %d hits, %d damage, %d kills", played, total.hits,
                  total.damage, total.kills);
    engine::Log::Info(line);
}
