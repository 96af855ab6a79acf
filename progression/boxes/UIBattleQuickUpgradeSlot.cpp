#include "progression/boxes/UIBattleQuickUpgradeSlot.h"

#include <string>

#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UIBattleQuickUpgradeSlot)

void UIBattleQuickUpgradeSlot::Reflect(engine::TypeBuilder<UIBattleQuickUpgradeSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_Content", &UIBattleQuickUpgradeSlot::m_Content)
        .Field("m_FaceIcon", &UIBattleQuickUpgradeSlot::m_FaceIcon)
        .Field("m_LevelText", &UIBattleQuickUpgradeSlot::m_LevelText)
        .Field("m_LevelUpCost", &UIBattleQuickUpgradeSlot::m_LevelUpCost)
        .Field("m_QualityUpCost", &UIBattleQuickUpgradeSlot::m_QualityUpCost);
}

namespace {
void Put(engine::UIText* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

void UIBattleQuickUpgradeSlot::SetCharAttrib(std::shared_ptr<CharAttrib> charAttrib) {
    m_CharAttrib = std::move(charAttrib);
    CharAttrib* c = m_CharAttrib.get();
    if (engine::GameObject* content = m_Content.Get()) content->SetActive(c != nullptr);
    if (UIFaceIcon* face = m_FaceIcon.Get()) {
        if (c) {
            face->SetCharAttrib(c);
        } else {
            face->Reset();
        }
    }
    Put(m_LevelText.Get(), c ? std::to_string(c->level) : std::string());
    Put(m_LevelUpCost.Get(), c ? std::to_string(CharAttrib::GetLevelUpCashCost(c->level)) : std::string());
    Put(m_QualityUpCost.Get(), c ? std::to_string(CharAttrib::GetQualityUpCrystalCost(c->charQuality)) : std::string());
}
