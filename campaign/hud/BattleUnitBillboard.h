#pragma once
// BattleUnitBillboard — the billboard over an enemy or boss unit: the
// character's name and element, its HP from the unit's stats. A boss shows
// its name and HP bar always. In a world boss stage the boss heals to full
// inside its own HP notice (after this billboard took the notice), so its
// bar stays full and the billboard sees no decrease: the boss's points come
// from the unit's damage report alone. A summon skill may hide the
// billboard found among a unit's children by this registered type name.

#include "campaign/hud/BattleBaseBillboard.h"

class Unit;

class BattleUnitBillboard : public BattleBaseBillboard {
    BD_REFLECT_OBJECT(BattleUnitBillboard)
public:
    engine::Ref<Unit> m_TargetUnit;  // the unit (set in the template)

    bool isTargetAvailable() const override;
    bool isTargetInited() const override;
    int CurHp() const override;
    int MaxHp() const override;
    bool ReportBossChainDamage() const override { return true; }
    void attachTarget() override;
    void detachTarget() override;

    void OnUnitHPMPChanged(Unit* unit);
};
