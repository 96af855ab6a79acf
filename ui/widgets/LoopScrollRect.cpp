#include "ui/widgets/LoopScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "arena/ui/UIObjectPool.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "foundation/text/CompositeFormat.h"

BD_REGISTER_TYPE(Zestrun::LoopScrollRect)

namespace Zestrun {

namespace {

// Pool key of a cell's kind: the full name of its class.
std::string KindOf(const UIScrollItemSlotBase* cell) {
    if (const engine::Type* type = cell->GetType()) return type->FullName();
    return engine::TypeOf<UIScrollItemSlotBase>()->FullName();
}

engine::RectTransform* RectOf(const UIScrollItemSlotBase* cell) {
    return engine::RectTransform::Cast(cell->transform());
}

// A bound on the rows one measurement may add or give back, so that no
// layout (however far the content jumped) can hold the frame for good.
constexpr int kMaxRowChanges = 100000;

}  // namespace

void LoopScrollRect::Reflect(engine::TypeBuilder<LoopScrollRect>& type) {
    type.Base<engine::ScrollRect>()
        .Field("m_ItemTemplate", &LoopScrollRect::m_ItemTemplate)
        .Field("totalCount", &LoopScrollRect::totalCount)
        .Field("m_ClearDataWhenDisable", &LoopScrollRect::m_ClearDataWhenDisable)
        .Method("RefreshCells", &LoopScrollRect::RefreshCells)
        .Method("ClearCells", &LoopScrollRect::ClearCells);
}

// --- the axis -------------------------------------------------------------------

int LoopScrollRect::Axis() const {
    const engine::Vector2 v = GetVector(1.0f);
    return std::fabs(v.y) > std::fabs(v.x) ? 1 : 0;
}

float LoopScrollRect::Along(const engine::Vector3& p) const {
    // GetDimension is positive where the content moves to show later rows;
    // later rows themselves lie the other way.
    return -GetDimension(engine::Vector2(p.x, p.y));
}

int32_t LoopScrollRect::DataIndex(int32_t row) const {
    const auto n = static_cast<int32_t>(m_DataList.size());
    if (!endless() || n == 0) return row;
    const int32_t r = row % n;
    return r < 0 ? r + n : r;
}

void LoopScrollRect::NormalizeRows() {
    const auto n = static_cast<int32_t>(m_DataList.size());
    if (!endless() || n == 0) return;
    const int32_t wrapped = DataIndex(itemTypeStart);
    itemTypeEnd += wrapped - itemTypeStart;
    itemTypeStart = wrapped;
}

bool LoopScrollRect::CanAddAtEnd() const {
    return endless() ? !m_DataList.empty() : itemTypeEnd < totalCount;
}

bool LoopScrollRect::CanAddAtStart() const { return endless() ? !m_DataList.empty() : itemTypeStart > 0; }

// --- binding ----------------------------------------------------------------------

void LoopScrollRect::BindData(SelectAction selectAction, bool isRefresh) {
    if (totalCount >= 0) totalCount = static_cast<int32_t>(m_DataList.size());
    OnSlotSelectCallback = std::move(selectAction);
    if (isRefresh)
        RefreshCells();
    else
        RefillCells(0);
}

void LoopScrollRect::SetupCell(UIScrollItemSlotBase* cell, int32_t dataIndex) {
    cell->OnSlotSelected = OnSlotSelectCallback;
    cell->SetIndex(dataIndex);
    if (OnSetupItemStart) OnSetupItemStart(cell);
    if (dataIndex >= 0 && static_cast<size_t>(dataIndex) < m_DataList.size()) cell->SetupSlot(m_DataList[dataIndex]);
    cell->PassScrollRectToItem(this);
    if (OnSetupItemFinish) OnSetupItemFinish(cell);
}

void LoopScrollRect::RefreshCells() {
    if (!isActiveAndEnabled()) return;
    ++m_Rebuilds;
    const auto n = static_cast<int32_t>(m_DataList.size());
    if (endless() && n > 0) {
        auto wrap = [n](int32_t& i) {
            if (i >= n) i = 0;
            else if (i < 0) i = n - 1;
        };
        wrap(itemTypeStart);
        wrap(itemTypeEnd);
    }
    const engine::Ref<LoopScrollRect> self(this);
    int32_t d = itemTypeStart;
    std::vector<engine::Ref<UIScrollItemSlotBase>> kept;
    const std::vector<engine::Ref<UIScrollItemSlotBase>> rows = m_Cells;
    for (const engine::Ref<UIScrollItemSlotBase>& row : rows) {
        UIScrollItemSlotBase* cell = row.Get();
        if (!cell) continue;
        if (endless() || d < totalCount) {
            const int32_t i = DataIndex(d);
            cell->SetIndex(i);
            if (i >= 0 && i < n) cell->SetupSlot(m_DataList[i]);
            if (!self) return;
            ++d;
            kept.push_back(row);
        } else {
            ReturnCell(cell);
        }
    }
    m_Cells = std::move(kept);
    itemTypeEnd = d;
    PlaceCells();
    UpdateBounds();
}

void LoopScrollRect::ClearCells() {
    itemTypeStart = itemTypeEnd = 0;
    if (totalCount >= 0) totalCount = 0;
    ReturnAllCells();
    PlaceCells();
}

void LoopScrollRect::RefillCells(int32_t offset) {
    const uint64_t rebuild = ++m_Rebuilds;
    std::vector<engine::Ref<UIScrollItemSlotBase>> standing = std::move(m_Cells);
    m_Cells.clear();
    m_Cells.reserve(standing.size());
    StopMovement();
    const auto n = static_cast<int32_t>(m_DataList.size());
    if (endless())
        offset = n > 0 ? DataIndex(offset) : 0;
    else
        offset = std::clamp(offset, 0, std::max(totalCount - 1, 0));
    itemTypeStart = itemTypeEnd = offset;
    engine::RectTransform* content = m_Content.Get();
    // The rows standing are kept for the rows from the offset and bound
    // afresh, as if just taken from the pool; the rest go back.
    size_t kept = 0;
    if (content && isActiveAndEnabled()) {
        const engine::Ref<LoopScrollRect> self(this);
        for (; kept < standing.size() && CanAddAtEnd(); ++kept) {
            UIScrollItemSlotBase* cell = standing[kept].Get();
            if (!Reusable(cell)) break;
            m_Cells.push_back(standing[kept]);
            Rebind(cell, static_cast<int>(m_Cells.size()) - 1);
            SetupCell(cell, DataIndex(itemTypeEnd++));
            // A bind that destroyed the view, or rebuilt, refreshed or
            // cleared its rows, leaves the rows not yet bound to go back.
            if (!self || m_Rebuilds != rebuild) {
                ReturnCells(standing, kept + 1);
                return;
            }
        }
    }
    ReturnCells(standing, kept);
    if (content) {
        AnchorContentHead();
        PlaceCells();
        engine::Vector2 position = content->anchoredPosition();
        position[Axis()] = 0;
        content->SetAnchoredPosition(position);
    }
    UpdateBounds();
}

bool LoopScrollRect::Reusable(const UIScrollItemSlotBase* cell) const {
    const UIScrollItemSlotBase* templ = m_ItemTemplate.Get();
    // A row moved elsewhere, or of a kind other than the template's, is not
    // the view's to keep; with the template gone no row is made or kept.
    return cell && templ && cell->gameObject()->IsAlive() && cell->GetType() == templ->GetType() &&
           cell->transform()->parent() == m_Content.Get();
}

void LoopScrollRect::Rebind(UIScrollItemSlotBase* cell, int sibling) {
    engine::GameObject* go = cell->gameObject();
    engine::Transform* t = cell->transform();
    // What the pool does to a row it hands out: active, unscaled, in its
    // place among the rows, and told to reset before its bind.
    if (!go->activeSelf()) go->SetActive(true);
    if (t->localScale() != engine::Vector3(1, 1, 1)) t->SetLocalScale({1, 1, 1});
    if (t->GetSiblingIndex() != sibling) t->SetSiblingIndex(sibling);
    go->SendMessage("ResetSlot");
}

void LoopScrollRect::ReturnCells(const std::vector<engine::Ref<UIScrollItemSlotBase>>& rows, size_t from) {
    for (size_t i = rows.size(); i > from; --i) ReturnCell(rows[i - 1].Get());
}

// --- rows ---------------------------------------------------------------------------

UIScrollItemSlotBase* LoopScrollRect::TakeCell(int32_t row, bool atHead) {
    UIScrollItemSlotBase* templ = m_ItemTemplate.Get();
    engine::RectTransform* content = m_Content.Get();
    // A pool destroyed with its scene is not made again for a view that goes too.
    if (!templ || !content || UIObjectPool::IsDestroy()) return nullptr;
    UIScrollItemSlotBase* cell = UIObjectPool::I()->CreateObject(templ, content, KindOf(templ));
    if (!cell) return nullptr;
    if (engine::RectTransform* rect = RectOf(cell)) {
        // The view places its rows from the head along the axis.
        const int axis = Axis();
        const float head = GetVector(1.0f)[axis] > 0 ? 1.0f : 0.0f;
        engine::Vector2 lo = rect->anchorMin(), hi = rect->anchorMax();
        if (lo[axis] != head || hi[axis] != head) {
            lo[axis] = hi[axis] = head;
            rect->SetAnchorMin(lo);
            rect->SetAnchorMax(hi);
        }
    }
    if (atHead) {
        cell->transform()->SetAsFirstSibling();
        m_Cells.insert(m_Cells.begin(), engine::Ref<UIScrollItemSlotBase>(cell));
    } else {
        cell->transform()->SetAsLastSibling();
        m_Cells.emplace_back(cell);
    }
    SetupCell(cell, DataIndex(row));
    return cell;
}

void LoopScrollRect::ReturnCell(UIScrollItemSlotBase* cell) {
    // A row destroyed with its tree (or elsewhere) is gone already.
    if (!cell || !cell->gameObject()->IsAlive() || UIObjectPool::IsDestroy()) return;
    UIObjectPool::I()->returnObjectToPool(KindOf(cell), cell->gameObject());
}

void LoopScrollRect::ReturnAllCells() {
    ++m_Rebuilds;
    const std::vector<engine::Ref<UIScrollItemSlotBase>> rows = std::move(m_Cells);
    m_Cells.clear();
    ReturnCells(rows, 0);
}

void LoopScrollRect::AnchorContentHead() {
    engine::RectTransform* content = m_Content.Get();
    if (!content) return;
    const int axis = Axis();
    const float head = GetVector(1.0f)[axis] > 0 ? 1.0f : 0.0f;
    engine::Vector2 lo = content->anchorMin(), hi = content->anchorMax(), pivot = content->pivot();
    if (lo[axis] == head && hi[axis] == head && pivot[axis] == head) return;
    lo[axis] = hi[axis] = pivot[axis] = head;
    content->SetAnchorMin(lo);
    content->SetAnchorMax(hi);
    content->SetPivot(pivot);
}

void LoopScrollRect::PlaceCells() {
    engine::RectTransform* content = m_Content.Get();
    if (!content) return;
    const int axis = Axis();
    const float toward = GetVector(1.0f)[axis];  // +1: rows go down the axis (vertical), -1: up it
    const float head = toward > 0 ? 1.0f : 0.0f;
    float offset = 0;
    // Placing a row moves it without resizing anything, so the content's
    // rect, the rows' parent rect, holds through the loop.
    const engine::Rect within = content->rect();
    for (const engine::Ref<UIScrollItemSlotBase>& row : m_Cells) {
        UIScrollItemSlotBase* cell = row.Get();
        engine::RectTransform* rect = cell ? RectOf(cell) : nullptr;
        if (!rect) continue;
        const float size = rect->parent() == content ? GetSize(rect->RectWithin(within)) : GetSize(rect->rect());
        engine::Vector2 position = rect->anchoredPosition();
        position[axis] = -toward * (offset + std::fabs(head - rect->pivot()[axis]) * size);
        if (position != rect->anchoredPosition()) rect->SetAnchoredPosition(position);
        offset += size;
    }
    if (content->rect().size()[axis] != offset) content->SetSizeWithCurrentAnchors(axis, offset);
}

void LoopScrollRect::ShiftContent(const engine::Vector2& v) {
    engine::RectTransform* content = m_Content.Get();
    if (!content) return;
    content->SetAnchoredPosition(content->anchoredPosition() + v);
    m_PrevPosition += v;
    m_ContentStartPosition += v;
}

// --- recycling ------------------------------------------------------------------------

void LoopScrollRect::UpdateBounds() {
    ScrollRect::UpdateBounds();
    if (m_UpdatingItems) return;
    if (UpdateItems()) ScrollRect::UpdateBounds();
}

bool LoopScrollRect::UpdateItems() {
    engine::RectTransform* content = m_Content.Get();
    if (!content || !isActiveAndEnabled()) return false;
    m_UpdatingItems = true;
    const engine::Ref<LoopScrollRect> self(this);
    bool changed = false;
    // Rows destroyed elsewhere leave the list.
    const size_t before = m_Cells.size();
    std::erase_if(m_Cells, [](const engine::Ref<UIScrollItemSlotBase>& r) { return !r; });
    if (m_Cells.size() != before) changed = true;
    if (m_Cells.empty()) AnchorContentHead();
    if (changed || m_Cells.empty()) PlaceCells();

    const float a = Along(m_ViewBounds.min()), b = Along(m_ViewBounds.max());
    const float v0 = std::min(a, b), v1 = std::max(a, b);
    // The content's extent along the list: the measure just taken, unless
    // the rows were placed again since.
    if (changed || m_Cells.empty()) ScrollRect::UpdateBounds();
    const float e0 = Along(m_ContentMin), e1 = Along(m_ContentMax);
    float c0 = std::min(e0, e1), c1 = std::max(e0, e1);

    engine::Vector2 moved(0, 0);
    auto sizeOf = [this](const engine::Ref<UIScrollItemSlotBase>& r) {
        const UIScrollItemSlotBase* cell = r.Get();
        const engine::RectTransform* rect = cell ? RectOf(cell) : nullptr;
        return rect ? GetSize(rect->rect()) : 0.0f;
    };
    for (int guard = 0; guard < kMaxRowChanges; ++guard) {
        if (m_Cells.size() > 1) {
            const float first = sizeOf(m_Cells.front());
            if (c0 + first <= v0) {  // the head row lies wholly before the view
                UIScrollItemSlotBase* cell = m_Cells.front().Get();
                m_Cells.erase(m_Cells.begin());
                ReturnCell(cell);
                ++itemTypeStart;
                NormalizeRows();
                c0 += first;
                moved -= GetVector(first);
                changed = true;
                continue;
            }
            const float last = sizeOf(m_Cells.back());
            if (c1 - last >= v1) {  // the end row lies wholly past the view
                UIScrollItemSlotBase* cell = m_Cells.back().Get();
                m_Cells.pop_back();
                ReturnCell(cell);
                --itemTypeEnd;
                c1 -= last;
                changed = true;
                continue;
            }
        }
        const bool atEnd = c1 < v1 && CanAddAtEnd();
        const bool atHead = !atEnd && c0 > v0 && CanAddAtStart();
        if (!atEnd && !atHead) break;
        const uint64_t rebuilds = m_Rebuilds;
        UIScrollItemSlotBase* cell = TakeCell(atEnd ? itemTypeEnd : itemTypeStart - 1, atHead);
        if (!self) return true;
        // A bind that rebuilt, refreshed or cleared the rows has placed them
        // anew: this pass's measures are stale, the next one goes on.
        if (m_Rebuilds != rebuilds) {
            m_UpdatingItems = false;
            return true;
        }
        if (!cell) break;
        changed = true;
        const float size = sizeOf(atHead ? m_Cells.front() : m_Cells.back());
        if (!(size > 0)) {
            // A row without extent would never cover the view.
            if (!m_WarnedSize)
                engine::Log::Warning("LoopScrollRect: " + DescribeForLog() + " has a row template without size; no rows are shown");
            m_WarnedSize = true;
            if (atHead)
                m_Cells.erase(m_Cells.begin());
            else
                m_Cells.pop_back();
            ReturnCell(cell);
            break;
        }
        if (atEnd) {
            ++itemTypeEnd;
            c1 += size;
        } else {
            --itemTypeStart;
            NormalizeRows();
            c0 -= size;
            moved += GetVector(size);
        }
    }
    if (changed) {
        if (moved != engine::Vector2(0, 0)) ShiftContent(moved);
        PlaceCells();
    }
    m_UpdatingItems = false;
    return changed;
}

// --- lifetime ---------------------------------------------------------------------------

void LoopScrollRect::OnDisabled() {
    ScrollRect::OnDisabled();
    ReturnAllCells();
    itemTypeEnd = itemTypeStart;
    if (m_ClearDataWhenDisable) m_DataList.clear();
    if (engine::RectTransform* content = m_Content.Get(); content && content->gameObject()->IsAlive()) PlaceCells();
}

// --- the spin -----------------------------------------------------------------------------

engine::Routine LoopScrollRect::LoopScrollWaitTime(int32_t index, float speed, float timeStop, bool slowDown) {
    const engine::Ref<LoopScrollRect> self(this);
    if (!endless() && (index < 0 || index >= totalCount)) {
        engine::Log::Warning(CompositeFormat::Format("invalid index {0}", index));
        co_yield nullptr;
        if (!self) co_return;
    }
    if (!(speed > 0)) {
        engine::Log::Warning(CompositeFormat::Format("invalid speed {0}", speed));
        co_yield nullptr;
        if (!self) co_return;
    }
    if (endless()) {
        float current = speed;
        const float slowDownTime = timeStop * 0.8f;
        float elapsed = 0;
        while (elapsed < timeStop) {
            // While the player drags, the spin holds and its clock with it.
            if (!m_Dragging) {
                if (slowDown && elapsed >= slowDownTime) current = speed * 0.2f;
                const float dt = engine::Time::deltaTime();
                const float step = dt * current;
                if (step >= 0) {
                    if (engine::RectTransform* content = m_Content.Get()) {
                        const engine::Vector2 v = GetVector(step);
                        SetContentAnchoredPosition(content->anchoredPosition() + v);
                        m_PrevPosition += v;
                        m_ContentStartPosition += v;
                    }
                }
                elapsed += dt;
            }
            co_yield nullptr;
            if (!self) co_return;
        }
    }
    if (OnLoopAnimEnd) OnLoopAnimEnd();
    if (!self) co_return;
    RefillCells(index);
    UpdatePrevData();
}

}  // namespace Zestrun
