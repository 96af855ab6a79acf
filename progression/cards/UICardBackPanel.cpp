/*
 * Shows a character's computed attributes, rarity frame and skills on the card back. A definition
 * is first turned into a fresh character record, so both SetCardDetail overloads end in the same
 * display path.
 */
#include "progression/cards/UICardBackPanel.h"

#include <string>

#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/UnitAttrib.h"

BD_REGISTER_TYPE(UICardBackPanel)

void UICardBackPanel::Reflect(engine::TypeBuilder<UICardBackPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_BackgroundColor", &UICardBackPanel::m_BackgroundColor)
        .Field("m_CharHP", &UICardBackPanel::m_CharHP)
        .Field("m_CharMP", &UICardBackPanel::m_CharMP)
        .Field("m_CharATK", &UICardBackPanel::m_CharATK)
        .Field("m_CharDEF", &UICardBackPanel::m_CharDEF)
        .Field("m_SkillSlot", &UICardBackPanel::m_SkillSlot)
        .Field("m_ScrollRect", &UICardBackPanel::m_ScrollRect);
}

void UICardBackPanel::SetCardDetail(CharInfo* info) {
    if (!info) return;
    // The record lives only for this call; the display reads it through a raw pointer and does not
    // keep it.
    if (const std::shared_ptr<CharAttrib> fresh = CharAttrib::createCharAttrib(info)) SetCardDetail(fresh.get());
}

void UICardBackPanel::SetCardDetail(CharAttrib* attrib) {
    if (!attrib) return;
    UnitAttrib cur;
    attrib->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    for (const auto& [label, value] : {std::pair{&m_CharHP, cur.hpMax}, std::pair{&m_CharMP, cur.mpMax},
                                       std::pair{&m_CharATK, cur.phyAtk}, std::pair{&m_CharDEF, cur.phyDef}})
        if (engine::UIText* t = label->Get()) t->SetText(std::to_string(value));
    if (UICharRareImage* frame = m_BackgroundColor.Get()) frame->SetByRare(attrib->charRare);
    const CharInfo* info = attrib->charInfo.Get();
    // Without a definition the count is 0, so every row is cleared and info is not dereferenced
    // below.
    const size_t skills = info ? info->skillAttacks.size() : 0;
    for (size_t j = 0; j < m_SkillSlot.size(); ++j) {
        UIUpgradeCardSkillSlot* row = m_SkillSlot[j].Get();
        if (!row) continue;
        // With four rows and three skills, rows 0 to 2 are filled and row 3 gets null, which hides
        // it; skills beyond the last row are not shown.
        if (j < skills)
            row->SetSkillInfo(info->skillAttacks[j].Get(), attrib->getSkilllevel(static_cast<int>(j), nullptr));
        else
            row->SetSkillInfo(nullptr, 0);
    }
    if (engine::ScrollRect* scroll = m_ScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}
