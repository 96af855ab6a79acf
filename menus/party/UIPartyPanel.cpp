/*
 * Shows and edits the selected party and draws the guest boxes, with Inventory as the shared
 * source of state. Choosing a group sets the inventory's party index, and the panel and the group
 * buttons redraw on selectedPartyChanged. A reorder passes through a shared drag layer: the box
 * where the drag starts puts its character into the layer, and the box it is dropped on reads it
 * there, swaps the two ids and hands the group back to the inventory. Guest boxes redraw on
 * selectedHelperChanged from the record they hold. While the party panel is enabled it also keeps
 * the 3D platform in its party pose.
 */
#include "menus/party/UIPartyPanel.h"

#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "menus/party/UI3DModelController.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/UnitAttrib.h"

BD_REGISTER_TYPE(UIPartyPanel)
BD_REGISTER_TYPE(UIPartySelectBtn)
BD_REGISTER_TYPE(UIPartyOrderDragBox)
BD_REGISTER_TYPE(UIGuestPanel)
BD_REGISTER_TYPE(UIGuestSelectBox)

namespace {

void ShowObject(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}

// Labels not assigned in the scene are passed over, so callers can fill a box without testing each
// one.
void Put(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

}  // namespace

// --- the party screen -------------------------------------------------------------

void UIPartyPanel::Reflect(engine::TypeBuilder<UIPartyPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CameraAnimationControl", &UIPartyPanel::m_CameraAnimationControl)
        .Field("m_DetailBoxArray", &UIPartyPanel::m_DetailBoxArray)
        .Field("m_SelectGrid", &UIPartyPanel::m_SelectGrid)
        .Method("FadeInFinish", &UIPartyPanel::FadeInFinish)
        .Method("FadeOutStart", &UIPartyPanel::FadeOutStart)
        .Method("UpdateDetailBoxes", &UIPartyPanel::UpdateDetailBoxes);
}

void UIPartyPanel::OnStarted() { UpdateDetailBoxes(); }

void UIPartyPanel::OnEnabled() {
    // Puts the platform into the party pose, which also stops the timed idle actions, since those
    // run only in index mode. OnDisabled switches it back.
    if (UI3DModelController* platform = m_CameraAnimationControl.Get()) platform->SetIndexMode(false);
    // Changes made while the panel was disabled did not reach it, so the boxes are filled anew on
    // each enabling.
    UpdateDetailBoxes();
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UIPartyPanel::UpdateDetailBoxes));
}

void UIPartyPanel::OnDisabled() {
    if (UI3DModelController* platform = m_CameraAnimationControl.Get()) platform->SetIndexMode(true);
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UIPartyPanel::UpdateDetailBoxes));
        // Called after the handler is removed, so a party change raised from here would not redraw
        // the boxes of a closing panel.
        inv->CheckEmptyPartyLeader();
    }
}

void UIPartyPanel::FadeInFinish() {
    if (UICharSelectGrid* grid = m_SelectGrid.Get()) grid->gameObject()->SetActive(true);
}

void UIPartyPanel::FadeOutStart() {
    // Counterpart of FadeInFinish, which switches the same grid on.
    if (UICharSelectGrid* grid = m_SelectGrid.Get()) grid->gameObject()->SetActive(false);
}

void UIPartyPanel::UpdateDetailBoxes() {
    Inventory* inv = Inventory::mainInstance();
    // Counts the boxes filled, not the ids read. If member one has no record, the leader takes box
    // 0, member two takes box 1, and box 2 is cleared at the end.
    size_t box = 0;
    if (inv) {
        const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
        for (const engine::Text& id : group->GetEnumerator()) {
            if (box >= m_DetailBoxArray.size()) break;
            const std::shared_ptr<CharAttrib> rec = inv->getCharAttrib(id);
            if (!rec) continue;
            // An unassigned box still uses up its position, so later members do not shift into it.
            if (UICharDetailBox* b = m_DetailBoxArray[box].Get()) b->UpdateDetails(rec);
            if (rec->exp > 0) {
                rec->exp = 0;
                inv->IsDirty(true);
            }
            ++box;
        }
    }
    // Clears the boxes left over. Without an Inventory box is still 0, so all of them are cleared.
    for (; box < m_DetailBoxArray.size(); ++box)
        if (UICharDetailBox* b = m_DetailBoxArray[box].Get()) b->UpdateDetails(nullptr);
}

