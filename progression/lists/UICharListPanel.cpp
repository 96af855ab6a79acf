#include "progression/lists/UICharListPanel.h"

#include <algorithm>
#include <cstddef>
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
    // The grid is hidden before the boxes are made under it, so that each
    // box is not enabled (and its graphics laid out) only to be disabled
    // again at once; they are enabled once, when the first fade-in shows it.
    if (grid) grid->gameObject()->SetActive(false);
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

std::vector<UICharSelectBox*> UICharListPanel::Boxes() const { return CurrentBoxes(); }

std::vector<UICharSelectBox*>& UICharListPanel::CurrentBoxes() const {
    std::vector<UICharSelectBox*>& boxes = m_BoxList;
    std::vector<engine::Ref<UICharSelectBox>>& refs = m_BoxRefs;
    boxes.clear();
    refs.clear();
    engine::Transform* grid = Grid();
    if (!grid) return boxes;
    if (m_BoxesGrid.Get() == grid && m_BoxesStamp == grid->hierarchyStamp()) {
        for (const engine::Ref<UICharSelectBox>& ref : m_BoxesCache) {
            UICharSelectBox* box = ref.Get();
            if (!box) break;  // a box component destroyed on its own: read the children again
            boxes.push_back(box);
        }
        if (boxes.size() == m_BoxesCache.size()) {
            refs = m_BoxesCache;
            return boxes;
        }
        boxes.clear();
    }
    const size_t count = grid->childCount();
    bool allKnown = true;
    for (size_t i = 0; i < count; ++i) {
        engine::Transform* child = grid->GetChild(i);
        if (const engine::Ref<UICharSelectBox>* known = KnownBox(child)) {
            boxes.push_back(known->Get());
            refs.push_back(*known);
        } else if (UICharSelectBox* box = child->gameObject()->GetComponent<UICharSelectBox>()) {
            allKnown = false;
            boxes.push_back(box);
            refs.emplace_back(box);
        } else {
            allKnown = false;
        }
    }
    // The same boxes in another order (a sort, a move): the table still holds.
    if (!allKnown || boxes.size() != m_KnownCount) KnowBoxes();
    Remember(grid);
    return boxes;
}

namespace {
size_t Slot(const engine::Transform* child, size_t mask) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(child) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
}
}  // namespace

const engine::Ref<UICharSelectBox>* UICharListPanel::KnownBox(const engine::Transform* child) const {
    if (m_BoxOfChild.empty()) return nullptr;
    const size_t mask = m_BoxOfChild.size() - 1;
    for (size_t at = Slot(child, mask);; at = (at + 1) & mask) {
        const BoxOf& entry = m_BoxOfChild[at];
        if (!entry.child) return nullptr;
        // A component never changes objects, so a live box is still on the
        // child it was found on (whose address is then still its own).
        if (entry.child == child) return entry.box ? &entry.box : nullptr;
    }
}

void UICharListPanel::KnowBoxes() const {
    size_t size = 16;
    while (size < m_BoxList.size() * 2) size *= 2;
    m_BoxOfChild.assign(size, BoxOf{});
    const size_t mask = size - 1;
    for (size_t i = 0; i < m_BoxList.size(); ++i) {
        const engine::Transform* child = m_BoxList[i]->transform();
        size_t at = Slot(child, mask);
        while (m_BoxOfChild[at].child && m_BoxOfChild[at].child != child) at = (at + 1) & mask;
        m_BoxOfChild[at] = BoxOf{child, m_BoxRefs[i]};
    }
    m_KnownCount = m_BoxList.size();
}

void UICharListPanel::Remember(engine::Transform* grid) const {
    m_BoxesGrid = grid;
    m_BoxesStamp = grid->hierarchyStamp();
    m_BoxesCache = m_BoxRefs;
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
    std::vector<UICharSelectBox*>& boxes = CurrentBoxes();
    if (boxes.empty()) return;
    // Each box's keys are read once; the shard percents only when a
    // not-owned box takes part (two owned boxes never compare them).
    bool notOwned = false;
    for (const UICharSelectBox* box : boxes)
        if (box->m_CharInfo() && !box->m_TargetCharAttrib) notOwned = true;
    std::vector<SortEntry>& entries = m_Entries;
    entries.clear();
    for (size_t i = 0; i < boxes.size(); ++i) entries.push_back({boxes[i]->Key(notOwned), i});
    std::stable_sort(entries.begin(), entries.end(), [](const SortEntry& a, const SortEntry& b) {
        return UICharSelectBox::Compare(a.key, b.key) < 0;
    });
    m_SortedRefs.clear();
    for (const SortEntry& e : entries) m_SortedRefs.push_back(m_BoxRefs[e.index]);
    m_BoxRefs.swap(m_SortedRefs);
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = m_BoxRefs[i].Get();
    // Boxes already in their place are left alone: each move re-lays the
    // grid. The grid's children are followed in a copy, so a box's place is
    // known without searching the children for it.
    engine::Transform* grid = Grid();
    std::vector<engine::Transform*>& order = m_Order;
    order.resize(grid->childCount());
    for (size_t i = 0; i < order.size(); ++i) order[i] = grid->GetChild(i);
    const bool followed = order.size() == boxes.size() ? PlaceFromTheBack(order, boxes) : PlaceFromTheFront(order, boxes);
    // The sorted boxes are now the grid's boxes in child order.
    if (followed) Remember(grid);
    else m_BoxesGrid = engine::Ref<engine::Transform>();
    Report();
}

// A grid of boxes alone is filled from its last place to its first: the
// box that belongs at place i is then found among the first i children,
// not beyond them, which is shorter for the engine's own search too. The
// end order is the one the front-first walk gives.
bool UICharListPanel::PlaceFromTheBack(std::vector<engine::Transform*>& order,
                                       const std::vector<UICharSelectBox*>& sorted) {
    for (size_t i = sorted.size(); i-- > 0;) {
        engine::Transform* t = sorted[i]->transform();
        if (order[i] == t) continue;
        const auto end = order.begin() + static_cast<std::ptrdiff_t>(i);
        const auto at = std::find(order.begin(), end, t);
        if (at == end) return PlaceFromTheFront(order, sorted);
        std::rotate(at, at + 1, end + 1);
        t->SetSiblingIndex(static_cast<int>(i));
    }
    return true;
}

// Each box in turn is moved to its place unless it stands there; the
// children behind the boxes keep their order after them. False when the
// copy could not follow (one object holding two boxes), after asking the
// engine for each such box's place instead.
bool UICharListPanel::PlaceFromTheFront(std::vector<engine::Transform*>& order,
                                        const std::vector<UICharSelectBox*>& sorted) {
    engine::Transform* grid = Grid();
    bool followed = true;
    for (size_t i = 0; i < sorted.size(); ++i) {
        engine::Transform* t = sorted[i]->transform();
        if (i < order.size() && order[i] == t) continue;
        const auto at = i < order.size() ? std::find(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order.end(), t)
                                         : order.end();
        if (at != order.end()) {
            std::rotate(order.begin() + static_cast<std::ptrdiff_t>(i), at, at + 1);
            t->SetSiblingIndex(static_cast<int>(i));
            continue;
        }
        if (t->GetSiblingIndex() != static_cast<int>(i)) t->SetSiblingIndex(static_cast<int>(i));
        for (size_t j = 0; j < order.size(); ++j) order[j] = grid->GetChild(j);
        followed = false;
    }
    return followed;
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
