#pragma once
// The unit headers of the battle screen. Each header keeps exactly one
// HP/MP subscription, to the unit it shows, and moves it on every rebind; a
// notice only marks it, and the next frame redraws the bars (HP over hpMax,
// MP over mpMax, clamped) and tints the face grey while the unit has no HP.
// A header with no unit draws nothing; a header leaves its unit's event at
// its destruction. The redraw counts in the step profile's Hud section.
//   UIUnitHpMpHeader  the controlled unit's large header, following the
//                     driver's control changes
//   UIUnitSubHeader   a small header for any unit, bound by its panel

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {
class Transform;
}

class BattleLogicController;
class UIFaceIcon;
class UIUnitStateBar;
class Unit;

class UIUnitHpMpHeaderBase : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitHpMpHeaderBase)
public:
    engine::Ref<UIUnitStateBar> m_HpBar;   // HP bar, optional
    engine::Ref<UIUnitStateBar> m_MpBar;   // MP bar, optional
    engine::Ref<UIFaceIcon> m_UnitFace;    // the unit's face, optional
    bool m_IsHPMPChanged = false;          // redraw in the next frame
    engine::Ref<Unit> m_TargetUnit;        // the unit shown

    void OnUnitHPMPChanged(Unit* targetUnit);

    void OnFrame() override;
    void OnDestroyed() override;

protected:
    // Moves the subscription from the unit shown to `unit` (none allowed)
    // and shows its face.
    void Bind(Unit* unit);
};

class UIUnitHpMpHeader : public UIUnitHpMpHeaderBase {
    BD_REFLECT_OBJECT(UIUnitHpMpHeader)
public:
    engine::Ref<BattleLogicController> m_BattleLogic;  // the driver

    void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit);

    void OnStarted() override;
    void OnDestroyed() override;
};

class UIUnitSubHeader : public UIUnitHpMpHeaderBase {
    BD_REFLECT_OBJECT(UIUnitSubHeader)
public:
    engine::Ref<engine::Transform> m_SelectedArrow;  // marks the controlled member, optional

    void AssignTargetUnit(Unit* targetUnit);
};
