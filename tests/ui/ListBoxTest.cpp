// ListBox: rows made and destroyed as the list changes, the merge of a new
// sequence, selection through indices, records, user data and the rows'
// toggles, and the errors of its callers.

#include "PopupFixture.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/widgets/ListBox.h"

namespace popups_test {
namespace {

using UD = ListBox::UserData;

// Exercises ListBox through a small scene built by the fixture: a list with its content, an
// inactive row template and a toggle group. The enter, leave and selection callbacks feed shared
// counters, so a test usually fills the list, clears the counters it will read, acts, and then
// compares counts, records and row toggles. Records are shared pointers and are matched by
// identity, not by the number they hold. The record list, the user data list and the row objects
// must agree in size and order after a change.
class ListBoxTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        m_Box = Make(0);
    }
    // A list box whose content already holds `initialRows` rows.
    ListBox* Make(int initialRows, bool clearInitial = false) {
        engine::GameObject* go = Rect("List");
        // The list stays inactive until its template, group, parent and callbacks are set, so that
        // activating it at the end finds them all in place.
        go->SetActive(false);
        auto* group = go->AddComponent<engine::ToggleGroup>();
        // The group must accept having no toggle on, since several tests expect a selected index
        // of -1.
        group->SetAllowSwitchOff(true);
        engine::GameObject* content = Rect("Content", go);
        engine::GameObject* templGo = Rect("Row");
        templGo->SetActive(false);
        ListBoxItem* templ = Row(templGo);
        // These rows stand under the content before the ListBox exists and get no user data here,
        // as rows placed in a scene would.
        for (int i = 0; i < initialRows; ++i) Row(Rect("Initial" + std::to_string(i), content));
        auto* box = go->AddComponent<ListBox>();
        box->listItemTemplate = engine::Ref<ListBoxItem>(templ);
        box->selectGroup = engine::Ref<engine::ToggleGroup>(group);
        box->itemsParent = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(content->transform()));
        box->clearInitialItem = clearInitial;
        // The callbacks count into the fixture, so a second list made by a test adds to the same
        // totals as m_Box.
        box->enterViewAction = ListBox::ViewAction([this](UD, ListBoxItem*) { ++m_Made; });
        box->leaveViewAction = ListBox::ViewAction([this](UD, ListBoxItem*) { ++m_Destroyed; });
        box->onSelectionChanged.AddListener(engine::Delegate<void()>([this] { ++m_Events; }));
        go->SetActive(true);
        return box;
    }
    static ListBoxItem* Row(engine::GameObject* go) {
        auto* item = go->AddComponent<ListBoxItem>();
        item->selectButton = engine::Ref<engine::Toggle>(go->AddComponent<engine::Toggle>());
        return item;
    }
    // Each call makes new objects, so two records holding the same number still differ: a fresh
    // pointer to 3 does not match element 3 of an earlier call.
    static std::vector<UD> Data(int n) {
        std::vector<UD> out;
        for (int i = 0; i < n; ++i) out.push_back(std::make_shared<int>(i));
        return out;
    }
    // Appends to whatever the list holds, then zeroes the row counters so that a test sees only
    // its own changes. m_Events is left alone; tests that need it at zero reset it themselves.
    void Fill(const std::vector<UD>& data) {
        for (const UD& u : data) m_Box->Add(u);
        m_Made = m_Destroyed = 0;
    }
    // Which rows show selected, by index.
    std::vector<bool> Looks() const {
        std::vector<bool> out;
        for (const auto& item : m_Box->itemList) out.push_back(item->uiInstance->selectButton->isOn());
        return out;
    }
    void ExpectRowsInOrder() const {
        const std::vector<ListBoxItem*> rows = m_Box->GetListBoxItems();
        // A size mismatch leaves this helper before the loop could index past the records; the
        // calling test itself goes on.
        ASSERT_EQ(rows.size(), m_Box->itemList.size());
        for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], m_Box->itemList[i]->uiInstance.Get()) << i;
        EXPECT_EQ(m_Box->userDataList.size(), m_Box->itemList.size());
    }

    ListBox* m_Box = nullptr;
    int m_Made = 0, m_Destroyed = 0, m_Events = 0;
};