// --- a party group's button -------------------------------------------------------

void UIPartySelectBtn::Reflect(engine::TypeBuilder<UIPartySelectBtn>& type) {
    type.Base<engine::Component>()
        .Field("m_PartyIndex", &UIPartySelectBtn::m_PartyIndex)
        .Field("m_SelectedLayer", &UIPartySelectBtn::m_SelectedLayer)
        .Field("m_PartyNumber", &UIPartySelectBtn::m_PartyNumber)
        .Field("m_Locked", &UIPartySelectBtn::m_Locked)
        .Method("RefreshDisplay", &UIPartySelectBtn::RefreshDisplay)
        .Method("OnButtonClicked", &UIPartySelectBtn::OnButtonClicked);
}

void UIPartySelectBtn::OnEnabled() {
    // Catches up with a selection made while the button was disabled and therefore not subscribed.
    RefreshDisplay();
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UIPartySelectBtn::RefreshDisplay));
}

void UIPartySelectBtn::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UIPartySelectBtn::RefreshDisplay));
}

void UIPartySelectBtn::RefreshDisplay() {
    // Each refresh switches the lock image off; OnButtonClicked refuses a press for as long as
    // that image is active.
    if (engine::Image* lock = m_Locked.Get()) lock->gameObject()->SetActive(false);
    const Inventory* inv = Inventory::mainInstance();
    // Without an Inventory no button is marked as selected.
    if (engine::Image* layer = m_SelectedLayer.Get())
        layer->gameObject()->SetActive(inv && inv->selectedPartyIndex() == m_PartyIndex);
}

void UIPartySelectBtn::OnButtonClicked() {
    if (engine::Image* lock = m_Locked.Get(); lock && lock->gameObject()->activeSelf()) return;
    Inventory* inv = Inventory::mainInstance();
    // Pressing the group already selected does nothing. The same name reads the index without an
    // argument and sets it with one.
    if (inv && inv->selectedPartyIndex() != m_PartyIndex) inv->selectedPartyIndex(m_PartyIndex);
}

// --- a party place's drag box -----------------------------------------------------

void UIPartyOrderDragBox::Reflect(engine::TypeBuilder<UIPartyOrderDragBox>& type) {
    type.Base<engine::Component>()
        .Field("m_UICanvas", &UIPartyOrderDragBox::m_UICanvas)
        .Field("m_PartyMemberIndex", &UIPartyOrderDragBox::m_PartyMemberIndex)
        .Field("m_DragLayer", &UIPartyOrderDragBox::m_DragLayer);
}

// Turns a place into the id stored there: 0 is the leader, 1 and 2 are the members. Any other
// place, or a missing Inventory, gives an empty id, which the drag methods treat as a place
// without a character.
engine::Text UIPartyOrderDragBox::GetCharUniqueIdByIndex(int32_t place) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return engine::Text();
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    switch (place) {
        case 0: return group->m_LeaderCharUniqueId;
        case 1: return group->m_MemberOneCharUniqueId;
        case 2: return group->m_MemberTwoCharUniqueId;
        default: return engine::Text();
    }
}

