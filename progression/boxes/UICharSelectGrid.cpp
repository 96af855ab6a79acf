/*
 * Fills the party grid from the profile and passes taps back to it. UpdateCharDragBox gives every
 * owned character a box, reusing active child boxes before copying the template, and SortGroup
 * then rearranges the children by battle point. A tap goes through OnCharSelectChanged to the
 * current party group and on to the Inventory, whose selectedPartyChanged event runs the rebuild
 * while the grid is enabled.
 */
#include "progression/boxes/UICharSelectGrid.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Button.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"

BD_REGISTER_TYPE(UICharSelectGrid)

void UICharSelectGrid::Reflect(engine::TypeBuilder<UICharSelectGrid>& type) {
    type.Base<engine::Component>()
        .Field("m_Content", &UICharSelectGrid::m_Content)
        .Field("m_SlotTemplate", &UICharSelectGrid::m_SlotTemplate)
        .Method("UpdateCharDragBox", &UICharSelectGrid::UpdateCharDragBox)
        .Method("SortGroup", &UICharSelectGrid::SortGroup);
}

void UICharSelectGrid::OnEnabled() {
    // Rebuilt on every enable, since party changes are not heard while the grid is disabled.
    UpdateCharDragBox();
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UICharSelectGrid::UpdateCharDragBox));
}

void UICharSelectGrid::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UICharSelectGrid::UpdateCharDragBox));
}

engine::Transform* UICharSelectGrid::Parent() const {
    engine::Transform* content = m_Content.Get();
    return content ? content : transform();
}

namespace {
// The child boxes of a parent in child order, the template excluded.
std::vector<UICharDragBox*> ChildBoxes(engine::Transform* parent, const UICharDragBox* slot, bool activeOnly) {
    std::vector<UICharDragBox*> boxes;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* go = parent->GetChild(i)->gameObject();
        // Only the box's own flag counts, so an inactive parent does not make its boxes look
        // unused.
        if (activeOnly && !go->activeSelf()) continue;
        auto* box = go->GetComponent<UICharDragBox>();
        if (box && box != slot) boxes.push_back(box);
    }
    return boxes;
}
}  // namespace

void UICharSelectGrid::UpdateCharDragBox() {
    UICharDragBox* slot = m_SlotTemplate.Get();
    if (!slot) {
        if (!m_Warned) engine::Log::Error("UICharSelectGrid: " + gameObject()->GetPath() + " has no box template");
        m_Warned = true;
        return;
    }
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    engine::Transform* parent = Parent();
    std::vector<UICharDragBox*> boxes = ChildBoxes(parent, slot, true);
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    m_Boxes.clear();
    size_t j = 0;
    for (const std::shared_ptr<CharAttrib>& rec : inv->charAttribArray) {
        if (!rec) continue;
        UICharDragBox* box = nullptr;
        // j counts shown records, not array positions: with three boxes and five records, the
        // second of them null, three boxes are reused and one copy is made.
        if (j < boxes.size()) {
            box = boxes[j];
        } else {
            box = engine::Instantiate(slot, parent);
            // The template is inactive in the scene and so is its copy; left that way, the next
            // rebuild would pass over it and make another.
            box->gameObject()->SetActive(true);
        }
        ++j;
        // Named after its character, so that a walk can aim at one box.
        box->gameObject()->SetName(slot->gameObject()->GetName() + " " + rec->charUniqueId.value_or(std::string()));
        box->SetByCharAttrib(rec);
        // A reused box may still carry the check of the character it showed before, as sorting
        // changes the child order.
        box->IsSelected(false);
        if (group)
            for (const engine::Text& member : group->GetEnumerator())
                if (member == rec->charUniqueId) box->IsSelected(true);
        if (auto* button = box->gameObject()->GetComponent<engine::Button>()) {
            // A reused box still has the listener of the last rebuild; kept, it would make one tap
            // act twice.
            button->onClick().RemoveAllListeners();
            const engine::Text id = rec->charUniqueId;
            button->onClick().AddListener(engine::Delegate<void()>([this, box, id] { OnCharSelectChanged(box, id); }));
        }
        m_Boxes.emplace_back(box);
    }
    SortGroup();
}

void UICharSelectGrid::SortGroup() {
    std::vector<UICharDragBox*> boxes = ChildBoxes(Parent(), m_SlotTemplate.Get(), false);
    if (boxes.empty()) return;
    auto point = [](const UICharDragBox* box) {
        // A box without a character gets the lowest int32_t and so sinks to the end.
        return box->m_TargetCharAttrib ? box->m_TargetCharAttrib->GetBattlePoint() : std::numeric_limits<int32_t>::min();
    };
    std::stable_sort(boxes.begin(), boxes.end(),
                     [&](const UICharDragBox* a, const UICharDragBox* b) { return point(a) > point(b); });
    // Rising indices leave the boxes already placed where they are: points 300, 500, 300 become
    // 500, then both 300s in their former order.
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->transform()->SetSiblingIndex(static_cast<int>(i));
}

void UICharSelectGrid::OnCharSelectChanged(UICharDragBox* box, const engine::Text& charUniqueId) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    if (!group) return;
    // The removal doubles as the membership test: the id is added only when it was not there to
    // remove. If both fail, nothing is stored.
    if (group->RemoveCharUniqueId(charUniqueId)) {
        if (box) box->IsSelected(false);
    } else if (group->AddCharUniqueId(charUniqueId)) {
        if (box) box->IsSelected(true);
    } else {
        return;
    }
    inv->updatePartyGroup(group);
    inv->selectedPartyIndex(group->m_PartyOrder);
}
