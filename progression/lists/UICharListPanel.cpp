#include "progression/lists/UICharListPanel.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/UIFadePanel.h"

BD_REGISTER_TYPE(UICharListPanel)

void UICharListPanel::Reflect(engine::TypeBuilder<UICharListPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CharSelectBoxTemplate", &UICharListPanel::m_CharSelectBoxTemplate)
        .Method("FadeOutStart", &UICharListPanel::FadeOutStart)
        .Method("FadeInFinish", &UICharListPanel::FadeInFinish)
        .Method("SortGroup", &UICharListPanel::SortGroup);
}

void UICharListPanel::OnStarted() {
    engine::Transform* grid = Grid();
    if (!grid || !m_CharSelectBoxTemplate) {
        engine::Log::Error(gameObject()->GetPath() + (grid ? ": no box template" : ": no grid"));
    } else {
        Build();
    }
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribAdded.Add(engine::Delegate<void(std::shared_ptr<CharAttrib>)>(this, &UICharListPanel::OnCharAttribAdded));
        inv->charAttribChanged.Add(engine::Delegate<void(int32_t)>(this, &UICharListPanel::OnCharAttribUpdated));
        m_Subscribed = true;
    }
    if (grid) grid->gameObject()->SetActive(false);
}

void UICharListPanel::OnDestroyed() {
    if (!m_Subscribed) return;
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->charAttribAdded.Remove(engine::Delegate<void(std::shared_ptr<CharAttrib>)>(this, &UICharListPanel::OnCharAttribAdded));
        inv->charAttribChanged.Remove(engine::Delegate<void(int32_t)>(this, &UICharListPanel::OnCharAttribUpdated));
    }
}

void UICharListPanel::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->invItemDataChanged.Add(engine::Delegate<void(int32_t)>(this, &UICharListPanel::OnItemShardChanged));
}

void UICharListPanel::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->invItemDataChanged.Remove(engine::Delegate<void(int32_t)>(this, &UICharListPanel::OnItemShardChanged));
    if (engine::Transform* grid = Grid()) grid->gameObject()->SetActive(false);
}

std::vector<UICharSelectBox*> UICharListPanel::Boxes() const {
    std::vector<UICharSelectBox*> boxes;
    engine::Transform* grid = Grid();
    if (!grid) return boxes;
    for (size_t i = 0; i < grid->childCount(); ++i)
        if (auto* box = grid->GetChild(i)->gameObject()->GetComponent<UICharSelectBox>()) boxes.push_back(box);
    return boxes;
}

UICharSelectBox* UICharListPanel::MakeBox(bool locked) {
    engine::Transform* grid = Grid();
    UICharSelectBox* slot = m_CharSelectBoxTemplate.Get();
    if (!grid || !slot) return nullptr;
    UICharSelectBox* box = engine::Instantiate(slot, grid);
    box->gameObject()->SetActive(true);
    box->IsLocked(locked);
    return box;
}

void UICharListPanel::RemoveBox(UICharSelectBox* box) {
    engine::GameObject* go = box->gameObject();
    go->SetActive(false);
    go->transform()->SetParent(nullptr, true);
    engine::Object::Destroy(go);
}

void UICharListPanel::SortGroup() {
    std::vector<UICharSelectBox*> boxes = Boxes();
    if (boxes.empty()) return;
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const UICharSelectBox* a, const UICharSelectBox* b) { return a->CompareTo(*b) < 0; });
    // Boxes already in their place are left alone: each move re-lays the grid.
    for (size_t i = 0; i < boxes.size(); ++i) {
        engine::Transform* t = boxes[i]->transform();
        if (t->GetSiblingIndex() != static_cast<int>(i)) t->SetSiblingIndex(static_cast<int>(i));
    }
    Report();
}

namespace {
std::string Label(const engine::Ref<engine::UIText>& label) { return label ? label->text() : std::string(); }

std::string Marks(const UICharSelectBox& box) {
    std::string marks;
    const std::pair<const engine::Ref<engine::GameObject>*, const char*> parts[] = {
        {&box.m_CheckMark, "check"},          {&box.m_CanUnlockGroup, "unlock"}, {&box.m_CannotUnlockGroup, "cannot"},
        {&box.m_CanTryGroup, "try"},          {&box.m_SuperTransformMark, "super"}};
    for (const auto& [part, name] : parts)
        if (part->Get() && (*part)->activeSelf()) marks += (marks.empty() ? "" : ",") + std::string(name);
    return marks.empty() ? "-" : marks;
}
}  // namespace

// The screen is the nearest fade panel above the list (the switcher's child).
void UICharListPanel::Report() {
    engine::Transform* grid = Grid();
    if (!grid || !grid->gameObject()->activeInHierarchy() || !MenuWalkReport::Listening()) return;
    std::string screen = gameObject()->GetName();
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<UIFadePanel>()) {
            screen = t->gameObject()->GetName();
            break;
        }
    const std::vector<UICharSelectBox*> boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const UICharSelectBox& box = *boxes[i];
        const CharInfo* info = box.m_CharInfo();
        const float fill = box.m_ShardProgressBar ? box.m_ShardProgressBar->fillAmount() : 0.0f;
        char fillText[16];
        std::snprintf(fillText, sizeof fillText, "%.2f", static_cast<double>(fill));
        MenuWalkReport::Say("box: " + screen + " " + std::to_string(i) + " " +
                            std::to_string(info ? info->charInfoId : 0) + " level=" + Label(box.m_CharLevel) +
                            " shards=" + Label(box.m_ShardText) + " fill=" + fillText + " marks=" + Marks(box));
    }
}

void UICharListPanel::FadeOutStart() {
    engine::Transform* grid = Grid();
    if (!grid) return;
    if (engine::Transform* parent = grid->parent()) {
        m_GridParent = parent;
        m_SlibingIndex = grid->GetSiblingIndex();
        grid->SetParent(nullptr, true);
    }
    grid->gameObject()->SetActive(false);
}

void UICharListPanel::FadeInFinish() {
    engine::Transform* grid = Grid();
    if (!grid) return;
    if (engine::Transform* parent = m_GridParent.Get()) {
        grid->SetParent(parent, true);
        grid->SetSiblingIndex(m_SlibingIndex);
        m_GridParent = engine::Ref<engine::Transform>();
    }
    for (UICharSelectBox* box : Boxes()) box->RefreshDisplay();
    grid->gameObject()->SetActive(true);
    SortGroup();
}

void UICharListPanel::OnItemShardChanged(int32_t itemId) {
    for (UICharSelectBox* box : Boxes()) {
        const CharInfo* info = box->m_CharInfo();
        const InvItemInfo* shard = info ? info->shardItem.Get() : nullptr;
        if (shard && shard->itemId == itemId) box->RefreshDisplay();
    }
    SortGroup();
}

void UICharListPanel::OnCharAttribUpdated(int32_t charInfoId) {
    if (Inventory* inv = Inventory::mainInstance())
        if (std::shared_ptr<CharAttrib> rec = inv->getCharAttrib(charInfoId)) OnCharAttribAdded(rec);
}
