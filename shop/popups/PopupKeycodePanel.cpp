/*
 * Turns the publisher SDK's keycode answers into rewards and messages. OnKeycodeOk first looks the
 * text up as a catalogue product and has OfflineManager deliver it; when no product matches,
 * handleCustomKeycode reads the text as a prize list. The OK button takes no part in this: it only
 * shows a message, and rewards start from the SDK's events, which are subscribed between OnEnabled
 * and OnDisabled.
 */
#include "shop/popups/PopupKeycodePanel.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/TextResLang.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/shop/CustomKeycodePrizeList.h"
#include "profile/shop/ItemmallAgent.h"
#include "profile/shop/ItemmallManager.h"
#include "profile/offline/ItemmallData.h"
#include "ui/base/UIMainMenuTopBarBase.h"

BD_REGISTER_TYPE(PopupKeycodePanel)

void PopupKeycodePanel::Reflect(engine::TypeBuilder<PopupKeycodePanel>& type) {
    type.Base<PopupBase>()
        .Field("m_InputField", &PopupKeycodePanel::m_InputField)
        .Method("OnButtonOk", &PopupKeycodePanel::OnButtonOk);
}

namespace {

using Handler = engine::Delegate<void(const std::string&)>;

void Confirm(int32_t popupText) {
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, popupText));
}

void ForceTopBar() {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->ForceUIUpdate();
}

}  // namespace

void PopupKeycodePanel::OnEnabled() {
    PavikPluginMsgManager::useKeycodeOKEvent->Add(Handler(this, &PopupKeycodePanel::OnKeycodeOk));
    PavikPluginMsgManager::useKeycodeFailEvent->Add(Handler(this, &PopupKeycodePanel::OnKeycodeFail));
}

void PopupKeycodePanel::OnDisabled() {
    // Remove gets a Handler built from the same object and method as the one added, so the two
    // functions have to change together. A subscription left behind would let answers reach a
    // hidden popup.
    PavikPluginMsgManager::useKeycodeOKEvent->Remove(Handler(this, &PopupKeycodePanel::OnKeycodeOk));
    PavikPluginMsgManager::useKeycodeFailEvent->Remove(Handler(this, &PopupKeycodePanel::OnKeycodeFail));
}

void PopupKeycodePanel::Hide() { PopupBase::Hide(); }

void PopupKeycodePanel::OnButtonOk() {
    const engine::InputField* input = m_InputField.Get();
    if (!input || input->text().empty()) return;
    Confirm(23);
}

void PopupKeycodePanel::OnKeycodeOk(const std::string& text) {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->PauseUIUpdate(7);
    // An empty text names no product: catalogue rows without an identifier
    // (exchange offers) would otherwise match it and be delivered.
    ItemmallAgent agent{engine::Text(text), engine::Text(std::string())};
    if (text.empty() || !agent.itemmallData()) {
        handleCustomKeycode(text);
        return;
    }
    // The callback holds a Ref instead of a raw this and tests it before touching the input field,
    // the only member it uses.
    engine::Ref<PopupKeycodePanel> self(this);
    OfflineManager::Instance()->PayItemmallResultOK(agent, [self](ItemmallStatus status, const BuyItemmallResultInfo* result) {
        // A failed delivery leaves the typed code in the field and logs no event.
        if (status != ItemmallStatus::Ok || !result || !result->itemmallData) {
            ForceTopBar();
            return;
        }
        const ItemmallData& product = *result->itemmallData;
        const std::string identifier = product.ProductIdentifier.value_or("");
        // Searching with rfind at position 0 is a prefix test: "vip3" matches, "myvip" does not. A
        // missing identifier reads as empty and takes the other branch.
        if (identifier.rfind("vip", 0) == 0) {
            // The message index is the product's enum value plus 10, so a value of 5 shows Popup
            // 15.
            Confirm(int32_t(ItemmallManager::ProductIdentifierToProductIdEnum(product.ProductIdentifier)) + 10);
            ForceTopBar();
        } else if (PopupHostSeam* hub = PopupHostSeam::Host()) {
            hub->ConfirmGotResources(result->ConvertToResourceDataList());
        }
        if (self)
            if (engine::InputField* input = self->m_InputField.Get()) input->SetText("");
        FlurryPluginHelper::LogEvent(FlurryEventEnum::UseKeycode, FlurryEventParaEnum::ItemmallId, std::to_string(product.Id));
    });
}

void PopupKeycodePanel::OnKeycodeFail(const std::string&) { Confirm(20); }

void PopupKeycodePanel::handleCustomKeycode(const std::string& text) {
    CustomKeycodePrizeList prizes = CustomKeycodePrizeList::Read(text);
    if (prizes.refusedEntry != 0)
        engine::Log::Warning("keycode: the prize list's entry " + std::to_string(prizes.refusedEntry) +
                             " is not readable; nothing granted");
    // Whether anything is granted depends on the entries alone; refusedEntry only adds the warning
    // above.
    if (prizes.entries.empty()) {
        Confirm(22);
        return;
    }
    // The grant has to come first, because the next line moves the entries out of the list.
    OfflineManager::Instance()->AddResourceData(&prizes.entries, engine::Text(std::string("CustomKeycode")));
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmRewardGetResources(std::move(prizes.entries));
}