TEST_F(ListBoxTest, UpdateListKeepsTheRowsOfKeptDataAndMakesOnlyNewOnes) {
    struct Case {
        const char* name;
        std::vector<int> next;  // indices into the ten starting objects; -1 a new object
        // Only kept rows are updated, so made is the new length less updated, and destroyed is ten
        // less updated. For the moved row: 10 - 9 = 1 made and 10 - 9 = 1 destroyed.
        int made, destroyed, updated;
    };
    const Case cases[] = {
        {"same", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 0, 10},
        {"one removed", {0, 1, 2, 3, 5, 6, 7, 8, 9}, 0, 1, 9},
        // 8 is more than three rows ahead of position 2: the rows before it
        // stay, a new row is made for it, and the old row goes at the end.
        {"one moved over three ahead", {0, 1, 8, 2, 3, 4, 5, 6, 7, 9}, 1, 1, 9},
        // At 9 the search for the new object covers only row 9; at 10 only row 10.
        {"near the end", {0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9}, 1, 0, 10},
        {"emptied", {}, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Fill, which zeroes the counters, or the rows of the previous case would
        // count as destroyed in this one.
        m_Box->Clear();
        const std::vector<UD> start = Data(10);
        Fill(start);
        std::vector<UD> next;
        for (int i : c.next) next.push_back(i < 0 ? std::make_shared<int>(99) : start[static_cast<size_t>(i)]);
        int updated = 0;
        m_Box->UpdateList(next, ListBox::ViewAction([&](UD, ListBoxItem*) { ++updated; }));
        EXPECT_EQ(m_Box->userDataList, next);
        EXPECT_EQ(m_Made, c.made);
        EXPECT_EQ(m_Destroyed, c.destroyed);
        EXPECT_EQ(updated, c.updated);
        ExpectRowsInOrder();
    }
}

TEST_F(ListBoxTest, UpdateListKeepsTheSelectedRowWhereverItMoved) {
    const std::vector<UD> d = Data(8);
    Fill(d);
    m_Box->setSelectByIndex(6);
    // Kept only to compare addresses after the update; it is never dereferenced.
    const ListBoxItem* row = m_Box->itemList[6]->uiInstance.Get();
    // Record 6 is wanted at position 1, five rows ahead. An unselected record that far ahead gets
    // a new row, as the table of the previous test shows, but the selected one must keep its row.
    m_Box->UpdateList({d[0], d[6], d[7]});
    EXPECT_EQ(m_Box->SelectedIndex(), 1);
    EXPECT_EQ(m_Box->SelectedUserData(), d[6]);
    EXPECT_EQ(m_Box->itemList[1]->uiInstance.Get(), row) << "the selected row kept its row object";
    EXPECT_EQ(m_Made, 0);
}

TEST_F(ListBoxTest, SelectionRequestsAndTheirEvents) {
    const std::vector<UD> d = Data(3);
    struct Case {
        const char* name;
        std::function<void(ListBox*)> request;
        int index;   // selected afterwards
        int events;  // onSelectionChanged raised
    };
    // The cases run in order on one list, each starting from the selection the last one left.
    // "Again, same index" raises nothing only because row 1 is already selected, so reordering or
    // removing a case changes the counts of those after it.
    const Case cases[] = {
        {"by index", [](ListBox* b) { b->setSelectByIndex(1); }, 1, 1},
        {"again, same index", [](ListBox* b) { b->setSelectByIndex(1); }, 1, 0},
        {"beyond the end: the last", [](ListBox* b) { b->setSelectByIndex(7); }, 2, 1},
        {"by user data", [&](ListBox* b) { b->setSelectByUserData(d[0]); }, 0, 1},
        {"absent user data clears", [](ListBox* b) { b->setSelectByUserData(std::make_shared<int>(5)); }, -1, 1},
        {"none while none selected", [](ListBox* b) { b->setSelectByUserData(nullptr); }, -1, 0},
        {"by record", [](ListBox* b) { b->setSelectByItemData(b->itemList[2]); }, 2, 1},
        {"the selected record", [](ListBox* b) { b->setSelectByItemData(b->itemList[2]); }, 2, 0},
        // The group first turns the selected row's toggle off (clearing the
        // selection), then the pressed one on: two changes, two events.
        {"a toggle turned on", [](ListBox* b) { b->itemList[0]->uiInstance->selectButton->SetIsOn(true); }, 0, 2},
        {"the selected toggle turned off", [](ListBox* b) { b->itemList[0]->uiInstance->selectButton->SetIsOn(false); },
         -1, 1},
        {"unselected", [](ListBox* b) { b->UnSelected(); }, -1, 0},
    };
    Fill(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Events = 0;
        c.request(m_Box);
        EXPECT_EQ(m_Box->SelectedIndex(), c.index);
        EXPECT_EQ(m_Events, c.events);
        EXPECT_EQ(m_Box->SelectedItemData(), c.index < 0 ? nullptr : m_Box->itemList[static_cast<size_t>(c.index)]);
        // The toggles must agree with the index: one row on, or none when the index is -1.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Looks()[static_cast<size_t>(i)], i == c.index) << "row " << i;
    }
    m_Box->Clear();
    // Reset after Clear, so the one event expected below belongs to the request on the empty list.
    m_Events = 0;
    m_Box->setSelectByIndex(0);
    EXPECT_EQ(m_Box->SelectedIndex(), -1) << "an empty list selects nothing";
    EXPECT_EQ(m_Events, 1) << "and still reports";
}

TEST_F(ListBoxTest, RemovingAndInsertingAroundTheSelection) {
    const std::vector<UD> d = Data(4);
    Fill(d);
    m_Box->setSelectByIndex(2);
    // Zeroed once for the whole sequence, so the final check covers the insertion and every
    // removal.
    m_Events = 0;
    m_Box->Insert(0, std::make_shared<int>(10));
    EXPECT_EQ(m_Box->SelectedIndex(), 3) << "inserting before keeps the record selected";
    EXPECT_EQ(m_Box->SelectedUserData(), d[2]);
    m_Box->RemoveAt(0);
    EXPECT_EQ(m_Box->SelectedIndex(), 2);
    // A new object holding 3 is not d[3], so nothing is found and nothing removed.
    EXPECT_FALSE(m_Box->Remove(std::make_shared<int>(3)));
    // Index 9 is past the four rows and is ignored, without an exception.
    m_Box->RemoveAt(9);
    EXPECT_EQ(m_Box->Count(), 4);
    EXPECT_TRUE(m_Box->Remove(d[2]));
    EXPECT_EQ(m_Box->SelectedIndex(), -1) << "removing the selected row clears the selection";
    EXPECT_EQ(m_Events, 0) << "without an event";
    Step();
    ExpectRowsInOrder();
}

// An insertion exactly at the selected index used to leave the new row
// looking selected and the selected record's row not.
TEST_F(ListBoxTest, AnInsertionAtTheSelectedIndexLeavesTheSelectedRecordLookingSelected) {
    const std::vector<UD> d = Data(3);
    Fill(d);
    m_Box->setSelectByIndex(1);
    m_Box->Insert(1, std::make_shared<int>(10));
    EXPECT_EQ(m_Box->SelectedIndex(), 2);
    EXPECT_EQ(m_Box->SelectedUserData(), d[1]);
    // The order is now d[0], the new record, d[1], d[2], so only index 2 is on. The extra
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(Looks(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(ListBoxTest, CallerErrorsChangeNothing) {
    const std::vector<UD> d = Data(2);
    Fill(d);
    {
        engine::LogCapture log;
        // With two rows, 2 is the first index past the end and -1 the first before the start; each
        // logs one error.
        m_Box->UpdateAt(2, std::make_shared<int>(7));
        m_Box->UpdateAt(-1, std::make_shared<int>(7));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "UpdateAt"), 2);
        EXPECT_EQ(m_Box->userDataList, d);
    }
    // A record that already has a row, here borrowed from row 0, is refused by both adding and
    // inserting.
    auto withRow = m_Box->createItemData();
    withRow->uiInstance = m_Box->itemList[0]->uiInstance;
    EXPECT_THROW(m_Box->AddItemData(withRow), ArgumentException);
    EXPECT_THROW(m_Box->InsertItemData(0, withRow), ArgumentException);
    EXPECT_EQ(m_Box->Count(), 2);
    // Neither counter can go below zero, so a zero sum means no row was made and none destroyed.
    EXPECT_EQ(m_Made + m_Destroyed, 0);

    // UpdateAt inside the list tells the owner the row's data changed.
    const UD fresh = std::make_shared<int>(7);
    // The counters are still zero here, so the one leave and one enter counted below both come
    // from this call.
    m_Box->UpdateAt(1, fresh);
    EXPECT_EQ(m_Box->userDataList[1], fresh);
    EXPECT_EQ(m_Box->itemList[1]->userData, fresh);
    EXPECT_EQ(m_Made, 1);
    EXPECT_EQ(m_Destroyed, 1);
}

TEST_F(ListBoxTest, RowsPlacedInTheSceneBecomeRecordsOrAreCleared) {
    ListBox* kept = Make(3);
    ASSERT_EQ(kept->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(kept->itemList[static_cast<size_t>(i)]->initialItem);
        // A scene row's user data is its own index. The cast checks no types, so it has to name
        // the integer type the list stored.
        EXPECT_EQ(*std::static_pointer_cast<int32_t>(kept->userDataList[static_cast<size_t>(i)]), i);
    }
    kept->itemList[1]->uiInstance->selectButton->SetIsOn(true);
    EXPECT_EQ(kept->SelectedIndex(), 1) << "scene rows join the list's selection";

    ListBox* cleared = Make(3, true);
    EXPECT_EQ(cleared->Count(), 0);
    // The records are gone at once, but the row objects are looked for only after a frame has
    // passed.
    Step();
    EXPECT_TRUE(cleared->GetListBoxItems().empty());
}

}  // namespace
}  // namespace popups_test
