// The looping scroll view: rows recycled through the arena's UI object pool
// as the content moves, the endless wrap over the data in both axes, the
// rebinding of the rows in view, the timed spin with its slow-down and its
// pause while dragged, and the warnings of a bad spin request.

#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <ranges>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PopupFixture.h"
#include "arena/ui/UIObjectPool.h"
#include "engine/core/app/Log.h"
#include "engine/ui/PointerEventData.h"
#include "ui/widgets/LoopHorizontalScrollRect.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace loop_test {

// A cell that counts its bindings and remembers the view handed to it.
class RecordingCell : public Zestrun::UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(RecordingCell)
public:
    int setups = 0;                              // SetupSlot calls since it was made
    int resets = 0;                              // ResetSlot calls since it was made
    int disables = 0;                            // times it was disabled (as when parked in the pool)
    Zestrun::LoopScrollRect* passed = nullptr;   // the view of the last PassScrollRectToItem
    std::vector<std::string>* journal = nullptr;  // shared order of events, when set

    void SetupSlot(std::any data) override {
        ++setups;
        if (journal) journal->push_back("setup");
        UIScrollItemSlotBase::SetupSlot(std::move(data));
    }
    void OnDisabled() override { ++disables; }
    void ResetSlot() override {
        ++resets;
        UIScrollItemSlotBase::ResetSlot();
    }
    void PassScrollRectToItem(Zestrun::LoopScrollRect* view) override {
        passed = view;
        if (journal) journal->push_back("pass");
    }
    int value() const { return std::any_cast<int>(m_SlotData); }
};

}  // namespace loop_test

BD_REGISTER_TYPE(loop_test::RecordingCell)
void loop_test::RecordingCell::Reflect(engine::TypeBuilder<RecordingCell>& type) {
    type.Base<Zestrun::UIScrollItemSlotBase>();
}

namespace popups_test {
namespace {

using loop_test::RecordingCell;
using Zestrun::LoopScrollRect;

constexpr float kRow = 50.0f;    // every row's size along the axis
constexpr float kView = 300.0f;  // the view's size along the axis: six rows

// One orientation of the view.
struct Axis {
    const char* name;
    bool vertical;
};
const Axis kAxes[] = {{"vertical", true}, {"horizontal", false}};

std::vector<int> Records(int n, int first = 100) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(first + i);
    return out;
}

class LoopScrollFixture : public PopupFixture {
protected:
    // A view of 300 along its axis (100 across) over rows of 50.
    LoopScrollRect* Make(bool vertical, int32_t totalCount) {
        m_Vertical = vertical;
        engine::GameObject* go = Rect(vertical ? "VerticalView" : "HorizontalView");
        go->SetActive(false);
        Place(go, vertical ? engine::Vector2(100, kView) : engine::Vector2(kView, 100));
        engine::GameObject* content = Rect("Content", go);
        Place(content, vertical ? engine::Vector2(100, 600) : engine::Vector2(600, 100));
        engine::GameObject* cellGo = Rect("Cell");
        cellGo->SetActive(false);
        Place(cellGo, vertical ? engine::Vector2(100, kRow) : engine::Vector2(kRow, 100));
        m_Template = cellGo->AddComponent<RecordingCell>();
        LoopScrollRect* view = vertical ? static_cast<LoopScrollRect*>(go->AddComponent<Zestrun::LoopVerticalScrollRect>())
                                        : go->AddComponent<Zestrun::LoopHorizontalScrollRect>();
        view->SetContent(static_cast<engine::RectTransform*>(content->transform()));
        view->m_ItemTemplate = engine::Ref<Zestrun::UIScrollItemSlotBase>(m_Template);
        view->totalCount = totalCount;
        view->OnSetupItemFinish = LoopScrollRect::SlotAction([this](Zestrun::UIScrollItemSlotBase* c) {
            m_Seen.insert(c);
            ++m_Bound;
        });
        go->SetActive(true);
        m_View = view;
        return view;
    }
    static void Place(engine::GameObject* go, engine::Vector2 size) {
        static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
    }

