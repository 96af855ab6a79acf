#pragma once
// Zestrun::LoopScrollRect — the arena menus' scroll view with recycled rows:
// only the rows in view exist, taken from the arena's UI object pool as they
// scroll in and given back as they scroll out. It is the engine's scroll
// view (drags, inertia, elastic edges, the wheel, scroll bars) with the
// content's rows managed here; the concrete views choose the axis.
//
// Rules it keeps:
//   - Rows are the content's children, head first, each at its own size
//     along the axis, touching. The view places them itself (head anchors
//     and pivot along the axis, offsets from the content's head) and sizes
//     the content to their total, so the content's extent is known at once,
//     inside the frame, without waiting for the canvas layout pass.
//   - Each time the bounds are measured, rows are added where the content
//     leaves part of the view uncovered and given back where a row lies
//     wholly outside the view (the last row is kept). A row added or
//     removed at the head moves the content by its size, and the drag start
//     and previous position with it, so what shows does not move and a drag
//     or the inertia goes on undisturbed.
//   - `itemTypeStart`..`itemTypeEnd` are the row numbers in view. A finite
//     list (`totalCount` >= 0) has rows 0..totalCount-1, a row's data index
//     its number. An endless list (`totalCount` < 0) wraps its numbers over
//     the data: a row shows entry (number mod count), and `itemTypeStart`
//     stays within the data while it scrolls; without data it shows nothing.
//   - A row is bound in one order: selection action, index, OnSetupItemStart,
//     SetupSlot with its entry (only when the data holds one), the view
//     handed over, OnSetupItemFinish. Rows return to the pool under their
//     own kind (the template's class name), so two lists of different cells
//     never trade cells.
//   - A refill keeps the rows standing (alive, under the content, of the
//     template's kind) for the rows from its offset, each readied as the
//     pool readies a row (active, unscaled, "ResetSlot") and bound afresh in
//     the order above; the rest go back. A bind that rebuilds, refreshes or
//     clears the rows, or destroys the view, ends the refill there, and ends
//     the measurement that took its row when it was scrolled in.
//   - Disabling gives every row back at once (and empties the data when
//     `m_ClearDataWhenDisable`); enabling builds the rows again from
//     `itemTypeStart`. Nothing goes back to a pool that was destroyed.

#include <any>
#include <cstdint>
#include <ranges>
#include <type_traits>
#include <vector>

#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Zestrun {

class LoopScrollRect : public engine::ScrollRect {
    BD_REFLECT_OBJECT(LoopScrollRect)
public:
    using SlotAction = engine::Delegate<void(UIScrollItemSlotBase*)>;
    using SelectAction = engine::Delegate<void(std::any)>;

    engine::Ref<UIScrollItemSlotBase> m_ItemTemplate;  // the row template (set in the scene)
    int32_t totalCount = 0;                            // number of rows; negative: endless over the data
    int32_t itemTypeStart = 0;                         // row number of the first row in view
    int32_t itemTypeEnd = 0;                           // one past the last row in view
    std::vector<std::any> m_DataList;                  // the bound records, one per data index
    SlotAction OnSetupItemStart;                       // a row was placed, before its data is set
    SlotAction OnSetupItemFinish;                      // a row is ready
    engine::Delegate<void()> OnLoopAnimEnd;            // a spin ended
    SelectAction OnSlotSelectCallback;                 // handed to every row as its selection action
    bool m_ClearDataWhenDisable = false;               // empty the data when the view is disabled

