#pragma once
// UnitPlayer — the controller of the unit the player steers.
//
// What it guarantees:
//   - Input is read once per rendered frame (OnFrame), never in the physics
//     step: onUpdate does nothing. Every request goes through the unit's
//     action machine: a pending action while the unit accepts one, a
//     buffered action while the current action's buffer window is open.
//   - Only a hooked controller hears the controls. It hooks its nine
//     handlers to the battle screen's input hub at its start and whenever it
//     is enabled, and unhooks them when disabled or destroyed; the battle
//     driver keeps only the controlled member's object active.
//   - One-frame requests (dash, tap attack, transform) are cleared at the end
//     of every frame; the held flags (attack, skill) stay as the buttons
//     left them.
//   - The stick steers relative to the main camera and reaches full speed
//     at 80 % deflection.
//   - While auto-aim is on, attacks face a locked target; the lock joins
//     the target's attacker and referer lists and leaves them again when
//     released or replaced (a lost target is dropped without touching them).

#include "engine/core/reflect/Reflection.h"

#include "campaign/battle/INearestTargetSearch.h"
#include "combat/controller/UnitControllerBase.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"

class BattleCameraController;
class BattleLogicControllerBase;

class UnitPlayer : public UnitControllerBase, public INearestTargetSearch {
    BD_REFLECT_OBJECT(UnitPlayer)
public:
    static constexpr float STEP_DASH_INVINCIBLE_TIME = 1.0f;    // seconds of protection after a dash
    static constexpr float NORMAL_ATTACK_TRIGGER_OFFSET = 0.2f; // real seconds a held attack waits to repeat

    engine::Vector2 m_MoveVector;            // latest stick value, components in -1..1
    engine::Vector2 m_DodgeVector;           // direction of a requested dash in stick space
    bool m_PendDodge = false;                // a dash was requested this frame
    bool m_PendNormalAttack = false;         // a normal attack was requested this frame
    bool m_HoldNormalAttack = false;         // the attack button is held
    float m_HoldNormalAttackOffset = 0;      // real seconds since the attack button went down
    bool m_PendSkillAttack = false;          // a skill button is held
    bool m_PendTransform = false;            // a transform was requested this frame
    engine::Ref<BattleLogicControllerBase> m_BattleLogic;    // the battle driver while hooked
    engine::Ref<BattleCameraController> m_BattleCamera;  // the battle camera rig
    float m_NormalAttackRange = 0;           // body radius + normal-attack reach, set at start
    bool m_CanNormalAttack = false;          // the weapon motion has a normal combo
    int m_CharSkillIndex = 0;                // selected skill: 0 skill one, 1 skill two, 2 combined
    engine::Ref<SkillInfo> m_PendingSkillInfo;  // the selected skill, or none
    int m_PendingSkilllevel = 0;             // learned level of the selected skill (0 when none)
    bool m_IsAutoAim = false;                // auto-aim on; set at start
    IAttacked* m_CurTarget = nullptr;        // the locked auto-aim target

    // --- properties ------------------------------------------------------------
    int PendingSkillIndex() const { return m_CharSkillIndex; }
    // Selects character skill i with its learned level (none past the list).
    void SetPendingSkillIndex(int i);
    bool CanSkillAttack() const;
    bool CanTransformSkillAttack() const;

    // --- UnitControllerBase --------------------------------------------------
    void onStart() override;
    void onUpdate() override {}
    void setTarget(IAttacked* newTarget) override;
    IAttacked* getTarget() const override { return m_CurTarget; }
    void replaceTarget(IAttacked* oldTarget, IAttacked* newTarget) override;
    void onTargetLost(IAttacked* lostTarget) override;
    void cameraVibrate() override;
    void cameraZoomIn() override;
    void cameraZoomOut() override;
    void cameraZoomLevel(float zoomLevel) override;
    void cameraZoomReturn() override;
    void cameraZoomCurveOn(const engine::AnimationCurve& cameraZoomLevel, float startTime) override;
    void cameraZoomCurveOff() override;

    // --- input handlers (hooked to the battle screen's input hub) ---------------
    void onJoyStickValueChanged(engine::Vector2 value);
    void onJoyStickQuickDrag(engine::Vector2 value);
    void onAttackButtonPressed(bool pressed);
    void onAttackButtonOneTimePressed();
    void onSkillOneButtonPressed(bool pressed);
    void onSkillTwoButtonPressed(bool pressed);
    void onCombineSkillButtonPressed(bool pressed);
    void onTransformButtonPressed(bool pressed);
    void onDashButtonPressed(bool pressed);

    // Hooks (true) or unhooks (false) the handlers and finds the camera rig.
    void InitBattleSceneObject(bool attach);
    // Facing (yaw, degrees) of an attack or skill with the stick at (h, v).
    float getAttackDir(float hAxis, float vAxis);
    // Facing (yaw, degrees) of a dash or transform.
    float getDashDir() const;
    // The nearest valid target within 64 (the HUD's enemy arrow).
    IAttacked* searchNearestTarget() override;
    using UnitControllerBase::searchNearestTarget;
    // Releases the locked target, leaving its attacker and referer lists.
    void aimClearTarget();
    // Forgets the locked target without touching any list.
    void clearCurTarget() { m_CurTarget = nullptr; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    engine::Vector3 walkVelocity() const;
    void requestDash(bool buffered);
    void requestTransform();
    void joinTarget(IAttacked* target);
    void leaveTarget(IAttacked* target);
};
