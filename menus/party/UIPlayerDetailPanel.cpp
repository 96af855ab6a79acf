/*
 * Draws the player detail screen from the main profile. UpdatePlayerDetail is the one redraw: it
 * writes the face, texts and bar, then runs the three list loaders, which get their boxes from
 * Boxes and bind records to them by position. OnStarted makes the first draw and sets bInited,
 * which lets later enablings redraw. While enabled, the panel also redraws on the event of the
 * profile held in m_Subscribed.
 */
#include "menus/party/UIPlayerDetailPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/DateTime.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/ResourceData.h"
#include "progression/boxes/UICharDragBox.h"
#include "ui/widgets/UIFaceIcon.h"
#include "ui/widgets/UIInvItemSlot.h"

BD_REGISTER_TYPE(UIPlayerDetailPanel)

void UIPlayerDetailPanel::Reflect(engine::TypeBuilder<UIPlayerDetailPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_UnitFace", &UIPlayerDetailPanel::m_UnitFace)
        .Field("m_PlayerNameText", &UIPlayerDetailPanel::m_PlayerNameText)
        .Field("m_VIPDayLeft", &UIPlayerDetailPanel::m_VIPDayLeft)
        .Field("m_TotalBattlePoint", &UIPlayerDetailPanel::m_TotalBattlePoint)
        .Field("m_ExpBarImage", &UIPlayerDetailPanel::m_ExpBarImage)
        .Field("m_ExpText", &UIPlayerDetailPanel::m_ExpText)
        .Field("m_FaceTemplate", &UIPlayerDetailPanel::m_FaceTemplate)
        .Field("m_ItemTemplate", &UIPlayerDetailPanel::m_ItemTemplate)
        .Field("m_OwnedCharParent", &UIPlayerDetailPanel::m_OwnedCharParent)
        .Field("m_OwnedHelperParent", &UIPlayerDetailPanel::m_OwnedHelperParent)
        .Field("m_OwnedItemParent", &UIPlayerDetailPanel::m_OwnedItemParent)
        .Method("UpdatePlayerDetail", &UIPlayerDetailPanel::UpdatePlayerDetail)
        .Method("Show", &UIPlayerDetailPanel::Show)
        .Method("Hide", &UIPlayerDetailPanel::Hide);
}

namespace {

// An unset label is skipped, so callers need no check of their own.
void SetText(const engine::Ref<engine::UIText>& label, std::string text) {
    if (engine::UIText* l = label.Get()) l->SetText(std::move(text));
}

// The active components T below `parent`, in child order, topped up with
// copies of `templ` to `count`.
template <class T>
std::vector<T*> Boxes(engine::GameObject* parent, T* templ, size_t count) {
    std::vector<T*> boxes;
    if (!parent) return boxes;
    engine::Transform* p = parent->transform();
    for (size_t i = 0; i < p->childCount(); ++i) {
        engine::GameObject* child = p->GetChild(i)->gameObject();
        // Inactive children do not count as entries, so a template kept switched off below the
        // same parent is not filled with a record.
        if (!child->activeSelf()) continue;
        if (T* box = child->GetComponent<T>()) boxes.push_back(box);
    }
    // With 2 active boxes and a count of 5, three copies are added; with 5 boxes and a count of 2,
    // all 5 are returned. Without a template the result can be shorter than the count, so callers
    // must check both lengths.
    while (boxes.size() < count && templ) {
        // Under a parent the copy keeps the template's local values, not its world position.
        T* box = engine::Instantiate(templ, p);
        // A failed copy would never raise the size, and the loop would not end.
        if (!box) break;
        // A copy of an inactive template starts inactive. It must be switched on to be seen, and
        // also so that the next redraw finds and reuses it instead of adding another.
        box->gameObject()->SetActive(true);
        boxes.push_back(box);
    }
    return boxes;
}

}  // namespace

void UIPlayerDetailPanel::OnStarted() {
    UpdatePlayerDetail();
    bInited = true;
}

void UIPlayerDetailPanel::OnEnabled() {
    if (bInited) UpdatePlayerDetail();
    Subscribe(true);
}

void UIPlayerDetailPanel::OnDisabled() { Subscribe(false); }

void UIPlayerDetailPanel::Subscribe(bool on) {
    // Built anew on each call, so Remove relies on two delegates with the same object and method
    // comparing equal.
    const engine::Delegate<void()> redraw(this, &UIPlayerDetailPanel::UpdatePlayerDetail);
    // The old handler is removed even when subscribing, which keeps it from being added twice. It
    // is taken from the remembered profile, since the main instance may have changed in the
    // meantime.
    if (Inventory* was = m_Subscribed.Get()) was->dirtyUpdateEvent.Remove(redraw);
    m_Subscribed = {};
    if (!on) return;
    if (Inventory* profile = Inventory::mainInstance()) {
        profile->dirtyUpdateEvent.Add(redraw);
        m_Subscribed = profile;
    }
}