    // Binds a list of records: the view's data becomes a copy of them; a
    // finite list's count follows the list (an endless one stays endless);
    // then the rows in view are rebound (`isRefresh`) or rebuilt from 0.
    template <class T>
    void SetupScrollRect(const std::vector<T>& list, SelectAction selectAction, bool isRefresh,
                         bool clearDataWhenDisable) {
        m_ClearDataWhenDisable = clearDataWhenDisable;
        m_DataList.clear();
        m_DataList.reserve(list.size());
        for (const T& item : list) m_DataList.emplace_back(item);
        BindData(std::move(selectAction), isRefresh);
    }
    // The array and collection forms (a view of a map's values, say): no
    // data (null) clears the view. Each record is copied once, as its
    // value type, into a new list that then replaces the data, so a range
    // over the view's own data reads it whole.
    template <std::ranges::input_range C>
    void SetupScrollRect(const C* data, SelectAction selectAction, bool isRefresh, bool clearDataWhenDisable) {
        if (!data) {
            ClearCells();
            return;
        }
        using T = std::ranges::range_value_t<C>;
        std::vector<std::any> list;
        if constexpr (std::ranges::sized_range<const C>) list.reserve(std::ranges::size(*data));
        for (auto&& item : *data) {
            if constexpr (std::is_same_v<T, std::any>)
                list.emplace_back(item);  // a record kept as it is, not wrapped again
            else
                list.emplace_back(std::in_place_type<T>, item);
        }
        m_ClearDataWhenDisable = clearDataWhenDisable;
        m_DataList = std::move(list);
        BindData(std::move(selectAction), isRefresh);
    }

    // Rebinds every row in view to its record (index and SetupSlot); in a
    // finite list the rows past the last record go back to the pool.
    void RefreshCells();
    // Gives every row back and empties the view.
    void ClearCells();
    // Rebuilds the rows with row `offset` at the view's head (a finite list
    // keeps the offset within its rows, an endless one wraps it).
    void RefillCells(int32_t offset = 0);
    // Spins an endless list (pausing while dragged) and stops at `index`;
    // a finite list jumps there. Started by the caller.
    engine::Routine LoopScrollWaitTime(int32_t index, float speed, float timeStop, bool slowDown);
    using engine::ScrollRect::UpdatePrevData;

    bool endless() const { return totalCount < 0; }
    // The rows in view, head first.
    const std::vector<engine::Ref<UIScrollItemSlotBase>>& cells() const { return m_Cells; }

    void OnDisabled() override;

protected:
    // --- the axis, chosen by the concrete view -----------------------------
    // A row's size along the scroll axis, from its rect.
    virtual float GetSize(const engine::Rect& itemRect) const = 0;
    // The axis component of a vector, positive toward later rows.
    virtual float GetDimension(const engine::Vector2& vector) const = 0;
    // The content movement that shows `value` units further down the list.
    virtual engine::Vector2 GetVector(float value) const = 0;

    void UpdateBounds() override;

private:
    void BindData(SelectAction selectAction, bool isRefresh);
    // Adds and gives back rows until the view is covered; true when the rows changed.
    bool UpdateItems();
    bool CanAddAtEnd() const;
    bool CanAddAtStart() const;
    // Takes a row from the pool for row number `row`, at the head or the end; none on failure.
    UIScrollItemSlotBase* TakeCell(int32_t row, bool atHead);
    void SetupCell(UIScrollItemSlotBase* cell, int32_t dataIndex);
    static void ReturnCell(UIScrollItemSlotBase* cell);
    void ReturnAllCells();
    // Gives back rows[from..], the last first (static: safe after the view is gone).
    static void ReturnCells(const std::vector<engine::Ref<UIScrollItemSlotBase>>& rows, size_t from);
    // A standing row the view may keep through a refill.
    bool Reusable(const UIScrollItemSlotBase* cell) const;
    // Makes a kept row ready for its new bind, at child position `sibling`.
    void Rebind(UIScrollItemSlotBase* cell, int sibling);
    // Places the rows from the content's head and sizes the content to them.
    void PlaceCells();
    // Anchors the content's head (and its pivot) at the head along the axis.
    void AnchorContentHead();
    // Moves the content by `v`, and the drag start and previous position with it.
    void ShiftContent(const engine::Vector2& v);
    // The data index a row number shows.
    int32_t DataIndex(int32_t row) const;
    // Keeps an endless list's row numbers within its data.
    void NormalizeRows();
    int Axis() const;
    // Distance along the list of a point in the viewport's space.
    float Along(const engine::Vector3& viewPoint) const;

    std::vector<engine::Ref<UIScrollItemSlotBase>> m_Cells;  // rows in view, head first
    bool m_UpdatingItems = false;                           // inside UpdateItems (no nested updates)
    bool m_WarnedSize = false;                              // a row without size was reported
    uint64_t m_Rebuilds = 0;                                // counts refills, refreshes and give-backs
};

}  // namespace Zestrun
