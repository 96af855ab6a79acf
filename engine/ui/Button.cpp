/*
 * Clicks and submits both go through Press, which tests the control's state before it raises the
 * event.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

BD_REGISTER_TYPE(engine::Button)

namespace engine {

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Base<Selectable>().Field("m_OnClick", &Button::m_OnClick).Method("Press", &Button::Press);
}

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    m_OnClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData& data) {
    // A refused press leaves the event unused, unlike one that raised the click.
    if (Press()) data.Use();
}

}  // namespace engine
