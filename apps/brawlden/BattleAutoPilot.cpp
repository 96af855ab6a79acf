/*
 * Decides once per frame what a player would press, and sends it as stick values or taps. OnFrame
 * works by priority: a waiting lesson, the battle's state, a member switch, the target and stick,
 * then the attack and skill taps; a step that claims the frame skips those after it. Fighting taps
 * go to the HUD's objects or to m_StandIn, as hud selects, while the fighting stick goes straight
 * to the hub. The driver, player, target and controls are held in references, so one that is gone
 * is noticed and looked up again.
 */
#include "BattleAutoPilot.h"

#include <cmath>
#include <cstdio>

#include "campaign/battle/UISceneBattle.h"
#include "campaign/driver/BattleLogicController.h"
#include "combat/data/IAttacked.h"
#include "combat/player/UnitPlayer.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDriver.h"
#include "campaign/hud/SkillButton.h"
#include "engine/ui/Button.h"
#include "tutorial/core/UITutorSystem.h"
#include "ui/input/JoystickNormal.h"

BD_REGISTER_TYPE(BattleAutoPilot)

void BattleAutoPilot::Reflect(engine::TypeBuilder<BattleAutoPilot>& type) { type.Base<engine::Component>(); }

namespace {

// A missing or dead unit, or one with no maximum HP, counts as 0, so it can never be picked as the
// better member. 30 of 120 HP gives 0.25.
float HpShare(Unit* u) {
    UnitAttribCPN* s = u ? u->stats() : nullptr;
    if (!s || s->IsDead()) return 0;
    const int max = s->CurAttrib().hpMax;
    return max > 0 ? static_cast<float>(s->curHp()) / static_cast<float>(max) : 0;
}

}  // namespace

bool BattleAutoPilot::Tap(const std::string& path, int finger, bool report) {
    const engine::GameObject* go = engine::UIDriver::Find(path);
    return go && go->activeInHierarchy() && QueueTap(path, finger, report);
}

bool BattleAutoPilot::QueueTap(const std::string& path, int finger, bool report) {
    if (!engine::UIDriver::QueueTap(path, finger).ok) return false;
    if (report) {
        std::printf("hud: tap %s\n", path.c_str());
        std::fflush(stdout);
    }
    return true;
}

std::string BattleAutoPilot::PathOf(const engine::GameObject* go) {
    std::string path;
    // Walks from the object up to its root, putting each name in front: "/Attack", then
    // "/Controls/Attack", then "/HUD/Controls/Attack". A null object gives an empty path.
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        path = "/" + t->gameObject()->GetName() + path;
    return path;
}

// Returning true claims the whole frame, also on the frames after the press, so the pilot does not
// fight while a step waits.
bool BattleAutoPilot::followLesson(UISceneBattle* hub) {
    if (!m_Lessons) {
        engine::GameObject* root = engine::GameObject::Find("/HUD");
        m_Lessons = engine::Ref<engine::Component>(root ? root->GetComponentInChildren<UITutorSystem>(true) : nullptr);
        if (!m_Lessons) return false;
    }
    auto* tutor = static_cast<UITutorSystem*>(m_Lessons.Get());
    engine::GameObject* waiting = tutor->WaitingOn();
    if (!waiting) return false;
    release(hub);
    if (m_PressedStep == tutor->StepsShown()) return true;  // pressed; the step ends in its own time
    m_PressedStep = tutor->StepsShown();
    if (auto* stick = waiting->GetComponent<JoystickNormal>()) {
        stick->OnValueChange.Invoke(engine::Vector2(0, 1));
        return true;
    }
    // Finger 5 is kept apart from fingers 1 to 3, which the fighting taps use.
    if (waiting->GetComponent<engine::Button>() || waiting->GetComponent<SkillButton>()) Tap(PathOf(waiting), 5, report);
    return true;
}

void BattleAutoPilot::setStick(UISceneBattle* hub, const engine::Vector2& v) {
    // A thumb holds a direction within the stick's resolution: a change
    // below it sends nothing; letting go always does.
    const bool release = v.x == 0 && v.y == 0;
    // The comparison is with the value last sent, not last frame's, so a slow drift adds up: after
    // 0.50, a 0.51 is dropped and a 0.53 is sent. Zero is sent once, and repeats of it return
    // here.
    if (release ? m_Stick.x == 0 && m_Stick.y == 0
                : std::fabs(v.x - m_Stick.x) < STICK_RESOLUTION && std::fabs(v.y - m_Stick.y) < STICK_RESOLUTION)
        return;
    m_Stick = v;
    hub->OnJoystickValueChanged(v);
}

