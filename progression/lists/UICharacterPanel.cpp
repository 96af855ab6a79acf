/*
 * Fills the owned grid with unlocked boxes, from the profile's records when the base panel starts
 * and from records that arrive later, and turns a tap on a box into an event carrying its
 * definition id.
 */
#include "progression/lists/UICharacterPanel.h"

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Button.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

BD_REGISTER_TYPE(UICharacterPanel)

void UICharacterPanel::Reflect(engine::TypeBuilder<UICharacterPanel>& type) {
    type.Base<UICharListPanel>()
        .Field("m_CharOwnedSlotGrid", &UICharacterPanel::m_CharOwnedSlotGrid)
        .Field("selectedChangedEvent", &UICharacterPanel::selectedChangedEvent);
}

void UICharacterPanel::Build() {
    if (Inventory* inv = Inventory::mainInstance())
        for (const std::shared_ptr<CharAttrib>& rec : inv->charAttribArray)
            if (rec) AddBox(rec);
}

void UICharacterPanel::AddBox(const std::shared_ptr<CharAttrib>& attrib) {
    UICharSelectBox* box = MakeBox(false);
    if (!box) return;
    box->SetByCharAttrib(attrib);
    // The listener holds the raw box pointer; it is attached to the button on the box's own
    // object.
    if (auto* button = box->gameObject()->GetComponent<engine::Button>())
        button->onClick().AddListener(engine::Delegate<void()>([this, box] { OnCharSelectChanged(box); }));
}

void UICharacterPanel::OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib) {
    if (!attrib) return;
    // The base panel also calls this for a changed record, so a definition that already has a box
    // must stop here, or each change would add a duplicate.
    for (UICharSelectBox* box : Boxes())
        if (box->m_CharInfo() == attrib->charInfo.Get()) return;
    AddBox(attrib);
}

void UICharacterPanel::OnCharSelectChanged(UICharSelectBox* box) {
    const CharInfo* info = box ? box->m_CharInfo() : nullptr;
    if (info) selectedChangedEvent.Invoke(info->charInfoId);
}
