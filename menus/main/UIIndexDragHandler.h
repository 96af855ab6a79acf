#pragma once
// UIIndexDragHandler — turns a horizontal swipe on the index screen into a
// left or a right event. A swipe counts only when its horizontal travel is
// more than m_Offset pixels; the vertical travel does not matter.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/IBeginDragHandler.h"
#include "engine/core/events/IDragHandler.h"
#include "engine/core/events/IEndDragHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector2.h"

class UIIndexDragHandler : public engine::Component,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
    BD_REFLECT_OBJECT(UIIndexDragHandler)
public:
    float m_Offset = 0.0f;            // least horizontal travel of a swipe, pixels
    engine::BoundEvent<> OnDragLeft;  // a swipe toward the left
    engine::BoundEvent<> OnDragRight; // a swipe toward the right
    engine::Vector2 m_LastPosition;   // the pointer where the drag began

    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
};