    // Moves the content so that `d` more units of the list show (negative: back).
    void Scroll(float d) {
        engine::RectTransform* content = m_View->content();
        const engine::Vector2 v = m_Vertical ? engine::Vector2(0, d) : engine::Vector2(-d, 0);
        content->SetAnchoredPosition(content->anchoredPosition() + v);
        Step();
    }
    // Distance along the list of a point of the view's space (0 at the view's head).
    float Along(const engine::Vector3& world) const {
        const engine::Vector3 p = m_View->viewRect()->InverseTransformPoint(world);
        return m_Vertical ? kView / 2 - p.y : p.x + kView / 2;
    }
    // Head and end of a rect along the list.
    std::pair<float, float> Extent(const engine::RectTransform* rect) const {
        float lo = 1e9f, hi = -1e9f;
        for (const engine::Vector3& c : rect->GetWorldCorners()) {
            lo = std::min(lo, Along(c));
            hi = std::max(hi, Along(c));
        }
        return {lo, hi};
    }
    // How far the list has scrolled: the head row's number times its size,
    // plus how far the content's head stands before the view's.
    float Scrolled() const { return static_cast<float>(m_View->itemTypeStart) * kRow - Extent(m_View->content()).first; }

    std::vector<RecordingCell*> Cells() const {
        std::vector<RecordingCell*> out;
        for (const auto& c : m_View->cells()) out.push_back(static_cast<RecordingCell*>(c.Get()));
        return out;
    }
    std::vector<int> Values() const {
        std::vector<int> out;
        for (RecordingCell* c : Cells()) out.push_back(c->value());
        return out;
    }
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (RecordingCell* c : Cells()) out.push_back(c->Index());
        return out;
    }
    // The rows touch, in child order, and together cover the whole view.
    void ExpectRowsCoverTheView() const {
        const std::vector<RecordingCell*> cells = Cells();
        ASSERT_FALSE(cells.empty());
        float next = Extent(static_cast<engine::RectTransform*>(cells.front()->transform())).first;
        // (within half a unit: an elastic edge springs back to within that)
        EXPECT_LE(next, 0.5f) << "the head row reaches the view's head";
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
            const auto [lo, hi] = Extent(static_cast<engine::RectTransform*>(cells[i]->transform()));
            EXPECT_NEAR(lo, next, 0.01f) << "row " << i;
            EXPECT_NEAR(hi - lo, kRow, 0.01f);
            next = hi;
        }
        EXPECT_GE(next, kView - 0.5f) << "the last row reaches the view's end";
        const auto [clo, chi] = Extent(m_View->content());
        EXPECT_NEAR(chi - clo, kRow * static_cast<float>(cells.size()), 0.01f) << "the content holds its rows";
    }

    // Destroys the cells parked in the pool, so that the next axis's view
    // makes its own (the pool trades cells of one kind whatever their size).
    static void ForgetPooledCells() {
        auto& parked = Zestrun::UIObjectPool::I()->m_ObjectPool[engine::TypeOf<RecordingCell>()->FullName()];
        for (const auto& go : parked)
            if (go) engine::Object::DestroyImmediate(go.Get());
        parked.clear();
    }

    bool m_Vertical = true;
    LoopScrollRect* m_View = nullptr;
    RecordingCell* m_Template = nullptr;
    std::set<Zestrun::UIScrollItemSlotBase*> m_Seen;  // every cell object the view has bound
    int m_Bound = 0;                                  // rows bound (OnSetupItemFinish calls)
};

