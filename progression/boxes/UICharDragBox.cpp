#include "progression/boxes/UICharDragBox.h"

#include <string>

#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UICharDragBox)

void UICharDragBox::Reflect(engine::TypeBuilder<UICharDragBox>& type) {
    type.Base<engine::Component>()
        .Field("m_UnitFace", &UICharDragBox::m_UnitFace)
        .Field("m_CharName", &UICharDragBox::m_CharName)
        .Field("m_CharLevel", &UICharDragBox::m_CharLevel)
        .Field("m_SelectedMark", &UICharDragBox::m_SelectedMark);
}

void UICharDragBox::SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib) {
    m_TargetCharAttrib = attrib;
    const CharInfo* info = attrib ? attrib->charInfo.Get() : nullptr;
    if (UIFaceIcon* face = m_UnitFace.Get()) {
        if (attrib)
            face->SetCharAttrib(attrib.get());
        else
            face->Reset();
    }
    if (engine::UIText* name = m_CharName.Get()) name->SetText(info ? info->DisplayName() : std::string());
    if (engine::UIText* level = m_CharLevel.Get())
        level->SetText(attrib ? std::to_string(attrib->level) : std::string());
}

void UICharDragBox::IsSelected(bool selected) {
    m_Selected = selected;
    if (engine::GameObject* mark = m_SelectedMark.Get()) mark->SetActive(selected);
}
