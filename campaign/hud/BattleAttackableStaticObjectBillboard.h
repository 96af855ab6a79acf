#pragma once
// BattleAttackableStaticObjectBillboard — the billboard over a destructible
// scenery object: its HP from the object; whether it counts as a boss and
// reports its chain damage are set in the template, and its name stays as
// authored.

#include "campaign/hud/BattleBaseBillboard.h"

class AttackableStaticObject;

class BattleAttackableStaticObjectBillboard : public BattleBaseBillboard {
    BD_REFLECT_OBJECT(BattleAttackableStaticObjectBillboard)
public:
    engine::Ref<AttackableStaticObject> m_TargetObject;  // the object (set in the template)
    bool reportIsBoss = false;                           // it counts as a boss
    bool reportBossChainDamage = false;                  // its chains go to the driver

    bool isTargetAvailable() const override { return static_cast<bool>(m_TargetObject); }
    bool isTargetInited() const override { return true; }
    int CurHp() const override;
    int MaxHp() const override;
    bool ReportBossChainDamage() const override { return reportBossChainDamage; }
    void attachTarget() override;
    void detachTarget() override;

    void OnUnitHPMPChanged(AttackableStaticObject* object);
};
