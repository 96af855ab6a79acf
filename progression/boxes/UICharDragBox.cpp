/*
 * Fills a small character box from either a definition or an owned character and tracks its
 * selection. SetByCharAttrib builds on m_CharInfo: that call sets face, name and an empty level,
 * then the owned character's face and level replace them. Enabling the box repeats this for an
 * owned character, while a box with only a definition is left as it is.
 */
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
        .Field("m_CheckMark", &UICharDragBox::m_CheckMark)
        .Field("m_IsNewGroup", &UICharDragBox::m_IsNewGroup)
        .Method("RefreshDisplay", &UICharDragBox::RefreshDisplay);
}

void UICharDragBox::m_CharInfo(CharInfo* info) {
    m_MyCharInfo = info;
    m_TargetCharAttrib.reset();
    if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharInfo(info);
    if (engine::UIText* level = m_CharLevel.Get()) level->SetText(std::string());
    if (engine::UIText* name = m_CharName.Get()) name->SetText(info ? info->DisplayName() : std::string());
}

void UICharDragBox::SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib) {
    // Held here: the argument may be this box's own m_TargetCharAttrib,
    // which m_CharInfo clears.
    const std::shared_ptr<CharAttrib> held = attrib;
    if (held) {
        m_CharInfo(held->charInfo.Get());
        if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharAttrib(held.get());
        if (engine::UIText* level = m_CharLevel.Get()) level->SetText(std::to_string(held->level));
        if (engine::GameObject* mark = m_IsNewGroup.Get()) mark->SetActive(held->exp > 0);
    } else {
        m_CharInfo(nullptr);
    }
    // Must stay last, since m_CharInfo above resets this field in both branches.
    m_TargetCharAttrib = held;
}

void UICharDragBox::IsSelected(bool selected) {
    if (engine::GameObject* mark = m_CheckMark.Get()) mark->SetActive(selected);
    m_IsSelectd = selected;
    // Deselecting leaves the marker alone, so it does not come back until the box is filled again.
    if (selected)
        if (engine::GameObject* mark = m_IsNewGroup.Get()) mark->SetActive(false);
}

void UICharDragBox::RefreshDisplay() {
    // Filling again with the same character picks up a level or exp that changed since.
    if (m_TargetCharAttrib) SetByCharAttrib(m_TargetCharAttrib);
}

void UICharDragBox::OnEnabled() { RefreshDisplay(); }
