#include "progression/boxes/UICharSelectGrid.h"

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
        .Method("Refresh", &UICharSelectGrid::Refresh);
}

void UICharSelectGrid::OnEnabled() {
    Refresh();
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UICharSelectGrid::RefreshSelection));
}

void UICharSelectGrid::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UICharSelectGrid::RefreshSelection));
}

void UICharSelectGrid::ClearBoxes() {
    for (const engine::Ref<UICharDragBox>& box : m_Boxes)
        if (UICharDragBox* b = box.Get()) engine::Object::Destroy(b->gameObject());
    m_Boxes.clear();
}

void UICharSelectGrid::Refresh() {
    ClearBoxes();
    UICharDragBox* slot = m_SlotTemplate.Get();
    engine::Transform* content = m_Content.Get();
    if (!slot || !content) {
        if (!m_Warned) engine::Log::Error("UICharSelectGrid: " + gameObject()->GetPath() + " has no template or content");
        m_Warned = true;
        return;
    }
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    for (const std::shared_ptr<CharAttrib>& rec : inv->charAttribArray) {
        if (!rec) continue;
        UICharDragBox* box = engine::Instantiate(slot, content);
        box->gameObject()->SetActive(true);
        box->SetByCharAttrib(rec);
        const engine::Text id = rec->charUniqueId;
        if (auto* button = box->gameObject()->GetComponent<engine::Button>())
            button->onClick().AddListener(engine::Delegate<void()>([this, id] { ToggleChar(id); }));
        m_Boxes.emplace_back(box);
    }
    RefreshSelection();
}

void UICharSelectGrid::RefreshSelection() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    for (const engine::Ref<UICharDragBox>& ref : m_Boxes) {
        UICharDragBox* box = ref.Get();
        if (!box) continue;
        const auto& rec = box->m_TargetCharAttrib;
        box->IsSelected(rec && group && group->isExistCharUniqueId(rec->charUniqueId));
    }
}

bool UICharSelectGrid::ToggleChar(const engine::Text& charUniqueId) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->getCharAttrib(charUniqueId)) return false;
    const std::shared_ptr<PartyGroup> group = inv->getCurrentPartyGroup();
    bool changed = false;
    if (group->isExistCharUniqueId(charUniqueId)) {
        changed = group->RemoveCharUniqueId(charUniqueId);
    } else {
        changed = group->AddCharUniqueId(charUniqueId);
    }
    if (!changed) return false;
    inv->updatePartyGroup(group);
    inv->selectedPartyIndex(group->m_PartyOrder);
    return true;
}