// A drag from an empty place also empties the shared drag layer, so that a
// drop ending it finds no character (the layer would otherwise still hold
// the character of the previous drag and swap it).
void UIPartyOrderDragBox::OnBeginDrag(engine::PointerEventData& data) {
    UICharDragBox* layer = m_DragLayer.Get();
    // The layer is shared state between the boxes, so without it neither a drag nor a drop has any
    // effect.
    if (!layer) return;
    const Inventory* inv = Inventory::mainInstance();
    const std::shared_ptr<CharAttrib> rec = inv ? inv->getCharAttrib(GetCharUniqueIdByIndex(m_PartyMemberIndex)) : nullptr;
    if (!rec) {
        layer->SetByCharAttrib(nullptr);
        return;
    }
    layer->SetByCharAttrib(rec);
    // Moved before it is activated, so the layer does not appear for a moment where the previous
    // drag ended.
    FollowPointer(data.position);
    layer->gameObject()->SetActive(true);
}

void UIPartyOrderDragBox::OnDrag(engine::PointerEventData& data) { FollowPointer(data.position); }

void UIPartyOrderDragBox::OnEndDrag(engine::PointerEventData& data) {
    (void)data;
    // Only hides the layer and leaves its character in place, so OnDrop can still read it
    // whichever of the two events comes first.
    if (UICharDragBox* layer = m_DragLayer.Get()) layer->gameObject()->SetActive(false);
}

void UIPartyOrderDragBox::FollowPointer(const engine::Vector2& screen) {
    UICharDragBox* layer = m_DragLayer.Get();
    if (!layer) return;
    engine::Canvas* canvas = m_UICanvas.Get();
    if (!canvas) {
        // Without a canvas the screen position is used directly as the world position.
        layer->transform()->SetPosition(engine::Vector3(screen.x, screen.y, 0));
        return;
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(canvas->transform());
    engine::Vector2 local;
    // Goes from screen to world in two steps: first to a point local to the canvas, as seen by its
    // camera, then through the canvas transform. This takes the canvas's own scale and position
    // into account.
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, canvas->worldCamera(), local);
    const engine::Vector3 world = canvas->transform()->TransformPoint(engine::Vector3(local.x, local.y, 0));
    // The depth is dropped, so the layer stays at z = 0 even when the canvas lies elsewhere.
    layer->transform()->SetPosition(engine::Vector3(world.x, world.y, 0));
}

void UIPartyOrderDragBox::OnDrop(engine::PointerEventData& data) {
    engine::GameObject* dragged = data.pointerDrag.Get();
    // Runs on the box dropped upon, while pointerDrag is the object being dragged. Anything that
    // is not itself a party place is ignored, so a leftover character in the layer is not swapped
    // by an unrelated drag.
    if (!dragged || !dragged->GetComponent<UIPartyOrderDragBox>()) return;
    UICharDragBox* layer = m_DragLayer.Get();
    if (!layer || !layer->m_TargetCharAttrib) return;
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // The source comes from the layer and the target from this box's place. Dragging A from place
    // 0 onto B at place 1 gives source A and target B, and after the swap B leads.
    const engine::Text source = layer->m_TargetCharAttrib->charUniqueId;
    const engine::Text target = GetCharUniqueIdByIndex(m_PartyMemberIndex);
    // Dropped on its own place: nothing to swap, and the inventory is left untouched.
    if (source == target) return;
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    // The target id must belong to the group, and a swap that reports failure ends here too, so
    // only a completed swap goes on to the inventory.
    if (!group->isExistCharUniqueId(target)) return;
    if (!group->SwapCharUniqueId(source, target)) return;
    // The changed group is handed over before its index is selected, so whatever reads the party
    // because of the selection finds the new order.
    inv->updatePartyGroup(group);
    inv->selectedPartyIndex(group->m_PartyOrder);
}

// --- the guest screen -----------------------------------------------------------------

void UIGuestPanel::Reflect(engine::TypeBuilder<UIGuestPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CharSlotGrid", &UIGuestPanel::m_CharSlotGrid)
        .Field("m_SelectBoxTemplate", &UIGuestPanel::m_SelectBoxTemplate)
        .Method("RefreshDisplay", &UIGuestPanel::RefreshDisplay);
}

