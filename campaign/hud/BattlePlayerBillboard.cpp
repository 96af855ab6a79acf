/*
 * Drives a gauge that shows how much of a super transform is left. OnStarted subscribes to the
 * unit's skill event and notes which skill counts; a matching use then starts UpdateSTGauge, which
 * shows, fills, drains and hides the gauge over the following frames. OnDestroyed undoes the
 * subscription through the stats object kept in m_Subscribed.
 */
#include "campaign/hud/BattlePlayerBillboard.h"

#include "campaign/hud/BattleBaseBillboard.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/ui/Image.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(BattlePlayerBillboard)

void BattlePlayerBillboard::Reflect(engine::TypeBuilder<BattlePlayerBillboard>& type) {
    type.Base<engine::Component>()
        .Field("m_TargetUnit", &BattlePlayerBillboard::m_TargetUnit)
        .Field("m_UnitSTBase", &BattlePlayerBillboard::m_UnitSTBase)
        .Field("m_UnitSTBar", &BattlePlayerBillboard::m_UnitSTBar);
}

void BattlePlayerBillboard::ShowGauge(bool on) {
    if (engine::GameObject* base = m_UnitSTBase.Get()) base->SetActive(on);
}

void BattlePlayerBillboard::OnStarted() {
    Unit* unit = m_TargetUnit.Get();
    // A missing unit, or stats of another type, gives null here; nothing is subscribed and no
    // skill use can start the gauge.
    if (auto* stats = unit ? dynamic_cast<CharAttribCPN*>(unit->stats()) : nullptr) {
        stats->skillUsedEvent.Add({this, &BattlePlayerBillboard::OnPlayerSkillUsed});
        // Kept so that OnDestroyed unsubscribes from this same object even if m_TargetUnit has
        // changed by then.
        m_Subscribed = stats;
        CharInfo* info = stats->getCharInfo();
        if (stats->charAttrib && stats->charAttrib->superTransformLevel > 0 && info)
            m_SuperTransformSkill = info->alternateTransformSkill.Get();
    }
    ShowGauge(false);
}

void BattlePlayerBillboard::OnEnabled() { ShowGauge(false); }

void BattlePlayerBillboard::OnDestroyed() {
    if (CharAttribCPN* stats = m_Subscribed.Get())
        stats->skillUsedEvent.Remove({this, &BattlePlayerBillboard::OnPlayerSkillUsed});
    m_Subscribed = nullptr;
}

void BattlePlayerBillboard::OnPlayerSkillUsed(SkillInfo* targetSkill, float) {
    // Without the null test, a null skill would match an m_SuperTransformSkill left unset, as it
    // is when superTransformLevel is 0.
    if (targetSkill && targetSkill == m_SuperTransformSkill.Get()) StartRoutine(UpdateSTGauge(kGaugeSeconds));
}

engine::Routine BattlePlayerBillboard::UpdateSTGauge(float countdown) {
    const float total = countdown;
    ShowGauge(true);
    // The wait that follows also ends when the unit is gone, so the gauge still runs down and
    // hides.
    if (engine::Image* bar = m_UnitSTBar.Get()) bar->SetFillAmount(1);
    while (m_TargetUnit && !m_TargetUnit.Get()->IsSuperTransformProgress()) co_yield nullptr;
    while (countdown > 0) {
        // With a total of 5 and 2 seconds left, the fill is 0.4.
        if (engine::Image* bar = m_UnitSTBar.Get()) bar->SetFillAmount(countdown / total);
        countdown -= engine::Time::deltaTime();
        co_yield nullptr;
    }
    ShowGauge(false);
}

void BattlePlayerBillboard::OnLateFrame() {
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    BattleBaseBillboard::FaceMainCamera(*transform());
}
