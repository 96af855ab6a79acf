#pragma once
// ListBox — a selectable list over a scroll view: one user-data object and
// one row object per entry, at most one row selected through the rows'
// toggles, the owner told when a row gets or loses its row object, and a
// merge of a new sequence of user data into the rows it already has.
//
// User data are objects compared by identity (shared_ptr), as the records
// the owners bind are shared. `itemList` and `userDataList` always have the
// same length and order; `selectedItemData` is the record at
// `selectedIndex`, or none at -1. A row object is always destroyed after
// `leaveViewAction` has seen it.
//
// Selection fields are updated before any row's SetSelected, so the toggle
// changes that SetSelected causes never start a second selection change.
// An insertion exactly at the selected index makes the new row while the
// index still names that position: its toggle is switched on, and the
// selection then moves to the next row (the selected record). The rows'
// looks are then set again from the selection, so the selected record's
// row shows selected and the new one does not.

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/widgets/ListBoxItem.h"

class ListBox : public engine::Component {
    BD_REFLECT_OBJECT(ListBox)
public:
    using UserData = std::shared_ptr<void>;
    using ViewAction = engine::Delegate<void(UserData, ListBoxItem*)>;

    class ItemData {
    public:
        virtual ~ItemData() = default;
        UserData userData;                   // the owner's object
        engine::Ref<ListBoxItem> uiInstance;  // the row object, or none
        bool initialItem = false;            // the row was found in the scene at creation
    };
    using ItemDataPtr = std::shared_ptr<ItemData>;

    engine::Ref<ListBoxItem> listItemTemplate;     // the row template
    engine::Ref<engine::ScrollRect> scrollRect;    // the view around the rows
    engine::Ref<engine::ToggleGroup> selectGroup;  // makes the rows' toggles exclusive, or none
    engine::Ref<engine::RectTransform> itemsParent;  // the content holding the row objects
    bool clearInitialItem = false;                 // remove the rows placed in the scene at creation
    engine::BoundEvent<> onSelectionChanged;       // a selection request changed or cleared the selection
    ViewAction enterViewAction;                    // a row got its row object or new user data
    ViewAction leaveViewAction;                    // a row is about to lose its row object or user data
    std::vector<ItemDataPtr> itemList;             // the rows, in order
    std::vector<UserData> userDataList;            // their user data, parallel to itemList
    int32_t selectedIndex = -1;                    // the selected row, -1 for none
    ItemDataPtr selectedItemData;                  // its record

    int32_t Count() const { return static_cast<int32_t>(itemList.size()); }
    const std::vector<UserData>& UserDataList() const { return userDataList; }
    bool IsSelected() const { return selectedIndex >= 0; }
    int32_t SelectedIndex() const { return selectedIndex; }
    ItemDataPtr SelectedItemData() const { return selectedItemData; }
    UserData SelectedUserData() const { return selectedItemData ? selectedItemData->userData : nullptr; }

    void setSelectByIndex(int32_t index);
    void setSelectByItemData(const ItemDataPtr& itemData);
    void setSelectByUserData(const UserData& userData);
    void UnSelected() { setSelectByIndex(-1); }
    void setSelectByListBoxItem(bool isPress, ListBoxItem* item);

    virtual ItemDataPtr createItemData();
    void Add(UserData userData);
    void AddItemData(const ItemDataPtr& itemData);
    void Insert(int32_t index, UserData userData);
    void InsertItemData(int32_t index, const ItemDataPtr& itemData);
    bool Remove(const UserData& userData);
    bool RemoveItemData(const ItemDataPtr& itemData);
    void RemoveAt(int32_t index);
    // An index outside the list is the caller's error: logged, nothing changed.
    void UpdateAt(int32_t index, UserData userData);
    void Clear();
    void UpdateList(const std::vector<UserData>& list, ViewAction updateAction = {});
    void testAddItem();

    bool Contains(const UserData& userData) const { return IndexOf(userData) >= 0; }
    bool ContainsItemData(const ItemDataPtr& itemData) const { return IndexOfItemData(itemData) >= 0; }
    int32_t IndexOf(const UserData& userData) const;
    int32_t IndexOfItemData(const ItemDataPtr& itemData) const;
    int32_t IndexOfListBoxItem(const ListBoxItem* item) const;
    std::vector<ListBoxItem*> GetListBoxItems() const;
    bool IsItemEnterView(int32_t index) const {
        (void)index;
        return true;
    }
    void CopyTo(std::vector<UserData>& array, size_t start) const;
    void CopyItemDataTo(std::vector<ItemDataPtr>& array, size_t start) const;

    void OnCreated() override;

private:
    ListBoxItem* CreateRow(int32_t index);
    void DestroyRow(ItemData& item);
    void ClearSelectionQuietly();
    void Select(int32_t index);
    void ShowSelection();
    ListBoxItem::Callback ToggleCallback();
};
