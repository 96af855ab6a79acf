/*
 * Shows a string that arrives as untyped list data, and passes that data on to the base whatever
 * its type.
 */
#include "arena/hud/results/UIWinInfoSlot.h"

#include <string>

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::UIWinInfoSlot)

namespace Zestrun {

void UIWinInfoSlot::Reflect(engine::TypeBuilder<UIWinInfoSlot>& type) {
    type.Base<UIScrollItemSlotBase>();
    type.Field("m_InfoText", &UIWinInfoSlot::m_InfoText);
}

void UIWinInfoSlot::SetupSlot(std::any slotData) {
    const auto* held = std::any_cast<std::string>(&slotData);
    // Copied before slotData is moved; isText separates an empty string, which is shown, from
    // other data.
    const std::string text = held ? *held : std::string();
    const bool isText = held != nullptr;
    UIScrollItemSlotBase::SetupSlot(std::move(slotData));
    if (isText && m_InfoText) m_InfoText->SetText(text);
}

}  // namespace Zestrun