TEST_F(LoopScrollFixture, AnEndlessListWrapsOverItsDataBothWaysWithRecycledRows) {
    for (const Axis& axis : kAxes) {
        SCOPED_TRACE(axis.name);
        LoopScrollRect* view = Make(axis.vertical, -1);
        view->SetupScrollRect(Records(5), {}, false, false);
        EXPECT_EQ(view->totalCount, -1) << "an endless list stays endless";
        EXPECT_EQ(Values(), (std::vector<int>{100, 101, 102, 103, 104, 100}));
        EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4, 0}));
        ExpectRowsCoverTheView();

        // 75 back: two rows join at the head (the last records), the end row
        // that left the view goes back, and what showed stays where it was.
        RecordingCell* first = Cells().front();
        const float firstHead = Extent(static_cast<engine::RectTransform*>(first->transform())).first;
        Scroll(-75);
        EXPECT_EQ(Values(), (std::vector<int>{103, 104, 100, 101, 102, 103, 104}));
        EXPECT_EQ(view->itemTypeStart, 3);
        EXPECT_EQ(view->itemTypeEnd, 10);
        EXPECT_NEAR(Extent(static_cast<engine::RectTransform*>(first->transform())).first, firstHead + 75, 0.01f);
        ExpectRowsCoverTheView();

        // Far forward in one jump (29 rows and a half): the head row number
        // keeps within the data, and the rows are still the few recycled ones.
        Scroll(75 + 29 * kRow + 25);
        EXPECT_EQ(view->itemTypeStart, 29 % 5);
        EXPECT_EQ(Values(), (std::vector<int>{104, 100, 101, 102, 103, 104, 100}));
        EXPECT_NEAR(Extent(view->content()).first, -25.0f, 0.01f) << "half of row 29 shows";
        ExpectRowsCoverTheView();
        EXPECT_EQ(m_Bound, 6 + 2 + 31) << "the first six, two at the head, then rows 5 to 35";
        EXPECT_LE(m_Seen.size(), 8u) << "rows come from the pool, not from new copies";

        engine::Object::DestroyImmediate(view->gameObject());
        m_Seen.clear();
        m_Bound = 0;
    }
}

TEST_F(LoopScrollFixture, AFiniteListShowsOnlyItsRowsAndStopsAtItsEnds) {
    for (const Axis& axis : kAxes) {
        SCOPED_TRACE(axis.name);
        LoopScrollRect* view = Make(axis.vertical, 0);
        view->m_Inertia = false;
        view->SetupScrollRect(Records(8), {}, false, false);
        EXPECT_EQ(view->totalCount, 8);
        EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        Scroll(-40);  // pulled before the first row: no row joins
        EXPECT_EQ(view->itemTypeStart, 0);
        EXPECT_EQ(Indices().front(), 0);
        Step(60);  // the elastic edge brings it back
        EXPECT_NEAR(Extent(view->content()).first, 0.0f, 0.5f);
        Scroll(2 * kRow + 30);  // past the last row
        EXPECT_EQ(Indices().back(), 7) << "nothing past the last record";
        EXPECT_EQ(view->itemTypeEnd, 8);
        Step(60);
        EXPECT_NEAR(Scrolled(), 2 * kRow, 0.5f) << "the end springs back to the view's end";
        ExpectRowsCoverTheView();
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(LoopScrollFixture, RowsAreBoundInOrderWithTheSelectionActionAndTheView) {
    LoopScrollRect* view = Make(true, 0);
    std::vector<std::string> journal;
    view->OnSetupItemStart = LoopScrollRect::SlotAction([&](Zestrun::UIScrollItemSlotBase* c) {
        static_cast<RecordingCell*>(c)->journal = &journal;
        journal.push_back("start " + std::to_string(c->Index()));
    });
    view->OnSetupItemFinish = LoopScrollRect::SlotAction(
        [&](Zestrun::UIScrollItemSlotBase* c) { journal.push_back("finish " + std::to_string(c->Index())); });
    std::vector<int> selected;
    view->SetupScrollRect(Records(2), LoopScrollRect::SelectAction([&](std::any r) {
                              selected.push_back(std::any_cast<int>(r));
                          }),
                          false, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"start 0", "setup", "pass", "finish 0", "start 1", "setup", "pass",
                                                 "finish 1"}));
    ASSERT_EQ(Cells().size(), 2u) << "two records fill only part of the view";
    for (RecordingCell* c : Cells()) {
        EXPECT_EQ(c->passed, view);
        ASSERT_TRUE(c->OnSlotSelected);
        c->OnSlotSelected(c->m_SlotData);
    }
    EXPECT_EQ(selected, (std::vector<int>{100, 101}));
    EXPECT_TRUE(view->m_ClearDataWhenDisable);
}

