/*
 * Keeps records and their row objects in step while entries are added, removed, replaced or
 * merged. New entries get their row from CreateRow, removed ones lose it in DestroyRow, and the
 * view actions run around both so the owner can bind and release a row. Row toggles come back
 * through ToggleCallback to setSelectByListBoxItem, which uses the same selection path as the
 * index calls. The setSelectBy calls raise onSelectionChanged; adding, removing and clearing do
 * not raise it themselves, even when the selection is lost.
 */
#include "ui/widgets/ListBox.h"

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(ListBox)

void ListBox::Reflect(engine::TypeBuilder<ListBox>& type) {
    type.Base<engine::Component>()
        .Field("listItemTemplate", &ListBox::listItemTemplate)
        .Field("scrollRect", &ListBox::scrollRect)
        .Field("selectGroup", &ListBox::selectGroup)
        .Field("itemsParent", &ListBox::itemsParent)
        .Field("clearInitialItem", &ListBox::clearInitialItem)
        .Field("onSelectionChanged", &ListBox::onSelectionChanged)
        .Method("UnSelected", &ListBox::UnSelected)
        .Method("setSelectByIndex", &ListBox::setSelectByIndex);
}

ListBoxItem::Callback ListBox::ToggleCallback() {
    // The callback holds a Ref, not a bare pointer, and looks the list up at each call, so a
    // toggle that fires once the Ref yields no list does nothing.
    const engine::Ref<ListBox> self(this);
    return ListBoxItem::Callback([self](bool on, ListBoxItem* row) {
        if (ListBox* box = self.Get()) box->setSelectByListBoxItem(on, row);
    });
}

// --- creation ---------------------------------------------------------------

void ListBox::OnCreated() {
    engine::Transform* parent = itemsParent.Get();
    ListBoxItem* templ = listItemTemplate.Get();
    // A template standing among the rows becomes an ordinary row; an
    // inactive, unlisted copy of it is the template from now on.
    if (templ && parent && templ->transform()->parent() == parent) {
        // Without the copy, clearing the initial rows or a later RemoveAt of this row would
        // destroy the template that CreateRow needs.
        ListBoxItem* copy = engine::Instantiate(templ);
        if (copy) {
            copy->gameObject()->SetName(templ->gameObject()->GetName());
            copy->gameObject()->SetActive(false);
            copy->gameObject()->hideFlags = engine::HideFlags::HideInHierarchy;
            listItemTemplate = engine::Ref<ListBoxItem>(copy);
        }
    }
    if (ListBoxItem* t = listItemTemplate.Get())
        if (engine::Toggle* toggle = t->selectButton.Get()) toggle->SetGroup(nullptr);
    std::vector<ListBoxItem*> rows = GetListBoxItems();
    if (clearInitialItem) {
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) engine::Object::Destroy((*it)->gameObject());
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        ItemDataPtr item = createItemData();
        item->uiInstance = engine::Ref<ListBoxItem>(rows[i]);
        // The starting position serves as user data: the third row gets 2. It is a new object, so
        // IndexOf finds it only by this same pointer, and later inserts or removals do not
        // renumber it. enterViewAction is not called for these rows.
        item->userData = std::make_shared<int32_t>(static_cast<int32_t>(i));
        item->initialItem = true;
        itemList.push_back(item);
        userDataList.push_back(item->userData);
        rows[i]->JoinListBox(this, ToggleCallback());
    }
}

// --- rows -------------------------------------------------------------------

ListBoxItem* ListBox::CreateRow(int32_t index) {
    ListBoxItem* templ = listItemTemplate.Get();
    engine::Transform* parent = itemsParent.Get();
    if (!templ || !parent) {
        engine::Log::Error("ListBox: " + DescribeForLog() + " has no row template or rows parent");
        return nullptr;
    }
    ListBoxItem* row = engine::Instantiate(templ, parent);
    if (!row) return nullptr;
    // The template may be inactive, as the copy made in OnCreated is, so the new row is switched
    // on here.
    row->gameObject()->SetActive(true);
    row->transform()->SetLocalScale(templ->transform()->localScale());
    row->transform()->SetSiblingIndex(index);
    row->JoinListBox(this, ToggleCallback());
    // No record refers to the row yet, so a toggle change caused here finds no index in
    // setSelectByListBoxItem and is dropped. Besides insertion at the selection, this serves
    // RemoveAt: with 3 selected and 2 removed, the selection becomes 2, and a row made for that
    // record must show selected.
    if (index == selectedIndex) row->SetSelected(true);
    return row;
}

