#pragma once
// UIUnitSkillPanel — the battle screen's right-hand controls for the
// controlled unit: a button per character skill, the transform button, the
// super-transform button that replaces it while the power bar is full, the
// power bar, and the countdown that stands in for the normal buttons while a
// super transformation runs.
//
// It finds the battle driver before its first frame and follows its control
// changes; it keeps its unit subscriptions (skill use, HP/MP, transform) on
// the controlled unit and moves them at every change. It leaves the driver's
// and the unit's events at its destruction. A control change ends a running
// countdown. A skill level outside the skill's level records clears the
// button's cool-down, with one error naming the skill. Its per-frame work
// counts in the step profile's Hud section.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class GameObject;
class Image;
class UIText;
}  // namespace engine

class BattleLogicController;
class CharInfo;
class SkillButton;
class SkillInfo;
class Unit;

class UIUnitSkillPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitSkillPanel)
public:
    static constexpr float SUPER_TRANSFORM_COUNTDOWN = 5.0f;  // seconds shown once it runs
    static constexpr float DASH_POINT_MAX = 100.0f;            // a full power bar

    std::vector<engine::Ref<SkillButton>> m_SkillButton;     // one per character skill slot
    engine::Ref<SkillButton> m_TransformButton;              // transform
    engine::Ref<SkillButton> m_TransformSpecialButton;       // super transform
    engine::Ref<engine::GameObject> m_TSBarGroup;            // holds the power bar
    engine::Ref<engine::Image> m_TSPowerBar;                 // power bar (filled)
    engine::Ref<engine::GameObject> m_TSLabel;               // shown while the bar is not full
    engine::Ref<engine::GameObject> m_TSMaxLabel;            // shown when it is full
    engine::Ref<engine::GameObject> m_NormalBtnGroup;        // the normal buttons
    engine::Ref<engine::GameObject> m_TSCountDownGroup;      // the countdown
    engine::Ref<engine::UIText> m_TSCountDownText;           // its seconds
    engine::Ref<BattleLogicController> m_BattleLogic;        // the driver

    // Whether the player owns every character the skill's button needs (a
    // skill that needs none is owned): a skill not owned shows no button.
    static bool IsOwned(const SkillInfo& skill);

    void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit);
    void OnUnitHPMPChanged(Unit* targetUnit);
    void OnPlayerSkillUsed(SkillInfo* targetSkill, float realCoolDown);
    void OnUnitTransform(bool transformState);

    void OnEnabled() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Routine SuperTransformCountDown(float seconds);
    void Hook(Unit* unit);
    void Unhook();
    void ShowTransformButton();

    engine::Ref<Unit> m_HookedUnit;   // the unit whose events it follows
    CharInfo* m_CharInfo = nullptr;   // that unit's character, or none
};