void BattleAutoPilot::release(UISceneBattle* hub) {
    if (hub) setStick(hub, {});
}

std::string BattleAutoPilot::controlPath(const HudStandIn::Control& control) {
    switch (control.kind) {
        case HudStandIn::Kind::Attack: return ATTACK_PATH;
        case HudStandIn::Kind::Skill: return SKILL_PATHS[control.index];
        case HudStandIn::Kind::Member: return MEMBER_PATH + std::to_string(control.index);
    }
    return {};
}

engine::GameObject* BattleAutoPilot::control(const HudStandIn::Control& c) {
    // The controls stay for the battle: each is looked up by its path once.
    const int at = c.kind == HudStandIn::Kind::Attack  ? 0
                   : c.kind == HudStandIn::Kind::Skill ? 1 + c.index
                                                       : 1 + HudStandIn::SKILL_SLOTS + c.index;
    if (engine::GameObject* go = m_Controls[at].Get()) return go;
    engine::GameObject* go = engine::UIDriver::Find(controlPath(c));
    m_Controls[at] = go;
    m_Selectables[at] = go ? go->GetComponent<engine::Selectable>() : nullptr;
    return go;
}

bool BattleAutoPilot::tap(const HudStandIn::Control& c, int finger) {
    if (!hud) return m_StandIn.Tap(c, finger);
    // As Tap, with the control's object kept: only a shown control is tapped.
    const engine::GameObject* go = control(c);
    return go && go->activeInHierarchy() && QueueTap(controlPath(c), finger, report);
}

bool BattleAutoPilot::skillUsable(int slot) {
    if (!hud) return m_StandIn.SkillUsable(slot);
    // What UIDriver::Read gives as found, active and interactable.
    const HudStandIn::Control c{HudStandIn::Kind::Skill, slot};
    const engine::GameObject* go = control(c);
    if (!go || !go->activeInHierarchy()) return false;
    const engine::Selectable* s = m_Selectables[1 + slot].Get();
    // A button without a selectable is judged by its canvas groups alone.
    return s ? s->IsInteractable() : engine::CanvasGroup::EffectiveInteractable(go);
}

bool BattleAutoPilot::trySwitch(UISceneBattle* hub, BattleLogicController& driver, Unit& me, float now) {
    if (now < m_NextSwitch || HpShare(&me) >= SWITCH_BELOW_HP_SHARE) return false;
    const auto& team = driver.PlayerTeamList().units;
    int best = -1;
    // Starting from the member's own share, only a strictly larger one wins, and a tie keeps the
    // earlier member. With 0.25 here and 0.2, 0.6 and 0.6 in the team, the first 0.6 is chosen.
    float bestShare = HpShare(&me);
    for (size_t i = 0; i < team.size(); ++i) {
        if (team[i] == &me) continue;
        const float share = HpShare(team[i]);
        if (share > bestShare) {
            bestShare = share;
            best = static_cast<int>(i);
        }
    }
    if (best < 0) return false;
    // The driver hands over only from a member that stands or walks: let go
    // of the stick and ask once the member has come to rest.
    release(hub);
    const ActionEnum act = me.LatestActionEnum();
    // Claims the frame without starting the pause, so the switch is tried again on the next frame.
    if (act != ActionEnum::IDLE && act != ActionEnum::WALK) return true;
    m_NextSwitch = now + SWITCH_PAUSE;
    tap({HudStandIn::Kind::Member, best}, 3);
    return true;
}

IAttacked* BattleAutoPilot::target(UnitPlayer& player, float now) {
    // The holder is checked first because m_Target is a raw pointer that may be used only while
    // its component lives. A change of controlled member also drops the target.
    const bool kept = m_TargetHolder.Get() && m_TargetOf.Get() == &player && m_Target->Targetable();
    if (kept && (m_TargetInReach || now < m_NextSearch)) return m_Target;
    m_NextSearch = now + SEARCH_PERIOD;
    m_Target = player.searchNearestTarget();
    m_TargetHolder = dynamic_cast<engine::Component*>(m_Target);
    m_TargetUnit = dynamic_cast<Unit*>(m_Target);
    m_TargetOf = &player;
    // A target that is not a component cannot be watched for its destruction, so it is not kept.
    if (!m_TargetHolder) m_Target = nullptr;
    return m_Target;
}

