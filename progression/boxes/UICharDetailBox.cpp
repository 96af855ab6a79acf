/*
 * Shows one character's computed attributes and lets the player drop that character from the
 * current party. UpdateDetails fills or clears the widgets and stores the character's unique id,
 * and RemovePartyMember later works from that stored id alone. The box does not redraw itself
 * after a removal.
 */
#include "progression/boxes/UICharDetailBox.h"

#include <string>

#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/UnitAttrib.h"

BD_REGISTER_TYPE(UICharDetailBox)

void UICharDetailBox::Reflect(engine::TypeBuilder<UICharDetailBox>& type) {
    type.Base<engine::Component>()
        .Field("m_ElementType", &UICharDetailBox::m_ElementType)
        .Field("m_TextLevel", &UICharDetailBox::m_TextLevel)
        .Field("m_TextMaxHP", &UICharDetailBox::m_TextMaxHP)
        .Field("m_TextMaxMP", &UICharDetailBox::m_TextMaxMP)
        .Field("m_TextAtk", &UICharDetailBox::m_TextAtk)
        .Field("m_TextDef", &UICharDetailBox::m_TextDef)
        .Field("m_BtnRemoveMember", &UICharDetailBox::m_BtnRemoveMember)
        .Field("m_SummonTransform", &UICharDetailBox::m_SummonTransform)
        .Field("m_Content", &UICharDetailBox::m_Content)
        .Field("m_UnitFace", &UICharDetailBox::m_UnitFace)
        .Field("m_CharName", &UICharDetailBox::m_CharName)
        .Method("RemovePartyMember", &UICharDetailBox::RemovePartyMember);
}

namespace {
void Put(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}
void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}
}  // namespace

void UICharDetailBox::UpdateDetails(const std::shared_ptr<CharAttrib>& attrib) {
    m_TargetCharAttrib = attrib;
    const bool shown = attrib != nullptr;
    Show(m_Content, shown);
    Show(m_BtnRemoveMember, shown);
    Show(m_SummonTransform, !shown);
    if (!attrib) {
        if (UICharElementType* e = m_ElementType.Get()) e->gameObject()->SetActive(false);
        if (UIFaceIcon* face = m_UnitFace.Get()) face->Reset();
        for (const auto* label : {&m_CharName, &m_TextLevel, &m_TextMaxHP, &m_TextMaxMP, &m_TextAtk, &m_TextDef})
            Put(*label, std::string());
        // Clearing the id along with the labels keeps a later RemovePartyMember from naming the
        // member shown before.
        m_CharUniqueId = std::string();
        return;
    }
    UnitAttrib cur;
    // Fills cur, which the four attribute labels below read, so it must run before them.
    attrib->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    const CharInfo* info = attrib->charInfo.Get();
    if (UICharElementType* e = m_ElementType.Get()) {
        // Without a definition the element falls back to NONE and the name to empty text, while
        // level and attributes are still shown.
        e->SetByElementType(info ? info->defaultDamageElementType : DamageElementType::NONE);
        e->gameObject()->SetActive(true);
    }
    if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharAttrib(attrib.get());
    Put(m_CharName, info ? info->DisplayName() : std::string());
    // The numbers are not padded: level 5 with limit 40 reads "5/40".
    Put(m_TextLevel, std::to_string(attrib->level) + "/" + std::to_string(attrib->levelLimit()));
    Put(m_TextMaxHP, std::to_string(cur.hpMax));
    Put(m_TextMaxMP, std::to_string(cur.mpMax));
    Put(m_TextAtk, std::to_string(cur.phyAtk));
    Put(m_TextDef, std::to_string(cur.phyDef));
    m_CharUniqueId = attrib->charUniqueId;
}

void UICharDetailBox::RemovePartyMember() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    // A false result means the id was not taken out, so the group is neither stored nor selected
    // again.
    if (!group || !group->RemoveCharUniqueId(m_CharUniqueId)) return;
    // The group is stored after the member has left it, and then its own m_PartyOrder selects it,
    // so the selection follows the stored state.
    inv->updatePartyGroup(group);
    inv->selectedPartyIndex(group->m_PartyOrder);
}