void UIPlayerDetailPanel::UpdatePlayerDetail() {
    Inventory* profile = Inventory::mainInstance();
    if (UIFaceIcon* face = m_UnitFace.Get()) {
        // Reset comes before any lookup, so a missing profile, party or leader does not leave the
        // previous face showing.
        face->Reset();
        if (profile) {
            if (const std::shared_ptr<PartyGroup> party = profile->getCurrentPartyGroup())
                if (const std::shared_ptr<CharAttrib> leader = profile->getCharAttrib(party->m_LeaderCharUniqueId))
                    face->SetCharAttrib(leader.get());
        }
    }
    if (!profile) return;
    SetText(m_PlayerNameText, profile->playerName.value_or(""));
    const int32_t required = CharAttrib::GetLevelUpRequireExp(profile->kingLevel);
    SetText(m_ExpText, CompositeFormat::Format("{0}/{1}", profile->exp, required));
    // The cast to float comes before the division, which would otherwise drop the fraction: 30 of
    // 120 gives 0.25. 150 of 120 is clamped to 1, and a requirement of 0 or less gives an empty
    // bar instead of a division by zero.
    if (engine::Image* bar = m_ExpBarImage.Get())
        bar->SetFillAmount(required > 0 ? std::clamp(static_cast<float>(profile->exp) / required, 0.0f, 1.0f) : 0.0f);
    // Counted from the start of today rather than the present moment, so the number does not drop
    // partway through a day.
    if (profile->vipLevel() > 0)
        SetText(m_VIPDayLeft, std::to_string((profile->vipLevelAvailableTime - engine::DateTime::Today()).Days()));
    else
        SetText(m_VIPDayLeft, "0");
    ReloadCharSlot();
    ReloadHelperSlot();
    ReloadItemSlot();
}

void UIPlayerDetailPanel::ReloadCharSlot() {
    Inventory* profile = Inventory::mainInstance();
    if (!profile) return;
    const auto& owned = profile->charAttribArray;
    std::vector<UICharDragBox*> boxes = Boxes(m_OwnedCharParent.Get(), m_FaceTemplate.Get(), owned.size());
    int64_t total = 0;
    for (size_t i = 0; i < owned.size(); ++i) {
        if (owned[i]) total += owned[i]->GetBattlePoint();
        // Skips only the drawing, not the sum: with 5 characters and 3 boxes, three are drawn and
        // all five still count towards the total.
        if (i >= boxes.size()) continue;
        boxes[i]->SetByCharAttrib(owned[i]);
        boxes[i]->IsSelected(false);
    }
    SetText(m_TotalBattlePoint, std::to_string(total));
}

void UIPlayerDetailPanel::ReloadHelperSlot() {
    Inventory* profile = Inventory::mainInstance();
    if (!profile) return;
    if (profile->vipLevel() <= 0) {
        // A null template with a count of 0 makes Boxes only collect what exists. The type is
        // spelled out because it cannot be deduced from nullptr.
        for (UICharDragBox* box : Boxes<UICharDragBox>(m_OwnedHelperParent.Get(), nullptr, 0))
            engine::Object::Destroy(box->gameObject());
        return;
    }
    const auto& guests = profile->battleGuestCharArray;
    std::vector<UICharDragBox*> boxes = Boxes(m_OwnedHelperParent.Get(), m_FaceTemplate.Get(), guests.size());
    // Bounded by both lists, as there may be leftover boxes from a longer list or too few when no
    // template is set.
    for (size_t i = 0; i < guests.size() && i < boxes.size(); ++i) {
        boxes[i]->SetByCharAttrib(guests[i]);
        boxes[i]->IsSelected(false);
    }
}

void UIPlayerDetailPanel::ReloadItemSlot() {
    Inventory* profile = Inventory::mainInstance();
    if (!profile) return;
    std::vector<std::shared_ptr<InvItemData>> shards;
    for (const auto& item : profile->invItemDataArray) {
        // Items without a resolved definition are dropped here, which is why the slot loop below
        // can use itemInfo without a check.
        const InvItemInfo* info = item ? item->itemInfo.Get() : nullptr;
        if (info && info->itemClass == InvItemClass::CHAR_SHARD) shards.push_back(item);
    }
    std::vector<UIInvItemSlot*> slots = Boxes(m_OwnedItemParent.Get(), m_ItemTemplate.Get(), shards.size());
    for (size_t i = 0; i < shards.size() && i < slots.size(); ++i) {
        // Each slot gets a record of its own, so filling the next one does not alter what an
        // earlier slot was given.
        auto resource = std::make_shared<ResourceData>();
        resource->ResourceType = "item";
        resource->ItemOrCharInfoId = shards[i]->itemInfo->itemId;
        resource->Qty = shards[i]->qty;
        slots[i]->SetItemInfo(resource, true);
    }
}
