/*
 * Turns taps into input hub calls spread over later frames. Tap fills m_Queue; Frame moves events
 * from there into m_Touches, runs Begin or End for the fingers that changed, then updates the
 * cool-downs. Between frames, the driver's and the hooked unit's events keep m_Skills,
 * m_NextUnitMP and m_Headers current. Skill presses and releases go through SetPressed, which
 * passes on changes alone.
 */
#include "HudStandIn.h"

#include <algorithm>
#include <set>

#include "campaign/battle/UISceneBattle.h"
#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UIUnitSkillPanel.h"
#include "combat/data/SkillInfo.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "profile/defs/CharInfo.h"

namespace {
// Null for no unit and for stats of another type; such a unit can still fill the buttons in Hook,
// but its notices are not joined.
CharAttribCPN* CharStats(Unit* unit) { return unit ? dynamic_cast<CharAttribCPN*>(unit->stats()) : nullptr; }
}  // namespace

void HudStandIn::Attach(BattleLogicController& driver) {
    // Attaching the same driver again must not join its event a second time.
    if (m_Driver.Get() == &driver) return;
    Detach();
    m_Driver = &driver;
    driver.controlUnitChangedEvent.Add({this, &HudStandIn::OnControlUnitChanged});
    // Takes up the unit already under control, as no change event may follow. With no such unit
    // the call returns at once, and the buttons wait for the first change.
    OnControlUnitChanged(nullptr, driver.m_ControlUnit.Get());
}

void HudStandIn::Detach() {
    Unhook();
    if (BattleLogicController* driver = m_Driver.Get())
        driver->controlUnitChangedEvent.Remove({this, &HudStandIn::OnControlUnitChanged});
    m_Driver = nullptr;
}

void HudStandIn::Unhook() {
    if (CharAttribCPN* stats = CharStats(m_Hooked.Get())) {
        stats->skillUsedEvent.Remove({this, &HudStandIn::OnSkillUsed});
        stats->hpMpChangedEvent.Remove({this, &HudStandIn::OnHpMpChanged});
    }
    m_Hooked = nullptr;
}

void HudStandIn::OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
    // Losing control to no unit keeps the old hook and buttons as they are.
    if (oldUnit == nextUnit || !nextUnit) return;
    // The switch panel: one header per member, none for a party of one.
    if (BattleLogicController* driver = m_Driver.Get()) {
        const std::vector<Unit*>& team = driver->PlayerTeamList().units;
        const auto members = static_cast<int>(std::count_if(team.begin(), team.end(), [](Unit* u) { return u; }));
        // The size test counts null entries, the header count does not: a list of one gives 0, a
        // list of four with one null gives min(3, 3) = 3, and five units still give 3.
        m_Headers = team.size() <= 1 ? 0 : std::min(members, MEMBER_HEADERS);
    }
    Unhook();
    Hook(nextUnit);
}

void HudStandIn::Hook(Unit* unit) {
    // As UIUnitSkillPanel::Hook does it, in its order: the buttons take the
    // new unit's skills and cool-downs with the MP last reported, then the
    // new unit's MP.
    UnitAttribCPN* stats = unit->stats();
    CharInfo* info = stats ? stats->getCharInfo() : nullptr;
    for (int i = 0; i < SKILL_SLOTS; ++i) {
        SkillSlot& slot = m_Skills[i];
        const auto at = static_cast<size_t>(i);
        SkillInfo* skill = info && at < info->skillAttacks.size() ? info->skillAttacks[at].Get() : nullptr;
        if (!skill) {
            slot.shown = false;
            SetPressed(i, false);
            continue;
        }
        const int level = stats->getSkilllevel(i, skill);
        slot.shown = UIUnitSkillPanel::IsOwned(*skill);
        if (!slot.shown) SetPressed(i, false);
        slot.skill = skill;
        // Levels count from 1 and the array from 0, so level 3 reads entry 2. A level outside the
        // range costs nothing and has no cool-down.
        slot.mpCost = level >= 1 && level <= skill->MaxSkilllevel()
                          ? skill->levelInfoArray[static_cast<size_t>(level - 1)].mpCost
                          : 0;
        const bool known = level >= 1 && level <= skill->MaxSkilllevel();
        SetCoolDown(slot, known ? stats->getRemainUseSkillTime(i, skill) : 0);
        // m_NextUnitMP is still the previous unit's here. With 10 left over, a cost of 30 and a
        // new unit at 50, the button goes off now; the call at the end of Hook stores 50, and the
        // next Frame turns it on.
        SetInteractable(i, slot.coolDown <= 0 && m_NextUnitMP >= slot.mpCost);
    }
    if (CharAttribCPN* charStats = CharStats(unit)) {
        charStats->skillUsedEvent.Add({this, &HudStandIn::OnSkillUsed});
        charStats->hpMpChangedEvent.Add({this, &HudStandIn::OnHpMpChanged});
    }
    m_Hooked = unit;
    OnHpMpChanged(unit);
}

void HudStandIn::OnHpMpChanged(Unit* unit) {
    // Stores the figure and leaves the buttons alone; Frame compares it with the costs.
    if (UnitAttribCPN* stats = unit ? unit->stats() : nullptr) m_NextUnitMP = stats->CurMp();
}

