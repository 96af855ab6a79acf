/*
 * Shows one skill at a given level as name, costs, description and icon, or hides the whole row
 * when there is nothing valid to show.
 */
#include "progression/cards/UIUpgradeCardSkillSlot.h"

#include "combat/data/SkillInfo.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(UIUpgradeCardSkillSlot)

void UIUpgradeCardSkillSlot::Reflect(engine::TypeBuilder<UIUpgradeCardSkillSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_SkillName", &UIUpgradeCardSkillSlot::m_SkillName)
        .Field("m_SkillIcon", &UIUpgradeCardSkillSlot::m_SkillIcon)
        .Field("m_SkillIconInfo", &UIUpgradeCardSkillSlot::m_SkillIconInfo)
        .Field("m_SkillDetail", &UIUpgradeCardSkillSlot::m_SkillDetail);
}

void UIUpgradeCardSkillSlot::SetSkillInfo(SkillInfo* skillInfo, int32_t level) {
    // Levels count from 1: with five entries, level 5 reads index 4 and level 6 hides the row.
    // Level 0 needs its own test, as it would pass the size check and then give index -1.
    if (!skillInfo || level < 1 || skillInfo->levelInfoArray.size() < static_cast<size_t>(level)) {
        gameObject()->SetActive(false);
        return;
    }
    const auto& record = skillInfo->levelInfoArray[static_cast<size_t>(level - 1)];
    if (engine::UIText* name = m_SkillName.Get())
        name->SetText(TextResLang::get(TextResGroupEnum::Skill, skillInfo->skillNameId));
    if (engine::UIText* detail = m_SkillDetail.Get())
        detail->SetText(CompositeFormat::Format("MP: {0}\tCD: {1}s\n{2}", record.mpCost, record.skillCoolDown,
                                                TextResLang::get(TextResGroupEnum::SkillDetail,
                                                                 skillInfo->skillDetailTextId)));
    if (engine::Image* icon = m_SkillIcon.Get())
        if (const SkillIconInfo* table = m_SkillIconInfo.Get())
            if (const auto* entry = table->GetInfoByType(skillInfo->skillAttackType))
                icon->SetSprite(entry->m_IconSprite.Get());
    // An earlier call may have hidden the row, so it is shown again once its content is set.
    gameObject()->SetActive(true);
}
