/*
 * Holds a list cell's record and callbacks between its setup and its next hand-out from the pool.
 */
#include "arena/ui/UIScrollItemSlotBase.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::UIScrollItemSlotBase)

namespace Zestrun {

void UIScrollItemSlotBase::Reflect(engine::TypeBuilder<UIScrollItemSlotBase>& type) {
    type.Base<engine::Component>().Method("ResetSlot", &UIScrollItemSlotBase::ResetSlot);
}

void UIScrollItemSlotBase::SetupSlot(std::any slotData) {
    CanDisplay = true;
    m_SlotData = std::move(slotData);
    if (!m_SlotData.has_value()) gameObject()->SetActive(false);
}

// Drops the previous owner's record and callbacks, so a reused cell cannot call back into the old
// list.
void UIScrollItemSlotBase::ResetSlot() {
    m_SlotData.reset();
    OnRefreshScrollList = {};
    OnSlotSelected = {};
}

}  // namespace Zestrun
