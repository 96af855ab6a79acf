/*
 * Drives a stack of HP bars from the driver's boss spawn event and the boss's own HP event.
 * Creation joins the spawn event and hides the object; each accepted spawn records the maximum HP,
 * joins that boss's HP event and starts the routine that opens the bars one by one. HP changes are
 * ignored until that routine has first set m_Init, after which SetBossHp alone turns HP into bar
 * widths. Destruction leaves both kinds of event.
 */
#include "campaign/hud/UIBattleBossMultipleHp.h"

#include <algorithm>
#include <cmath>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/spawn/UnitSpawned.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"

BD_REGISTER_TYPE(UIBattleBossMultipleHp)

void UIBattleBossMultipleHp::Reflect(engine::TypeBuilder<UIBattleBossMultipleHp>& type) {
    type.Base<engine::Component>()
        .Field("m_BossNameText", &UIBattleBossMultipleHp::m_BossNameText)
        .Field("m_HpBarLayer", &UIBattleBossMultipleHp::m_HpBarLayer)
        .Field("m_BossHpSprite", &UIBattleBossMultipleHp::m_BossHpSprite)
        .Field("m_BossHpArray", &UIBattleBossMultipleHp::m_BossHpArray);
}

void UIBattleBossMultipleHp::OnCreated() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    if (driver) driver->bossSpawnEvent.Add({this, &UIBattleBossMultipleHp::InitBossHp});
    gameObject()->SetActive(false);
}

void UIBattleBossMultipleHp::OnDestroyed() {
    // Each boss followed is kept in m_Bosses so that its HP event can be left here; a reference
    // that no longer yields a unit with stats is passed over.
    for (const engine::Ref<Unit>& ref : m_Bosses)
        if (Unit* boss = ref.Get(); boss && boss->stats())
            boss->stats()->hpMpChangedEvent.Remove({this, &UIBattleBossMultipleHp::SetBossHp});
    m_Bosses.clear();
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->bossSpawnEvent.Remove({this, &UIBattleBossMultipleHp::InitBossHp});
    m_BattleLogic = nullptr;
}

void UIBattleBossMultipleHp::InitBossHp(UnitSpawned* unitSpawned) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !StageInfo::IsConstellationStage(inv->battleStageInfo.Get())) return;
    Unit* boss = unitSpawned ? unitSpawned->gameObject()->GetComponent<Unit>() : nullptr;
    UnitAttribCPN* stats = boss ? boss->stats() : nullptr;
    if (!stats) return;
    const int maxHp = stats->CurAttrib().hpMax;
    // A boss without HP has nothing to share out between bars.
    if (maxHp <= 0) return;
    // Every check comes before this point, so a refused spawn joins no event and starts no
    // routine.
    gameObject()->SetActive(true);
    m_MaxHp = maxHp;
    stats->hpMpChangedEvent.Add({this, &UIBattleBossMultipleHp::SetBossHp});
    m_Bosses.emplace_back(boss);
    if (engine::UIText* name = m_BossNameText.Get())
        if (CharInfo* info = stats->getCharInfo()) name->SetText(info->DisplayName());
    // The share is half the maximum whatever the number of bars, and a float because the maximum
    // may be odd: 1001 HP gives 500.5 per bar.
    m_HpPerbar = static_cast<float>(m_MaxHp) * 0.5f;
    StartRoutine(OpenBars());
}

engine::Routine UIBattleBossMultipleHp::OpenBars() {
    for (size_t i = 0; i < m_BossHpArray.size(); ++i) {
        engine::Image* bar = m_BossHpArray[i].Get();
        if (!bar) continue;
        bar->SetSprite(GetBossHpSprite(static_cast<int>(i)));
        bar->gameObject()->SetActive(true);
        for (;;) {
            {
                // The scope sits in its own block so that it closes before the co_yield; otherwise
                // it would stay open while the routine is suspended.
                engine::StepProfile::Scope scope(engine::StepProfile::Hud);
                engine::Transform* t = bar->transform();
                engine::Vector3 scale = t->localScale();
                // A bar already at full width is passed without waiting a frame. Below, min stops
                // the last step at exactly 1, so a long frame cannot overstretch the bar.
                if (scale.x >= 1) break;
                scale.x = std::min(1.0f, scale.x + engine::Time::deltaTime());
                t->SetLocalScale(scale);
                if (scale.x >= 1) break;
            }
            co_yield nullptr;
        }
    }
    m_Init = true;
}

engine::Sprite* UIBattleBossMultipleHp::GetBossHpSprite(int index) const {
    if (m_BossHpSprite.empty()) return nullptr;
    const int last = static_cast<int>(m_BossHpSprite.size()) - 1;
    // A bar past the last picture reuses it: with two pictures, index 3 gives picture 1.
    return m_BossHpSprite[static_cast<size_t>(std::clamp(index, 0, last))].Get();
}

void UIBattleBossMultipleHp::SetBossHp(Unit* targetUnit) {
    // The last test keeps the divisions below from a zero share, which is the value before any
    // boss has been accepted.
    if (!m_Init || !targetUnit || !targetUnit->stats() || m_BossHpArray.empty() || !(m_HpPerbar > 0)) return;
    engine::StepProfile::Scope scope(engine::StepProfile::Hud);
    const float hp = static_cast<float>(targetUnit->stats()->CurHp());
    // With 1000 maximum HP and two bars, 700 HP gives n = 2 and c = 1, so bar 1 shows (700 - 500)
    // / 500 = 0.4. Exactly 500 HP gives c = 0 and a full bar 0. At 0 HP the clamp lifts -1 to 0
    // and bar 0 shrinks to nothing.
    const int n = static_cast<int>(std::ceil(hp / m_HpPerbar));
    const int c = std::clamp(n - 1, 0, static_cast<int>(m_BossHpArray.size()) - 1);
    for (size_t i = static_cast<size_t>(c); i < m_BossHpArray.size(); ++i) {
        engine::Image* bar = m_BossHpArray[i].Get();
        if (!bar) continue;
        if (i > static_cast<size_t>(c)) {
            bar->gameObject()->SetActive(false);
            continue;
        }
        engine::Transform* t = bar->transform();
        engine::Vector3 scale = t->localScale();
        scale.x = std::min(1.0f, (hp - m_HpPerbar * static_cast<float>(c)) / m_HpPerbar);
        t->SetLocalScale(scale);
    }
}