TEST_F(LoopScrollFixture, RefreshCellsRebindsTheRowsInViewToTheirRecords) {
    struct Case {
        const char* name;
        int32_t totalCount;
        int before, after;        // records bound first and then
        float scrolled;           // how far the list was moved before the refresh
        std::vector<int> values;  // the rows' records after the refresh
        std::vector<int> indices;
    };
    const Case cases[] = {
        // Scrolled to row 4; three records: the head wraps to 0.
        {"endless, fewer records", -1, 5, 3, 4 * kRow, {200, 201, 202, 200, 201, 202}, {0, 1, 2, 0, 1, 2}},
        {"endless, same count", -1, 5, 5, kRow, {201, 202, 203, 204, 200, 201}, {1, 2, 3, 4, 0, 1}},
        // A finite list gives back the rows past its last record.
        {"finite, fewer records", 0, 8, 3, 0, {200, 201, 202}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopScrollRect* view = Make(true, c.totalCount);
        view->SetupScrollRect(Records(c.before), {}, false, false);
        if (c.scrolled != 0) Scroll(c.scrolled);
        const std::set<Zestrun::UIScrollItemSlotBase*> objects(m_Seen);
        const int boundBefore = m_Bound;
        const std::vector<int> next = Records(c.after, 200);
        view->SetupScrollRect(&next, {}, true, false);
        EXPECT_EQ(Values(), c.values);
        EXPECT_EQ(Indices(), c.indices);
        EXPECT_EQ(m_Bound, boundBefore) << "rebinding makes no row";
        for (RecordingCell* cell : Cells()) EXPECT_TRUE(objects.count(cell)) << "the rows in view are kept";
        EXPECT_EQ(view->totalCount, c.totalCount < 0 ? -1 : c.after);
        engine::Object::DestroyImmediate(view->gameObject());
        m_Seen.clear();
        m_Bound = 0;
    }
}

TEST_F(LoopScrollFixture, RangesBindTheirRecordsAsValuesEvenOverTheViewsOwnData) {
    LoopScrollRect* view = Make(true, 0);
    view->SetupScrollRect(Records(3), {}, false, false);
    // The view's own data as the range: read whole before it is replaced,
    // each record kept as it is (not wrapped in another std::any).
    view->SetupScrollRect(&view->m_DataList, {}, false, false);
    EXPECT_EQ(Values(), (std::vector<int>{100, 101, 102}));
    // A map's values bind as the records themselves, in key order.
    const std::map<int, int> byKey{{2, 302}, {1, 301}};
    const auto values = std::views::values(byKey);
    view->SetupScrollRect(&values, {}, false, false);
    EXPECT_EQ(Values(), (std::vector<int>{301, 302}));
    EXPECT_EQ(view->totalCount, 2);
    engine::Object::DestroyImmediate(view->gameObject());
}

TEST_F(LoopScrollFixture, NoDataClearsTheViewAndDisablingGivesTheRowsBackToThePool) {
    LoopScrollRect* view = Make(true, 0);
    view->SetupScrollRect(Records(10), {}, false, true);
    ASSERT_EQ(Cells().size(), 6u);
    const std::string kind = engine::TypeOf<RecordingCell>()->FullName();
    Zestrun::UIObjectPool* pool = Zestrun::UIObjectPool::I();

    view->gameObject()->SetActive(false);
    EXPECT_TRUE(view->cells().empty());
    EXPECT_EQ(pool->m_ObjectPool[kind].size(), 6u) << "parked under the cell's own kind";
    EXPECT_TRUE(view->m_DataList.empty()) << "cleared on disable as asked";

    view->gameObject()->SetActive(true);
    view->SetupScrollRect(Records(10), {}, false, false);
    Scroll(2 * kRow);
    EXPECT_EQ(view->itemTypeStart, 2);
    view->gameObject()->SetActive(false);
    EXPECT_EQ(view->m_DataList.size(), 10u) << "kept when not asked to clear";
    view->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Indices(), (std::vector<int>{2, 3, 4, 5, 6, 7})) << "rebuilt from the head row";
    EXPECT_EQ(m_Seen.size(), 6u);

    const std::array<int, 0>* none = nullptr;
    view->SetupScrollRect(none, {}, false, false);
    EXPECT_TRUE(view->cells().empty());
    EXPECT_EQ(view->totalCount, 0);
    EXPECT_EQ(view->itemTypeStart, 0);
    EXPECT_EQ(view->itemTypeEnd, 0);
    EXPECT_EQ(pool->m_ObjectPool[kind].size(), 6u);
}

