#pragma once
// BattleAutoPilot — a player's thumbs for `brawlden --stage`: it plays the
// campaign battle only through the battle screen's input hub
// (UISceneBattle's operations), as the screen's controls would, and reads
// the battle only to decide.
//
// Each frame while the driver is RUNNING, for the controlled member:
//   - the stick toward the target its controller would pick
//     (UnitPlayer::searchNearestTarget), turned into the main camera's frame
//     as the controller reads it, full deflection while closing in and a
//     light touch once in reach, so attacks face the target; the stick is
//     set on the hub;
//   - while the target is within the member's normal attack range, a tap on
//     attack every ATTACK_TAP_PERIOD, and every SKILL_LOOK_PERIOD a look at
//     the skill buttons: the first one that shows as usable (shown and
//     interactable: its cooling and the MP decide, as for a player) is
//     tapped, and the next look waits SKILL_PAUSE;
//   - below 30 % of its HP, a switch to the living member with the largest
//     share of its HP, when that share is larger: a tap on that member's
//     header of the switch panel.
// One finger per button. With the battle HUD (`hud`) the taps go to the
// HUD's buttons through the input module, as a player's fingers
// (engine::UIDriver::QueueTap), each printed as "hud: tap <path>" unless
// `report` is off, and the skill buttons are read off the HUD. Without it a
// HudStandIn takes the same taps and shows the same buttons, passing them on
// to the hub in the frames and the order the HUD's buttons would: both runs
// take the same decisions at the same moments and play the same game.
// The stick is sent only when it changes by at least its resolution on an
// axis. The target is kept while the member fights it
// in reach; otherwise it is searched again every SEARCH_PERIOD of game time,
// and at once when the last one is gone or no longer targetable (a search
// copies the target list and looks up each target's unit: asked every frame
// it alone was a tenth of the stage's time). With Mode::Idle it never touches a control.
// With `lessons`, a lesson step shown on the HUD's overlay comes first
// until the battle is won (a death's step included): the pilot lets go of the controls and presses
// what the step waits on, once per step: a button copy or the background
// button tapped, an attack or skill copy tapped (its press), the stick's
// copy moved forward (its move event); then it goes on fighting.
// Its per-frame work counts in the step profile's Campaign section.

#include <cstdint>
#include <string>

#include "HudStandIn.h"

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class BattleLogicController;
class IAttacked;
class UISceneBattle;
class Unit;
class UnitPlayer;

class BattleAutoPilot : public engine::Component {
    BD_REFLECT_OBJECT(BattleAutoPilot)
public:
    enum class Mode { Attack, Idle };
    static constexpr float SWITCH_BELOW_HP_SHARE = 0.3f;  // switch away below this share of HP
    static constexpr float SWITCH_PAUSE = 3.0f;           // game seconds between two switch requests
    static constexpr float SKILL_PAUSE = 1.0f;            // game seconds from a skill tap to the next look
    static constexpr float SEARCH_PERIOD = 0.5f;          // game seconds between two target searches
    static constexpr float STICK_RESOLUTION = 0.02f;      // smallest change of a stick axis that is sent
    static constexpr float ATTACK_TAP_PERIOD = 0.15f;     // game seconds between two attack taps
    static constexpr float SKILL_LOOK_PERIOD = 0.1f;      // game seconds between two looks at the skill buttons
    static constexpr const char* ATTACK_PATH = "/HUD/Controls/Attack";
    static constexpr const char* STICK_PATH = "/HUD/Controls/Stick";
    static constexpr const char* SKILL_PATHS[2] = {"/HUD/SkillPanel/Normal/Skill1", "/HUD/SkillPanel/Normal/Skill2"};
    static constexpr const char* MEMBER_PATH = "/HUD/SwitchPanel/Member";  // + member order

    // Taps `path` with `finger` through the input module; prints the tap
    // unless `report` is off. False (nothing queued) when the path is not
    // there or not shown.
    static bool Tap(const std::string& path, int finger, bool report);
    // The object's path from its root ("/HUD/Tutor/Stick (Clone)").
    static std::string PathOf(const engine::GameObject* go);

    Mode mode = Mode::Attack;
    bool hud = false;     // tap the battle HUD's buttons (else its stand-in's)
    bool report = true;   // print the HUD taps
    bool lessons = false; // answer the lesson steps first

    void OnFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // Queues the tap and prints it unless `report` is off.
    static bool QueueTap(const std::string& path, int finger, bool report);
    void release(UISceneBattle* hub);
    void setStick(UISceneBattle* hub, const engine::Vector2& v);
    // A tap on a control, through the HUD or its stand-in; false when the
    // control is not shown.
    bool tap(const HudStandIn::Control& control, int finger);
    // The HUD's path of a control, and its object (found once, again once
    // gone; null when there is none) with its selectable.
    static std::string controlPath(const HudStandIn::Control& control);
    engine::GameObject* control(const HudStandIn::Control& control);
    // Whether a skill button shows as usable.
    bool skillUsable(int slot);
    // Below the HP share, with a member to switch to: true while it lets go
    // of the stick and asks for the switch (the frame's work is done).
    bool trySwitch(UISceneBattle* hub, BattleLogicController& driver, Unit& me, float now);
    // The attack and skill taps for a member with its target in reach or not.
    void tapControls(bool inReach, float now);
    // The controlled member's target: the last one while it lasts and the
    // search period has not run out, else a new search.
    IAttacked* target(UnitPlayer& player, float now);
    // With lessons: true while a step waits (pressed at its first frame).
    bool followLesson(UISceneBattle* hub);

    engine::Vector2 m_Stick;   // the stick as last sent
    float m_NextSkill = 0;     // game time of the next look at the skill buttons
    float m_NextSwitch = 0;    // game time of the next switch request
    float m_NextAttackTap = 0; // game time of the next attack tap
    HudStandIn m_StandIn;      // the HUD's buttons without the HUD
    static constexpr int CONTROLS = 1 + HudStandIn::SKILL_SLOTS + HudStandIn::MEMBER_HEADERS;
    engine::Ref<engine::GameObject> m_Controls[CONTROLS];  // the HUD's controls as found
    engine::Ref<engine::Selectable> m_Selectables[CONTROLS];  // their selectables, or none
    engine::Ref<BattleLogicController> m_Driver;  // the driver, found once
    engine::Ref<Unit> m_Controlled;               // the member m_Player belongs to
    engine::Ref<UnitPlayer> m_Player;             // its player controller
    engine::Ref<engine::Component> m_TargetHolder;  // the component that is m_Target
    IAttacked* m_Target = nullptr;                // the last target found (valid while its holder lives)
    engine::Ref<Unit> m_TargetUnit;               // the same target when it is a unit
    engine::Ref<UnitPlayer> m_TargetOf;           // the controller it was searched for
    float m_NextSearch = 0;                       // game time of the next search
    bool m_TargetInReach = false;                 // the last target was in reach in the last frame
    engine::Ref<engine::Component> m_Lessons;     // the HUD's lesson overlay, once found
    int32_t m_PressedStep = 0;                    // the overlay's step the pilot last pressed for
};