// The record itself survives and ends without a row object, so it can be passed to AddItemData
// again. Callers erase it only afterwards: leaveViewAction still finds it in the lists and must
// not add or remove entries.
void ListBox::DestroyRow(ItemData& item) {
    ListBoxItem* row = item.uiInstance.Get();
    if (!row) return;
    if (leaveViewAction) leaveViewAction(item.userData, row);
    // Out of the content at once: the destruction waits for the frame's
    // end, and a dying row left among the children would shift the sibling
    // index of every row made in this frame.
    row->gameObject()->SetActive(false);
    row->transform()->SetParent(nullptr);
    engine::Object::Destroy(row->gameObject());
    item.uiInstance = engine::Ref<ListBoxItem>();
}

ListBox::ItemDataPtr ListBox::createItemData() { return std::make_shared<ItemData>(); }

void ListBox::Add(UserData userData) {
    ItemDataPtr item = createItemData();
    item->userData = std::move(userData);
    AddItemData(item);
}

void ListBox::AddItemData(const ItemDataPtr& itemData) {
    if (!itemData) throw ArgumentException("Value cannot be null. (Parameter 'itemData')");
    if (itemData->uiInstance) throw ArgumentException("uiInstance member is not null (Parameter 'itemData')");
    // The entry joins both lists before its row is made and stays there if CreateRow returns null;
    // it then has no row object and enterViewAction is not called.
    itemList.push_back(itemData);
    userDataList.push_back(itemData->userData);
    if (ListBoxItem* row = CreateRow(Count() - 1)) {
        itemData->uiInstance = engine::Ref<ListBoxItem>(row);
        if (enterViewAction) enterViewAction(itemData->userData, row);
    }
}

void ListBox::Insert(int32_t index, UserData userData) {
    ItemDataPtr item = createItemData();
    item->userData = std::move(userData);
    InsertItemData(index, item);
}

void ListBox::InsertItemData(int32_t index, const ItemDataPtr& itemData) {
    if (!itemData) throw ArgumentException("Value cannot be null. (Parameter 'itemData')");
    if (itemData->uiInstance) throw ArgumentException("uiInstance member is not null (Parameter 'itemData')");
    // An index equal to Count() is allowed and appends. The checks come before any change, so a
    // throw leaves both lists as they were.
    if (index < 0 || index > Count())
        throw ArgumentOutOfRangeException("Index must be within the bounds of the List. (Parameter 'index')");
    itemList.insert(itemList.begin() + index, itemData);
    userDataList.insert(userDataList.begin() + index, itemData->userData);
    if (ListBoxItem* row = CreateRow(index)) {
        itemData->uiInstance = engine::Ref<ListBoxItem>(row);
        if (enterViewAction) enterViewAction(itemData->userData, row);
    }
    // Keeps the index on the same record: with 2 selected, an insert at 0 makes it 3 and an insert
    // at 3 leaves it at 2. selectedItemData points to the record itself and needs no change.
    if (selectedIndex >= index && selectedIndex >= 0) {
        const bool atSelection = selectedIndex == index;
        ++selectedIndex;
        // The new row was made while the index still named its position and
        // switched itself on; the selected record's row shows selected again.
        if (atSelection) ShowSelection();
    }
}

// The toggle callbacks this may cause agree with selectedIndex, so setSelectByListBoxItem ignores
// them.
void ListBox::ShowSelection() {
    for (int32_t i = 0; i < Count(); ++i)
        if (ListBoxItem* row = itemList[static_cast<size_t>(i)]->uiInstance.Get()) row->SetSelected(i == selectedIndex);
}

bool ListBox::Remove(const UserData& userData) {
    const int32_t i = IndexOf(userData);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
}

bool ListBox::RemoveItemData(const ItemDataPtr& itemData) {
    const int32_t i = IndexOfItemData(itemData);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
}

