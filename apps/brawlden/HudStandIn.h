#pragma once
// HudStandIn — the battle HUD's attack, skill and member-switch buttons as a
// finger meets them, for a stage played without its HUD (--no-hud): the
// pilot taps the same controls at the same moments as through the HUD, and
// each tap reaches the input hub (UISceneBattle) in the frame and the order
// in which the HUD's buttons would pass it on, so the game played is the
// same one.
//
// What it reproduces, as the engine and the HUD do it:
//   - a tap queues a touch's begin and end; at each frame start the queued
//     touch events apply in order up to the first one of a finger already
//     changed in that frame (InputModule), so the begin lands in the next
//     frame, the end in the one after, and a second finger tapped in the same
//     frame lands a frame later;
//   - the event system runs before every other frame update, so the pilot
//     calls Frame first in its own frame update (the pilot runs after the
//     HUD's buttons and before the controlled unit); touches are handled in
//     the order they went down: a begin presses a shown, interactable button,
//     an end releases a pressed one; a member header raises its switch at
//     the end (a button's click);
//   - attack raises the hub's press and its one-time press, and its release;
//     a skill button is a SkillButton: it is shown when the controlled unit
//     has the skill in that slot and owns it (UIUnitSkillPanel::IsOwned),
//     interactable while not cooling and with the MP for its cost as last
//     reported by the unit's HP/MP notice; its cool-down starts at the
//     unit's skill notice and runs down by the frame's time each frame
//     (Frame), and a pressed button that stops being interactable or is
//     hidden releases at once;
//   - the skill buttons and member headers follow the driver's control
//     changes as the skill panel and the switch panel do.
// The pilot owns one; Attach hooks it to the driver, Detach leaves every
// event it joined.

#include <deque>
#include <vector>

#include "engine/core/object/Ref.h"

class BattleLogicController;
class SkillInfo;
class UISceneBattle;
class Unit;

class HudStandIn {
public:
    enum class Kind { Attack, Skill, Member };
    struct Control {
        Kind kind = Kind::Attack;
        int index = 0;  // the skill slot or the member order
    };
    static constexpr int SKILL_SLOTS = 2;   // the skill buttons the pilot uses
    static constexpr int MEMBER_HEADERS = 3;  // the switch panel's headers

    HudStandIn() = default;
    HudStandIn(const HudStandIn&) = delete;
    HudStandIn& operator=(const HudStandIn&) = delete;
    ~HudStandIn() { Detach(); }

    void Attach(BattleLogicController& driver);
    void Detach();

    // The frame's touch events and button updates, in the event system's
    // and the buttons' order; `hub` takes what the buttons raise.
    void Frame(UISceneBattle* hub);
    // Queues a tap on the control with `finger`; false (nothing queued) when
    // the control is not shown.
    bool Tap(const Control& control, int finger);
    // Whether a skill button shows as usable (shown and interactable).
    bool SkillUsable(int slot) const;

private:
    struct SkillSlot {
        engine::Ref<SkillInfo> skill;  // the skill on the button, or none
        bool shown = false;
        bool interactable = true;
        bool pressed = false;  // the press state last raised
        float coolDown = 0;    // seconds left, never below 0
        int mpCost = 0;
    };
    struct Finger {
        int id = 0;
        Control control;
        bool began = false;  // the touch went down in this frame (else it ended)
        bool press = false;  // the button took the touch's begin
    };
    struct Event {
        int finger = 0;
        Control control;
        bool begin = true;
    };

    void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit);
    void OnSkillUsed(SkillInfo* skill, float coolDown);
    void OnHpMpChanged(Unit* unit);
    void Hook(Unit* unit);
    void Unhook();
    // SkillButton::SetCurrentCD and SetInteractable.
    void SetCoolDown(SkillSlot& slot, float seconds);
    void SetInteractable(int slot, bool on);
    void SetPressed(int slot, bool on);
    void Begin(Finger& finger);
    void End(const Finger& finger);

    engine::Ref<BattleLogicController> m_Driver;
    engine::Ref<UISceneBattle> m_Hub;    // the hub of the frame in progress
    engine::Ref<Unit> m_Hooked;          // the unit whose notices the skill buttons follow
    SkillSlot m_Skills[SKILL_SLOTS];
    int m_NextUnitMP = 0;                // the hooked unit's MP as last reported
    int m_Headers = 0;                   // member headers shown
    std::deque<Event> m_Queue;           // touch events not yet applied
    std::vector<Finger> m_Touches;       // touches down, in the order they went down
};
