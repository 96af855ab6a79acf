/*
 * Feeds the shared billboard with the HP of a destructible object. The base's InitProcess calls
 * attachTarget once, and its OnDestroyed calls detachTarget; in between, the object's HP event is
 * passed to the base handler, which leaves the drawing to the next frame.
 */
#include "campaign/hud/BattleAttackableStaticObjectBillboard.h"

#include "combat/stage/AttackableStaticObject.h"
#include "engine/ui/UIText.h"

BD_REGISTER_TYPE(BattleAttackableStaticObjectBillboard)

void BattleAttackableStaticObjectBillboard::Reflect(engine::TypeBuilder<BattleAttackableStaticObjectBillboard>& type) {
    type.Base<BattleBaseBillboard>()
        .Field("m_TargetObject", &BattleAttackableStaticObjectBillboard::m_TargetObject)
        .Field("reportIsBoss", &BattleAttackableStaticObjectBillboard::reportIsBoss)
        .Field("reportBossChainDamage", &BattleAttackableStaticObjectBillboard::reportBossChainDamage);
}

// A missing object reads as 0, as in MaxHp, and the base then draws an empty bar.
int BattleAttackableStaticObjectBillboard::CurHp() const {
    AttackableStaticObject* o = m_TargetObject.Get();
    return o ? o->curHp : 0;
}

int BattleAttackableStaticObjectBillboard::MaxHp() const {
    AttackableStaticObject* o = m_TargetObject.Get();
    return o ? o->maxHp : 0;
}

void BattleAttackableStaticObjectBillboard::attachTarget() {
    AttackableStaticObject* o = m_TargetObject.Get();
    if (!o) return;
    o->hpMpChangedEvent.Add({this, &BattleAttackableStaticObjectBillboard::OnUnitHPMPChanged});
    // Copied at binding, before InitProcess asks isShowAnyUI, which depends on it. Changing
    // reportIsBoss afterwards has no effect.
    m_IsBoss = reportIsBoss;
    ShowPart(m_UnitName.Get(), m_IsBoss);
}

void BattleAttackableStaticObjectBillboard::detachTarget() {
    if (AttackableStaticObject* o = m_TargetObject.Get())
        o->hpMpChangedEvent.Remove({this, &BattleAttackableStaticObjectBillboard::OnUnitHPMPChanged});
}

// The argument is not needed, since the base reads the HP through CurHp.
void BattleAttackableStaticObjectBillboard::OnUnitHPMPChanged(AttackableStaticObject*) {
    BattleBaseBillboard::OnUnitHPMPChanged();
}