void ListBox::RemoveAt(int32_t index) {
    if (index < 0 || index >= Count()) return;
    const auto at = static_cast<size_t>(index);
    DestroyRow(*itemList[at]);
    itemList.erase(itemList.begin() + index);
    userDataList.erase(userDataList.begin() + index);
    // With 4 selected, removing 1 leaves 3 selected, the same record; removing 4 leaves nothing
    // selected.
    if (index == selectedIndex)
        ClearSelectionQuietly();
    else if (index < selectedIndex)
        --selectedIndex;
    // The entry that moved up into this position may have no row object, if making one failed
    // before; it gets another try here.
    if (at < itemList.size() && !itemList[at]->uiInstance) {
        if (ListBoxItem* row = CreateRow(index)) {
            itemList[at]->uiInstance = engine::Ref<ListBoxItem>(row);
            if (enterViewAction) enterViewAction(itemList[at]->userData, row);
        }
    }
}

void ListBox::UpdateAt(int32_t index, UserData userData) {
    if (index < 0 || index >= Count()) {
        engine::Log::Error("ListBox: UpdateAt(" + std::to_string(index) + ") outside the " + std::to_string(Count()) +
                           " rows of " + DescribeForLog());
        return;
    }
    ItemData& item = *itemList[static_cast<size_t>(index)];
    ListBoxItem* row = item.uiInstance.Get();
    // The row object is reused: the owner releases the old user data from it, then binds the new.
    // An entry without a row only has its data replaced.
    if (row && leaveViewAction) leaveViewAction(item.userData, row);
    item.userData = userData;
    userDataList[static_cast<size_t>(index)] = std::move(userData);
    if (row && enterViewAction) enterViewAction(item.userData, row);
}

void ListBox::Clear() {
    // Cleared first, so leaveViewAction sees no selection while the rows go.
    ClearSelectionQuietly();
    for (auto it = itemList.rbegin(); it != itemList.rend(); ++it) DestroyRow(**it);
    itemList.clear();
    userDataList.clear();
}

void ListBox::testAddItem() { AddItemData(createItemData()); }

// Merges from front to back: before step n, positions 0 to n-1 already match the new list. With
// rows A B C D and the list B D, A is removed to reach B, then C to reach D; rows left past the
// end of the list are removed last. Kept rows get updateAction, new ones enterViewAction through
// Insert.
void ListBox::UpdateList(const std::vector<UserData>& list, ViewAction updateAction) {
    constexpr int32_t kLookAhead = 4;  // rows searched for an entry, from its position on
    for (size_t n = 0; n < list.size(); ++n) {
        const auto i = static_cast<int32_t>(n);
        const UserData& u = list[n];
        int32_t found = -1;
        if (i < Count()) {
            // The selected entry is looked for at any distance, so that it keeps its row and the
            // selection. With six rows and the last selected, a list starting with that entry
            // removes the five before it; unselected, it would lie outside the four rows searched
            // and get a new row.
            if (selectedIndex >= i && selectedItemData && selectedItemData->userData == u) {
                found = selectedIndex;
            } else {
                const int32_t end = std::min(Count(), i + kLookAhead);
                for (int32_t k = i; k < end; ++k)
                    if (userDataList[static_cast<size_t>(k)] == u) {
                        found = k;
                        break;
                    }
            }
        }
        if (found < 0) {
            Insert(i, u);
            continue;
        }
        // Going downwards keeps the lower indices valid; afterwards the found entry stands at
        // position i. A selected row among those removed loses the selection.
        for (int32_t k = found - 1; k >= i; --k) RemoveAt(k);
        ItemData& kept = *itemList[n];
        if (updateAction)
            if (ListBoxItem* row = kept.uiInstance.Get()) updateAction(kept.userData, row);
    }
    while (Count() > static_cast<int32_t>(list.size())) RemoveAt(Count() - 1);
}

// --- selection ----------------------------------------------------------------

void ListBox::ClearSelectionQuietly() {
    // Quiet means no event and no SetSelected: a row that stays must be switched off by the
    // caller.
    selectedIndex = -1;
    selectedItemData = nullptr;
}

// The index must be within the list; callers check or clamp it first.
void ListBox::Select(int32_t index) {
    selectedIndex = index;
    selectedItemData = itemList[static_cast<size_t>(index)];
    if (ListBoxItem* row = selectedItemData->uiInstance.Get()) row->SetSelected(true);
}

