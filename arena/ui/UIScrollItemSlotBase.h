#pragma once
// Zestrun::UIScrollItemSlotBase — base of every arena list cell: the record
// it shows, its data index and the callbacks its owner sets. Cells come from
// and go back to the UI object pool, which sends them "ResetSlot" each time
// it hands one out.

#include <any>
#include <cstdint>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class LoopScrollRect;

class UIScrollItemSlotBase : public engine::Component {
    BD_REFLECT_OBJECT(UIScrollItemSlotBase)
public:
    std::any m_SlotData;                                // the record the cell shows
    engine::Delegate<void()> OnRefreshScrollList;       // redraws the whole list (set by the owner)
    engine::Delegate<void(std::any)> OnSlotSelected;    // selection callback, given the record
    int32_t m_Index = 0;                                // data index of the cell
    bool CanDisplay = false;                            // set by SetupSlot

    void SetIndex(int32_t index) { m_Index = index; }
    int32_t Index() const { return m_Index; }

    virtual void Refresh() {}
    // Records the data (an empty one deactivates the cell); subclasses call
    // it, then fill their widgets.
    virtual void SetupSlot(std::any slotData);
    virtual void ResetSlot();
    virtual void PassScrollRectToItem(LoopScrollRect* scrollRect) { (void)scrollRect; }
};

}  // namespace Zestrun
