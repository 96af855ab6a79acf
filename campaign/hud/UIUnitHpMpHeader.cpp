/*
 * Shows one unit's HP, MP and face, redrawing only after something changed. Both header kinds end
 * up in Bind, which moves the event subscription and sets the face; the unit's notices then set
 * m_IsHPMPChanged, and OnFrame turns that flag into bar fills and a tint. m_TargetUnit doubles as
 * the record of which unit holds the subscription, so it must not be overwritten before the old
 * subscription is removed.
 */
#include "campaign/hud/UIUnitHpMpHeader.h"

#include <algorithm>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UIUnitStateBar.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/RawImage.h"
#include "ui/widgets/UIFaceIcon.h"

BD_REGISTER_TYPE(UIUnitHpMpHeaderBase)
BD_REGISTER_TYPE(UIUnitHpMpHeader)
BD_REGISTER_TYPE(UIUnitSubHeader)

void UIUnitHpMpHeaderBase::Reflect(engine::TypeBuilder<UIUnitHpMpHeaderBase>& type) {
    type.Base<engine::Component>()
        .Field("m_HpBar", &UIUnitHpMpHeaderBase::m_HpBar)
        .Field("m_MpBar", &UIUnitHpMpHeaderBase::m_MpBar)
        .Field("m_UnitFace", &UIUnitHpMpHeaderBase::m_UnitFace);
}

void UIUnitHpMpHeader::Reflect(engine::TypeBuilder<UIUnitHpMpHeader>& type) { type.Base<UIUnitHpMpHeaderBase>(); }

void UIUnitSubHeader::Reflect(engine::TypeBuilder<UIUnitSubHeader>& type) {
    type.Base<UIUnitHpMpHeaderBase>().Field("m_SelectedArrow", &UIUnitSubHeader::m_SelectedArrow);
}

namespace {
float Ratio(int value, int max) {
    // The casts avoid integer division: 50 of 200 gives 0.25, and 250 of 200 is cut to 1. A
    // maximum of 0 or less gives an empty bar instead of a division by zero.
    return max > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void UIUnitHpMpHeaderBase::OnUnitHPMPChanged(Unit* targetUnit) {
    m_TargetUnit = targetUnit;
    // Several notices within one frame cost a single redraw.
    m_IsHPMPChanged = true;
}

void UIUnitHpMpHeaderBase::OnFrame() {
    Unit* unit = m_TargetUnit.Get();
    // Without a unit the flag stays set, so the redraw is still due once a unit is bound.
    if (!m_IsHPMPChanged || !unit) return;
    engine::StepProfile::Scope scope(engine::StepProfile::Hud);
    m_IsHPMPChanged = false;
    UnitAttribCPN* stats = unit->stats();
    if (!stats) return;
    const UnitAttrib& attrib = stats->CurAttrib();
    if (UIUnitStateBar* hp = m_HpBar.Get()) hp->SetFillAmount(Ratio(stats->CurHp(), attrib.hpMax));
    if (UIUnitStateBar* mp = m_MpBar.Get()) mp->SetFillAmount(Ratio(stats->CurMp(), attrib.mpMax));
    if (UIFaceIcon* face = m_UnitFace.Get())
        if (engine::RawImage* picture = face->m_FaceIcon.Get())
            picture->SetColor(stats->CurHp() < 1 ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1));
}

void UIUnitHpMpHeaderBase::Bind(Unit* unit) {
    // Makes the next frame draw the new unit's values without waiting for its first HP or MP
    // change.
    m_IsHPMPChanged = true;
    // Has to run before m_TargetUnit changes. A subscription left on the old unit would let its
    // notices reach OnUnitHPMPChanged, which sets the shown unit again.
    if (Unit* shown = m_TargetUnit.Get(); shown && shown->stats())
        shown->stats()->hpMpChangedEvent.Remove({this, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged});
    m_TargetUnit = unit;
    if (!unit) return;
    UnitAttribCPN* stats = unit->stats();
    if (stats) stats->hpMpChangedEvent.Add({this, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged});
    UIFaceIcon* face = m_UnitFace.Get();
    if (!face || !stats) return;
    // Units with character stats supply their own attribute record for the face; others fall back
    // to the general character info.
    if (auto* charStats = dynamic_cast<CharAttribCPN*>(stats))
        face->SetCharAttrib(charStats->charAttrib.get());
    else
        face->SetCharInfo(stats->getCharInfo());
}

void UIUnitHpMpHeaderBase::OnDestroyed() {
    if (Unit* shown = m_TargetUnit.Get(); shown && shown->stats())
        shown->stats()->hpMpChangedEvent.Remove({this, &UIUnitHpMpHeaderBase::OnUnitHPMPChanged});
    m_TargetUnit = nullptr;
}

void UIUnitHpMpHeader::OnStarted() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    if (!driver) return;
    driver->controlUnitChangedEvent.Add({this, &UIUnitHpMpHeader::OnControlUnitChanged});
    // A header that starts after the first switch shows the unit at once.
    OnControlUnitChanged(nullptr, driver->m_ControlUnit.Get());
}

void UIUnitHpMpHeader::OnDestroyed() {
    // The override replaces the base version, so it must call it to drop the unit's HP/MP
    // subscription as well as the driver's.
    UIUnitHpMpHeaderBase::OnDestroyed();
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->controlUnitChangedEvent.Remove({this, &UIUnitHpMpHeader::OnControlUnitChanged});
    m_BattleLogic = nullptr;
}

void UIUnitHpMpHeader::OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
    // When OnStarted passes no controlled unit, both arguments are null and nothing happens. A
    // unit already shown isn't bound again.
    if (oldUnit == nextUnit || nextUnit == m_TargetUnit.Get()) return;
    Bind(nextUnit);
}

void UIUnitSubHeader::AssignTargetUnit(Unit* targetUnit) {
    if (targetUnit == m_TargetUnit.Get()) return;
    Bind(targetUnit);
}