void HudStandIn::OnSkillUsed(SkillInfo* skill, float coolDown) {
    for (int i = 0; i < SKILL_SLOTS; ++i) {
        SkillSlot& slot = m_Skills[i];
        if (!slot.skill || slot.skill.Get() != skill) continue;
        SetCoolDown(slot, coolDown);
        SetInteractable(i, slot.coolDown <= 0 && m_NextUnitMP >= slot.mpCost);
    }
}

// Clamped so that 0.01 s left less a 0.02 s frame gives 0, not a negative time.
void HudStandIn::SetCoolDown(SkillSlot& slot, float seconds) { slot.coolDown = std::max(seconds, 0.0f); }

void HudStandIn::SetInteractable(int slot, bool on) {
    m_Skills[slot].interactable = on;
    // A button that can no longer be used lets go of the finger on it.
    if (!on) SetPressed(slot, false);
}

void HudStandIn::SetPressed(int slot, bool on) {
    SkillSlot& s = m_Skills[slot];
    // Raises changes alone, so a finger lifted after a forced release does not release the hub a
    // second time.
    if (s.pressed == on) return;
    s.pressed = on;
    UISceneBattle* hub = m_Hub.Get();
    if (!hub) return;
    if (slot == 0) hub->OnBtnSkillOnePressed(on);
    if (slot == 1) hub->OnBtnSkillTwoPressed(on);
}

bool HudStandIn::SkillUsable(int slot) const {
    return slot >= 0 && slot < SKILL_SLOTS && m_Skills[slot].shown && m_Skills[slot].interactable;
}

bool HudStandIn::Tap(const Control& control, int finger) {
    const bool shown = control.kind == Kind::Attack ||
                       (control.kind == Kind::Skill && control.index >= 0 && control.index < SKILL_SLOTS &&
                        m_Skills[control.index].shown) ||
                       (control.kind == Kind::Member && control.index >= 0 && control.index < m_Headers);
    if (!shown) return false;
    // Both events carry the same finger, which is what makes Frame apply them in different frames.
    m_Queue.push_back({finger, control, true});
    m_Queue.push_back({finger, control, false});
    return true;
}

void HudStandIn::Frame(UISceneBattle* hub) {
    m_Hub = hub;
    // The input module's frame start: ended touches go, then the queued
    // events apply up to the first of a finger already changed.
    std::erase_if(m_Touches, [](const Finger& f) { return !f.began; });
    // Fingers changed in this frame. With 1 down, 1 up, 2 down, 2 up queued, the first frame
    // applies 1 down, the second 1 up and 2 down, the third 2 up.
    std::set<int> changed;
    while (!m_Queue.empty() && !changed.count(m_Queue.front().finger)) {
        const Event e = m_Queue.front();
        m_Queue.pop_front();
        changed.insert(e.finger);
        if (e.begin) {
            m_Touches.push_back({e.finger, e.control, true, false});
            continue;
        }
        // The ended touch stays in the list so that End can run below; the next Frame erases it.
        for (Finger& f : m_Touches)
            if (f.id == e.finger) f.began = false;
    }
    // The event system, touch by touch in the order they went down: only
    // the touches that changed in this frame do anything.
    for (Finger& f : m_Touches) {
        if (!changed.count(f.id)) continue;
        if (f.began)
            Begin(f);
        else
            End(f);
    }
    // The skill buttons' frame (SkillButton::OnFrame), for those shown.
    for (int i = 0; i < SKILL_SLOTS; ++i) {
        SkillSlot& slot = m_Skills[i];
        if (!slot.shown || !slot.skill) continue;
        if (slot.coolDown > 0) {
            SetCoolDown(slot, slot.coolDown - engine::Time::deltaTime());
            // The frame that brings the cool-down to 0 already enables the button if the MP
            // suffices.
            SetInteractable(i, slot.coolDown <= 0 && m_NextUnitMP >= slot.mpCost);
            continue;
        }
        const bool enough = m_NextUnitMP >= slot.mpCost;
        if (enough != slot.interactable) SetInteractable(i, enough);
    }
}

void HudStandIn::Begin(Finger& finger) {
    UISceneBattle* hub = m_Hub.Get();
    if (!hub) return;
    const Control& c = finger.control;
    if (c.kind == Kind::Attack) {
        finger.press = true;
        hub->OnAttackButtonPressed(true);
        hub->OnAttackButtonOneTimePressed();
    } else if (c.kind == Kind::Skill) {
        const SkillSlot& slot = m_Skills[c.index];
        // A shown button may be cooling or short of MP: the tap was queued, but press stays false
        // and End then ignores the touch.
        finger.press = slot.shown && slot.interactable;
        if (finger.press) SetPressed(c.index, true);
    } else {
        finger.press = c.index < m_Headers;
    }
}

void HudStandIn::End(const Finger& finger) {
    UISceneBattle* hub = m_Hub.Get();
    if (!hub || !finger.press) return;
    const Control& c = finger.control;
    if (c.kind == Kind::Attack) {
        hub->OnAttackButtonPressed(false);
    } else if (c.kind == Kind::Skill) {
        // If the slot was hidden since the touch began, Hook has already released it.
        if (m_Skills[c.index].shown) SetPressed(c.index, false);
    } else if (c.index < m_Headers) {
        hub->OnControlMemberChanged(c.index);
    }
}
