/*
 * Connects the shared billboard behaviour of BattleBaseBillboard to one Unit. The overrides answer
 * whether the unit exists and is ready, and read its HP through the unit's stats. attachTarget
 * subscribes to HP changes and sets up name, bar, icon and height from the character's info;
 * detachTarget removes the subscription. The boss flag set on attaching also decides how later HP
 * changes are handled.
 */
#include "campaign/hud/BattleUnitBillboard.h"

#include "campaign/driver/BattleLogicController.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "progression/widgets/UICharElementType.h"

BD_REGISTER_TYPE(BattleUnitBillboard)

void BattleUnitBillboard::Reflect(engine::TypeBuilder<BattleUnitBillboard>& type) {
    type.Base<BattleBaseBillboard>().Field("m_TargetUnit", &BattleUnitBillboard::m_TargetUnit);
}

namespace {

UnitAttribCPN* StatsOf(const engine::Ref<Unit>& unit) {
    Unit* u = unit.Get();
    return u ? u->stats() : nullptr;
}

}  // namespace

bool BattleUnitBillboard::isTargetAvailable() const { return static_cast<bool>(m_TargetUnit); }

bool BattleUnitBillboard::isTargetInited() const {
    Unit* u = m_TargetUnit.Get();
    // The unit counts as ready once its model is prepared, not as soon as it exists.
    return u && u->PrepareModelDone();
}

int BattleUnitBillboard::CurHp() const {
    UnitAttribCPN* stats = StatsOf(m_TargetUnit);
    return stats ? stats->CurHp() : 0;
}

int BattleUnitBillboard::MaxHp() const {
    UnitAttribCPN* stats = StatsOf(m_TargetUnit);
    return stats ? stats->CurAttrib().hpMax : 0;
}

void BattleUnitBillboard::attachTarget() {
    UnitAttribCPN* stats = StatsOf(m_TargetUnit);
    if (!stats) return;
    stats->hpMpChangedEvent.Add({this, &BattleUnitBillboard::OnUnitHPMPChanged});
    // Info may be null: the unit is then treated as no boss, the name text stays unchanged, the
    // element is NONE and the body height counts as 0.
    CharInfo* info = stats->getCharInfo();
    m_IsBoss = info && info->isBossType();
    if (engine::UIText* name = m_UnitName.Get()) {
        if (info) name->SetText(info->DisplayName());
        name->gameObject()->SetActive(m_IsBoss);
    }
    ShowPart(m_UnitHPBarRoot.Get(), m_IsBoss);
    m_HPBarAppearAlways = m_IsBoss;
    if (UICharElementType* icon = m_UnitElementTypeIcon.Get())
        icon->SetByElementType(info ? info->defaultDamageElementType : DamageElementType::NONE);
    // Sits 2 units above the body height: a height of 2 gives y = 4, and missing info gives y = 2.
    transform()->SetLocalPosition(engine::Vector3(0, (info ? info->bodyHeight : 0) + 2, 0));
}

void BattleUnitBillboard::detachTarget() {
    // The stats are looked up again through m_TargetUnit, so it must still refer to the unit that
    // was attached, or the handler stays on the old stats.
    if (UnitAttribCPN* stats = StatsOf(m_TargetUnit))
        stats->hpMpChangedEvent.Remove({this, &BattleUnitBillboard::OnUnitHPMPChanged});
}

void BattleUnitBillboard::OnUnitHPMPChanged(Unit*) {
    // The base runs first so that it handles the change before the heal below alters the HP.
    BattleBaseBillboard::OnUnitHPMPChanged();
    if (m_IsBoss && BattleBaseBillboard::BattleStageType() == StageType::WorldBossChallenge)
        if (UnitAttribCPN* stats = StatsOf(m_TargetUnit)) stats->HealFullHp();
}
