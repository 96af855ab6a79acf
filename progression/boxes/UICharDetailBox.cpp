#include "progression/boxes/UICharDetailBox.h"

#include <string>

#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/UnitAttrib.h"

BD_REGISTER_TYPE(UICharDetailBox)

void UICharDetailBox::Reflect(engine::TypeBuilder<UICharDetailBox>& type) {
    type.Base<engine::Component>()
        .Field("m_Content", &UICharDetailBox::m_Content)
        .Field("m_EmptyCover", &UICharDetailBox::m_EmptyCover)
        .Field("m_UnitFace", &UICharDetailBox::m_UnitFace)
        .Field("m_CharName", &UICharDetailBox::m_CharName)
        .Field("m_CharLevel", &UICharDetailBox::m_CharLevel)
        .Field("m_CharHP", &UICharDetailBox::m_CharHP)
        .Field("m_CharMP", &UICharDetailBox::m_CharMP)
        .Field("m_CharPhyAtk", &UICharDetailBox::m_CharPhyAtk)
        .Field("m_CharPhyDef", &UICharDetailBox::m_CharPhyDef);
}

namespace {
void Put(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}
}  // namespace

void UICharDetailBox::UpdateDetails(const std::shared_ptr<CharAttrib>& attrib) {
    m_TargetCharAttrib = attrib;
    if (engine::GameObject* content = m_Content.Get()) content->SetActive(attrib != nullptr);
    if (engine::GameObject* cover = m_EmptyCover.Get()) cover->SetActive(attrib == nullptr);
    if (!attrib) {
        if (UIFaceIcon* face = m_UnitFace.Get()) face->Reset();
        for (const auto* label : {&m_CharName, &m_CharLevel, &m_CharHP, &m_CharMP, &m_CharPhyAtk, &m_CharPhyDef})
            Put(*label, std::string());
        return;
    }
    UnitAttrib cur;
    attrib->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    const CharInfo* info = attrib->charInfo.Get();
    if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharAttrib(attrib.get());
    Put(m_CharName, info ? info->DisplayName() : std::string());
    Put(m_CharLevel, std::to_string(attrib->level) + "/" + std::to_string(attrib->levelLimit()));
    Put(m_CharHP, std::to_string(cur.hpMax));
    Put(m_CharMP, std::to_string(cur.mpMax));
    Put(m_CharPhyAtk, std::to_string(cur.phyAtk));
    Put(m_CharPhyDef, std::to_string(cur.phyDef));
}
