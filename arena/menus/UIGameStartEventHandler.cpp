/*
 * Ties one result code to a popup for as long as the component is enabled.
 */
#include "arena/menus/UIGameStartEventHandler.h"

#include "foundation/events/EventManager.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

BD_REGISTER_TYPE(Zestrun::UIGameStartEventHandler)

namespace Zestrun {

void UIGameStartEventHandler::Reflect(engine::TypeBuilder<UIGameStartEventHandler>& type) {
    type.Base<engine::Component>();
}

void UIGameStartEventHandler::OnEnabled() {
    EventManager::I()->AddHandler(RetCode::ALREADY_ONLINE,
                                  EventManager::RetInfoCallback(this, &UIGameStartEventHandler::OnAlreadyOnline));
}

void UIGameStartEventHandler::OnDisabled() {
    // At shutdown the manager may go before this component; then there is nothing to unsubscribe
    // from.
    if (EventManager::IsDestroy()) return;
    // The callback is built again from the same object and method as in OnEnabled, so a change to
    // one place must be made in both.
    EventManager::I()->RemoveHandler(RetCode::ALREADY_ONLINE,
                                     EventManager::RetInfoCallback(this, &UIGameStartEventHandler::OnAlreadyOnline));
}

void UIGameStartEventHandler::OnAlreadyOnline(const Pb::RetInfo&) {
    PopupPanel* hub = PopupPanel::Instance();
    // Without a popup hub the result is dropped, not kept for later.
    if (!hub) return;
    hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, 5).value_or(""), {}, "", "", engine::TextAnchor::MiddleCenter);
}

}  // namespace Zestrun