void UIGuestSelectBox::Reflect(engine::TypeBuilder<UIGuestSelectBox>& type) {
    type.Base<engine::Component>()
        .Field("m_UnitFace", &UIGuestSelectBox::m_UnitFace)
        .Field("m_SelectedMask", &UIGuestSelectBox::m_SelectedMask)
        .Field("m_CharName", &UIGuestSelectBox::m_CharName)
        .Field("m_CharLevel", &UIGuestSelectBox::m_CharLevel)
        .Field("m_CharHP", &UIGuestSelectBox::m_CharHP)
        .Field("m_CharMP", &UIGuestSelectBox::m_CharMP)
        .Field("m_CharPhyAtk", &UIGuestSelectBox::m_CharPhyAtk)
        .Field("m_CharPhyDef", &UIGuestSelectBox::m_CharPhyDef)
        .Field("m_BtnSelect", &UIGuestSelectBox::m_BtnSelect)
        .Field("m_BtnUnlock", &UIGuestSelectBox::m_BtnUnlock)
        .Method("RefreshDisplay", &UIGuestSelectBox::RefreshDisplay)
        .Method("UnlockGuest", &UIGuestSelectBox::UnlockGuest)
        .Method("SelectGuest", &UIGuestSelectBox::SelectGuest);
}

// A method despite its field-like name. It puts the box into the state of a guest not yet owned:
// no record, an empty level and the unlock button shown. A null info hides the whole box, and
// nothing in this method shows it again.
void UIGuestSelectBox::m_CharInfo(CharInfo* info) {
    m_MyCharInfo = engine::Ref<CharInfo>(info);
    // Forgetting the record makes RefreshDisplay do nothing for a box that shows only a
    // definition.
    m_TargetCharAttrib.reset();
    if (info) {
        if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharInfo(info);
        Put(m_CharName, info->DisplayName());
        Put(m_CharLevel, std::string());
    } else {
        gameObject()->SetActive(false);
    }
    ShowObject(m_BtnUnlock.Get(), true);
    ShowObject(m_SelectedMask.Get(), false);
}

void UIGuestSelectBox::SetByCharAttrib(const std::shared_ptr<CharAttrib>& attrib) {
    // Has to come first, because it clears the record and shows the unlock button; both are set
    // the other way further down. With a null attrib this call has already hidden the box.
    m_CharInfo(attrib ? attrib->charInfo.Get() : nullptr);
    if (!attrib) return;
    Put(m_CharLevel, std::to_string(attrib->level));
    if (UIFaceIcon* face = m_UnitFace.Get()) face->SetCharAttrib(attrib.get());
    UnitAttrib cur;
    // The figures shown are calculated into a local copy at this moment, so they change only when
    // the box is drawn again.
    attrib->calcCurAttrib(cur, nullptr, nullptr, nullptr);
    Put(m_CharHP, std::to_string(cur.hpMax));
    Put(m_CharMP, std::to_string(cur.mpMax));
    Put(m_CharPhyAtk, std::to_string(cur.phyAtk));
    Put(m_CharPhyDef, std::to_string(cur.phyDef));
    // Kept for RefreshDisplay, which draws the box again from this record when the selected helper
    // changes.
    m_TargetCharAttrib = attrib;
    ShowObject(m_BtnUnlock.Get(), false);
}

void UIGuestSelectBox::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedHelperChanged.Add(engine::Delegate<void()>(this, &UIGuestSelectBox::RefreshDisplay));
    // Draws once right away, since helper changes made while the box was disabled did not reach
    // it.
    RefreshDisplay();
}

void UIGuestSelectBox::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedHelperChanged.Remove(engine::Delegate<void()>(this, &UIGuestSelectBox::RefreshDisplay));
}

void UIGuestSelectBox::RefreshDisplay() {
    // The copy is needed: SetByCharAttrib takes a reference and resets m_TargetCharAttrib before
    // it reads the record. Passing the member itself would leave the argument null halfway
    // through.
    if (const std::shared_ptr<CharAttrib> held = m_TargetCharAttrib) SetByCharAttrib(held);
}