// Every row alive, active, a child of the content in its place and showing
// the record of its index; nothing else left under the content.
void ExpectRowsShowTheirRecords(const LoopScrollRect* view, int first) {
    const engine::RectTransform* content = view->content();
    size_t active = 0;
    for (size_t i = 0; i < content->childCount(); ++i) active += content->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(active, view->cells().size()) << "no stray row under the content";
    for (size_t i = 0; i < view->cells().size(); ++i) {
        const auto* cell = static_cast<const RecordingCell*>(view->cells()[i].Get());
        ASSERT_NE(cell, nullptr) << "row " << i;
        EXPECT_TRUE(cell->gameObject()->activeSelf()) << "row " << i;
        EXPECT_EQ(cell->transform()->parent(), content);
        EXPECT_EQ(cell->transform()->GetSiblingIndex(), static_cast<int>(i));
        EXPECT_EQ(cell->value(), first + cell->Index()) << "row " << i;
    }
}

TEST_F(LoopScrollFixture, ARefillKeepsTheRowsStandingAndBindsEachAfresh) {
    for (const Axis& axis : kAxes) {
        SCOPED_TRACE(axis.name);
        LoopScrollRect* view = Make(axis.vertical, 0);
        view->SetupScrollRect(Records(10), {}, false, false);
        Scroll(2 * kRow + 20);
        const std::vector<RecordingCell*> before = Cells();
        // Left odd by a bind: one row hidden, one scaled.
        before[1]->gameObject()->SetActive(false);
        before[2]->transform()->SetLocalScale({2, 2, 2});
        const int bound = m_Bound;
        std::vector<int> disables;
        for (RecordingCell* c : before) disables.push_back(c->disables);
        view->SetupScrollRect(Records(10, 200), {}, false, false);
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i]->gameObject()->activeSelf() && i < Cells().size())
                EXPECT_EQ(before[i]->disables, disables[i]) << "row " << i << " stood through the refill";
        EXPECT_EQ(Indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(Values(), (std::vector<int>{200, 201, 202, 203, 204, 205}));
        EXPECT_EQ(m_Bound, bound + static_cast<int>(before.size())) << "every standing row bound again";
        EXPECT_EQ(m_Seen.size(), before.size()) << "the standing rows kept, no new ones made";
        for (RecordingCell* c : Cells()) {
            EXPECT_GE(c->resets, 1) << "told to reset before its new bind";
            EXPECT_EQ(c->transform()->localScale(), engine::Vector3(1, 1, 1));
        }
        ExpectRowsShowTheirRecords(view, 200);
        ExpectRowsCoverTheView();
        engine::Object::DestroyImmediate(view->gameObject());
        ForgetPooledCells();
        m_Seen.clear();
        m_Bound = 0;
    }
}