void ListBox::setSelectByIndex(int32_t index) {
    if (index == selectedIndex) return;
    const ItemDataPtr old = selectedItemData;
    // The fields are cleared before the old row is switched off. If the index still named that
    // row, its toggle callback would call setSelectByIndex(-1) and raise an extra event. The copy
    // in old keeps the record reachable.
    ClearSelectionQuietly();
    if (old)
        if (ListBoxItem* row = old->uiInstance.Get()) row->SetSelected(false);
    // Past the end means the last row: with 3 rows, 9 selects row 2. A negative index or an empty
    // list leaves nothing selected.
    if (index >= 0 && !itemList.empty()) Select(std::min(index, Count() - 1));
    onSelectionChanged.Invoke();
}

void ListBox::setSelectByItemData(const ItemDataPtr& itemData) {
    if (itemData && itemData == selectedItemData) return;
    const ItemDataPtr old = selectedItemData;
    ClearSelectionQuietly();
    if (old)
        if (ListBoxItem* row = old->uiInstance.Get()) row->SetSelected(false);
    // A null record, or one not in this list, leaves nothing selected, and the event is still
    // raised.
    if (const int32_t i = IndexOfItemData(itemData); i >= 0) Select(i);
    onSelectionChanged.Invoke();
}

void ListBox::setSelectByUserData(const UserData& userData) {
    if (!userData && !selectedItemData) return;
    if (selectedItemData && selectedItemData->userData == userData) return;
    // User data not in the list gives -1, which clears the selection, or does nothing when there
    // is none.
    setSelectByIndex(IndexOf(userData));
}

void ListBox::setSelectByListBoxItem(bool isPress, ListBoxItem* item) {
    const int32_t i = IndexOfListBoxItem(item);
    if (i < 0) return;
    // Only a change that disagrees with the selection counts. Once row 3 has replaced row 1, a
    // late switch-off of row 1 is ignored, while switching off row 3 clears the selection.
    if (isPress && i != selectedIndex)
        setSelectByIndex(i);
    else if (!isPress && i == selectedIndex)
        setSelectByIndex(-1);
}

// --- queries ------------------------------------------------------------------

int32_t ListBox::IndexOf(const UserData& userData) const {
    // The first match wins when an object was added twice; null matches the first entry without
    // user data, such as one from testAddItem.
    for (size_t i = 0; i < userDataList.size(); ++i)
        if (userDataList[i] == userData) return static_cast<int32_t>(i);
    return -1;
}

int32_t ListBox::IndexOfItemData(const ItemDataPtr& itemData) const {
    if (!itemData) return -1;
    for (size_t i = 0; i < itemList.size(); ++i)
        if (itemList[i] == itemData) return static_cast<int32_t>(i);
    return -1;
}

int32_t ListBox::IndexOfListBoxItem(const ListBoxItem* item) const {
    if (!item) return -1;
    for (size_t i = 0; i < itemList.size(); ++i)
        if (itemList[i]->uiInstance.Get() == item) return static_cast<int32_t>(i);
    return -1;
}

std::vector<ListBoxItem*> ListBox::GetListBoxItems() const {
    std::vector<ListBoxItem*> rows;
    engine::Transform* parent = itemsParent.Get();
    if (!parent) return rows;
    // Reads the children of the content, not itemList, so OnCreated can find rows that have no
    // record yet; children without a ListBoxItem are skipped.
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (ListBoxItem* row = parent->GetChild(i)->gameObject()->GetComponent<ListBoxItem>()) rows.push_back(row);
    return rows;
}

void ListBox::CopyTo(std::vector<UserData>& array, size_t start) const {
    // The array only grows: 3 entries copied to start 2 of a one-element array make it 5 long,
    // with null at position 1. Elements beyond the copied range stay.
    if (array.size() < start + userDataList.size()) array.resize(start + userDataList.size());
    std::copy(userDataList.begin(), userDataList.end(), array.begin() + static_cast<std::ptrdiff_t>(start));
}

void ListBox::CopyItemDataTo(std::vector<ItemDataPtr>& array, size_t start) const {
    if (array.size() < start + itemList.size()) array.resize(start + itemList.size());
    std::copy(itemList.begin(), itemList.end(), array.begin() + static_cast<std::ptrdiff_t>(start));
}