void BattleAutoPilot::OnFrame() {
    if (mode == Mode::Idle) return;
    engine::StepProfile::Scope scope(engine::StepProfile::Campaign);
    if (!m_Driver) m_Driver = BattleLogicController::findInstance();
    BattleLogicController* driver = m_Driver.Get();
    UISceneBattle* hub = driver ? driver->m_PlayerInputInterface.Get() : nullptr;
    if (!hub) return;
    if (!hud) {
        // The stand-in's buttons take this frame's touches before anything
        // decides, as the event system does.
        m_StandIn.Attach(*driver);
        m_StandIn.Frame(hub);
    }
    using S = BattleLogicController::BattleState;
    const S state = driver->m_GameState;
    const bool decided = state == S::PRE_WINNING || state == S::WINNING || state == S::ENDED;
    if (lessons && !decided && followLesson(hub)) return;
    Unit* me = driver->m_ControlUnit.Get();
    // The player component is looked up only when the controlled member changes, not on each
    // frame.
    if (me != m_Controlled.Get()) {
        m_Controlled = me;
        m_Player = me ? me->gameObject()->GetComponent<UnitPlayer>() : nullptr;
    }
    UnitPlayer* player = m_Player.Get();
    if (driver->m_GameState != BattleLogicController::BattleState::RUNNING || !player || HpShare(me) <= 0) {
        release(hub);
        return;
    }
    const float now = engine::Time::time();
    if (trySwitch(hub, *driver, *me, now)) return;  // switching, or waiting to

    IAttacked* target = this->target(*player, now);
    engine::Transform* targetTransform = target ? target->transform() : nullptr;
    if (!targetTransform) {
        m_TargetInReach = false;
        release(hub);
        return;
    }
    const engine::Vector3 d = targetTransform->position() - me->transform()->position();
    const float dist = std::sqrt(d.x * d.x + d.z * d.z);
    const Unit* targetUnit = m_TargetUnit.Get();
    // Reach is measured to the edge of the target's body: a range of 2 and a radius of 0.5 give
    // 2.5. A target that is not a unit is given a radius of 0.5.
    const float reach = player->m_NormalAttackRange + (targetUnit ? targetUnit->bodyRadius() : 0.5f);
    const bool inReach = dist <= reach;
    // Read by target() on the next frame, where it decides whether the kept target may skip the
    // periodic search.
    m_TargetInReach = inReach;
    // Standing almost on the target leaves no direction to divide out, so the stick keeps its last
    // value.
    if (dist > 1e-3f) {
        // The controller turns the stick by the camera's heading; turn the
        // world direction back by it.
        const engine::Camera* cam = engine::Camera::main();
        const float yaw = (cam ? cam->transform()->eulerAngles().y : 0.f) * engine::Mathf::Deg2Rad;
        const float c = std::cos(yaw), s = std::sin(yaw);
        const float wx = d.x / dist, wz = d.z / dist;
        const float deflection = inReach ? 0.3f : 1.0f;
        // With the camera at a yaw of 90 degrees and the target along +x, c is 0 and s is 1, so
        // the stick becomes (0, 1): straight ahead as the camera sees it.
        setStick(hub, {(wx * c - wz * s) * deflection, (wx * s + wz * c) * deflection});
    }
    tapControls(inReach, now);
}

void BattleAutoPilot::tapControls(bool inReach, float now) {
    if (!inReach) return;
    // The timer moves on only when a tap was queued, so a button that is not shown is tried again
    // on the next frame.
    if (now >= m_NextAttackTap && tap({HudStandIn::Kind::Attack, 0}, 1)) m_NextAttackTap = now + ATTACK_TAP_PERIOD;
    if (now < m_NextSkill) return;
    m_NextSkill = now + SKILL_LOOK_PERIOD;
    for (int i = 0; i < 2; ++i) {
        if (!skillUsable(i)) continue;
        // A queued tap replaces the short wait set above with the longer pause. The break then
        // limits each look to one skill, with the lower slot first.
        if (tap({HudStandIn::Kind::Skill, i}, 2)) m_NextSkill = now + SKILL_PAUSE;
        break;
    }
}

void BattleAutoPilot::OnDisabled() {
    BattleLogicController* driver = m_Driver.Get();
    // Lets go of the stick so the last direction does not stay set on the hub once the frames
    // stop. With no driver the hub is null and release does nothing.
    release(driver ? driver->m_PlayerInputInterface.Get() : nullptr);
}

void BattleAutoPilot::OnDestroyed() { m_StandIn.Detach(); }
