#pragma once
// engine::Button — a selectable that reports a click (left button or
// submit) through onClick while it is active and interactable.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/events/IPointerClickHandler.h"
#include "engine/core/events/ISubmitHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    BD_REFLECT_OBJECT(Button)
public:
    BoundEvent<> m_OnClick;  // raised on each click

    BoundEvent<>& onClick() { return m_OnClick; }
    // Raises onClick when active and interactable; false otherwise.
    virtual bool Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(BaseEventData& data) override;
};

}  // namespace engine