TEST_F(LoopScrollFixture, ABindThatUndoesTheRefillLeavesASoundList) {
    struct Case {
        const char* name;
        int records;  // records bound by the refill under test
        // Done from the third bind of the second refill.
        std::function<void(LoopScrollRect*, Zestrun::UIScrollItemSlotBase*)> act;
        int first;  // record of index 0 afterwards
    };
    const Case cases[] = {
        {"the cell destroyed", 10, [](LoopScrollRect*, auto* c) { engine::Object::DestroyImmediate(c->gameObject()); }, 200},
        {"the cell deactivated", 10, [](LoopScrollRect*, auto* c) { c->gameObject()->SetActive(false); }, 200},
        {"the cell moved out", 10, [](LoopScrollRect*, auto* c) { c->transform()->SetParent(nullptr, false); }, 200},
        {"fewer records bound", 10,
         [](LoopScrollRect* v, auto*) { v->SetupScrollRect(Records(2, 300), {}, false, false); }, 300},
        {"the rows refreshed with fewer records", 10,
         [](LoopScrollRect* v, auto*) { v->SetupScrollRect(Records(2, 300), {}, true, false); }, 300},
        {"the rows cleared", 10, [](LoopScrollRect* v, auto*) { v->ClearCells(); }, 200},
        {"the view disabled", 10, [](LoopScrollRect* v, auto*) { v->gameObject()->SetActive(false); }, 200},
        {"the template destroyed", 10,
         [](LoopScrollRect* v, auto*) { engine::Object::DestroyImmediate(v->m_ItemTemplate->gameObject()); }, 200},
        {"the view destroyed", 10, [](LoopScrollRect* v, auto*) { engine::Object::DestroyImmediate(v->gameObject()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopScrollRect* view = Make(true, 0);
        view->SetupScrollRect(Records(10), {}, false, false);
        const engine::Ref<LoopScrollRect> alive(view);
        int binds = 0;
        view->OnSetupItemFinish = LoopScrollRect::SlotAction([&](Zestrun::UIScrollItemSlotBase* cell) {
            if (++binds == 3) c.act(view, cell);
        });
        view->SetupScrollRect(Records(c.records, 200), {}, false, false);
        Step();
        if (!alive) continue;
        if (!view->isActiveAndEnabled()) {
            EXPECT_TRUE(view->cells().empty()) << "a disabled view holds no rows";
            ExpectRowsShowTheirRecords(view, c.first);
        } else if (!view->m_ItemTemplate) {
            EXPECT_EQ(view->cells().size(), 3u) << "the rows bound before the template went";
        } else if (c.first != 200) {
            ExpectRowsShowTheirRecords(view, c.first);
        } else {
            // The refill's rows, the disturbed one aside, show their records.
            for (RecordingCell* cell : Cells())
                if (cell->gameObject()->activeSelf()) EXPECT_EQ(cell->value(), 200 + cell->Index());
        }
        // A second refill, undisturbed, is whole again.
        view->OnSetupItemFinish = {};
        view->gameObject()->SetActive(true);
        view->SetupScrollRect(Records(10, 400), {}, false, false);
        if (view->m_ItemTemplate) {
            ExpectRowsShowTheirRecords(view, 400);
            ExpectRowsCoverTheView();
        } else {
            EXPECT_TRUE(view->cells().empty()) << "no template, no rows";
            EXPECT_EQ(view->content()->childCount(), 0u) << "the old rows went back to the pool";
        }
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

TEST_F(LoopScrollFixture, ARowScrolledInThatRebindsTheListLeavesASoundList) {
    struct Case {
        const char* name;
        int records;  // records the row's bind binds in its stead
        bool refresh;
    };
    const Case cases[] = {{"no records", 0, false}, {"two records", 2, false}, {"two records, refreshed", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopScrollRect* view = Make(true, 0);
        view->SetupScrollRect(Records(10), {}, false, false);
        bool done = false;
        view->OnSetupItemFinish = LoopScrollRect::SlotAction([&](Zestrun::UIScrollItemSlotBase*) {
            if (std::exchange(done, true)) return;
            view->SetupScrollRect(Records(c.records, 300), {}, c.refresh, false);
        });
        Scroll(kRow + 10);  // row 6 joins at the end, and its bind rebinds the list
        EXPECT_TRUE(done);
        Step();
        EXPECT_LE(view->cells().size(), static_cast<size_t>(c.records));
        ExpectRowsShowTheirRecords(view, 300);
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

// --- the spin ------------------------------------------------------------------

class LoopSpinFixture : public LoopScrollFixture {
protected:
    // Runs a spin on an endless list of ten records at 600 units a second
    // (ten a frame at 60 frames a second) and records how far each frame moved.
    void Spin(int32_t index, float speed, float timeStop, bool slowDown, int pauseAfter = -1, int pauseFor = 0) {
        LoopScrollRect* view = Make(true, -1);
        view->SetupScrollRect(Records(10), {}, false, false);
        view->OnLoopAnimEnd = engine::Delegate<void()>([this] { ++m_Ends; });
        float last = Scrolled();
        view->StartRoutine(view->LoopScrollWaitTime(index, speed, timeStop, slowDown));
        for (int frame = 0; frame < 200 && m_Ends == 0; ++frame) {
            const float now = Scrolled();
            // Ten records of 50 repeat every 500 units.
            float step = now - last;
            if (step < -250) step += 500;
            if (step > 250) step -= 500;
            m_Steps.push_back(step);
            last = now;
            if (frame == pauseAfter) {
                engine::PointerEventData press;
                press.position = {640, 360};
                view->OnBeginDrag(press);
                ASSERT_TRUE(view->dragging());
                for (int i = 0; i < pauseFor; ++i) {
                    Step();
                    EXPECT_EQ(m_Ends, 0) << "the spin's clock stands while dragged";
                    EXPECT_NEAR(Scrolled(), last, 1e-3f) << "no spin while dragged";
                }
                view->OnEndDrag(press);
            }
            Step();
        }
    }
    int Count(float step) const {
        int n = 0;
        for (float s : m_Steps) n += std::fabs(s - step) < 0.05f;
        return n;
    }

    std::vector<float> m_Steps;  // distance moved per frame, from the start call on
    int m_Ends = 0;              // OnLoopAnimEnd calls
};

TEST_F(LoopSpinFixture, ASpinRunsAtFullSpeedThenAFifthOfItForTheLastFifthOfItsTime) {
    Spin(3, 600, 0.5f, true);
    EXPECT_EQ(m_Ends, 1);
    // 0.4 s at 10 a frame, 0.1 s at 2 a frame; each is one frame either way
    // of its share as float time adds up.
    EXPECT_GE(Count(10), 23);
    EXPECT_LE(Count(10), 25);
    EXPECT_GE(Count(2), 5);
    EXPECT_LE(Count(2), 7);
    EXPECT_GE(Count(10) + Count(2), 29) << "half a second of frames";
    EXPECT_LE(Count(10) + Count(2), 31);
    // The full-speed frames all come first.
    size_t firstSlow = 0;
    while (firstSlow < m_Steps.size() && std::fabs(m_Steps[firstSlow] - 2) > 0.05f) ++firstSlow;
    for (size_t i = firstSlow; i < m_Steps.size(); ++i) EXPECT_LT(std::fabs(m_Steps[i]), 2.05f) << i;
    // Then the rows are rebuilt from the chosen record at the view's head.
    EXPECT_EQ(m_View->itemTypeStart, 3);
    EXPECT_EQ(Values().front(), 103);
    EXPECT_NEAR(Extent(m_View->content()).first, 0.0f, 1e-3f);
    ExpectRowsCoverTheView();
}

TEST_F(LoopSpinFixture, WithoutSlowDownTheSpinKeepsItsSpeed) {
    Spin(0, 600, 0.5f, false);
    EXPECT_EQ(m_Ends, 1);
    EXPECT_EQ(Count(2), 0);
    EXPECT_GE(Count(10), 29);
    EXPECT_LE(Count(10), 31);
}

TEST_F(LoopSpinFixture, DraggingPausesTheSpinAndItsClock) {
    Spin(0, 600, 0.5f, false, 5, 60);
    EXPECT_EQ(m_Ends, 1);
    EXPECT_GE(Count(10), 29) << "the paused second is not counted";
    EXPECT_LE(Count(10), 31);
}

TEST_F(LoopSpinFixture, ABadIndexOrSpeedWarnsAndTheViewBindsNothingPastItsData) {
    struct Case {
        const char* name;
        int32_t totalCount;
        int32_t index;
        float speed;
        const char* warning;  // none: no warning
        int headIndex;        // the head row's data index afterwards
    };
    const Case cases[] = {
        {"finite, past the end", 0, 15, 600, "invalid index 15", 9},
        {"finite, negative", 0, -2, 600, "invalid index -2", 0},
        {"endless, zero speed", -1, 4, 0, "invalid speed 0", 4},
        {"endless, negative speed", -1, 4, -5, "invalid speed -5", 4},
        {"endless, past the data: wraps", -1, 23, 600, nullptr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        LoopScrollRect* view = Make(true, c.totalCount);
        view->SetupScrollRect(Records(10), {}, false, false);
        int ends = 0;
        view->OnLoopAnimEnd = engine::Delegate<void()>([&] { ++ends; });
        const float start = Scrolled();
        float furthest = 0;
        view->StartRoutine(view->LoopScrollWaitTime(c.index, c.speed, 0.2f, false));
        int frames = 0;
        for (; frames < 100 && ends == 0; ++frames) {
            furthest = std::max(furthest, std::fabs(Scrolled() - start));
            Step();
        }
        EXPECT_EQ(ends, 1);
        if (c.warning) {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1);
            EXPECT_GE(frames, 1) << "the warning waits a frame";
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        }
        if (c.totalCount < 0 && c.speed <= 0) EXPECT_EQ(furthest, 0.0f) << "a bad speed never moves the list";
        ASSERT_FALSE(Cells().empty());
        EXPECT_EQ(Indices().front(), c.headIndex);
        for (int i : Indices()) {
            EXPECT_GE(i, 0);
            EXPECT_LT(i, 10) << "no row past the data";
        }
        engine::Object::DestroyImmediate(view->gameObject());
    }
}

}  // namespace
}  // namespace popups_test
