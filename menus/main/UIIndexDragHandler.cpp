/*
 * Keeps the pointer position from the start of a drag and judges it once at the end, so a swipe
 * fires at most one event.
 */
#include "menus/main/UIIndexDragHandler.h"

#include "engine/ui/PointerEventData.h"

BD_REGISTER_TYPE(UIIndexDragHandler)

void UIIndexDragHandler::Reflect(engine::TypeBuilder<UIIndexDragHandler>& type) {
    type.Base<engine::Component>()
        .Field("m_Offset", &UIIndexDragHandler::m_Offset)
        .Field("OnDragLeft", &UIIndexDragHandler::OnDragLeft)
        .Field("OnDragRight", &UIIndexDragHandler::OnDragRight);
}

void UIIndexDragHandler::OnBeginDrag(engine::PointerEventData& data) { m_LastPosition = data.position; }

void UIIndexDragHandler::OnDrag(engine::PointerEventData&) {}

void UIIndexDragHandler::OnEndDrag(engine::PointerEventData& data) {
    // Positive for a move to the left: from x 500 to 380 gives 120, a left swipe when m_Offset is
    // 100; exactly 100 fires neither event.
    const float travel = m_LastPosition.x - data.position.x;
    if (travel > m_Offset)
        OnDragLeft.Invoke();
    else if (-travel > m_Offset)
        OnDragRight.Invoke();
    m_LastPosition = data.position;
}
