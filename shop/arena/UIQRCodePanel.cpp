/*
 * Takes a gift code from the input field or the scan popup, sends it as one command and reports
 * the outcome in a centred popup. Both sources end in Send, which does not wait: the reply comes
 * back through OnUseKeycodeOk or OnUseKeycodeFail. The page itself stores nothing between sending
 * and reply; the success callback holds the command.
 */
#include "shop/arena/UIQRCodePanel.h"

#include "arena/data/CharInfo.h"
#include "arena/data/StaticResManager.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/ui/UIMainScene.h"
#include "backend/arena/ArenaCommands.h"
#include "backend/arena/HttpCommandExecuter.h"
#include "engine/core/app/Log.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "shop/arena/ScannedKeycode.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

BD_REGISTER_TYPE(Zestrun::UIQRCodePanel)

namespace Zestrun {

void UIQRCodePanel::Reflect(engine::TypeBuilder<UIQRCodePanel>& type) {
    type.Base<UIFadePanel>()
        .Field("m_KeyCodeInput", &UIQRCodePanel::m_KeyCodeInput)
        .Method("OnConfirmKeyCode", &UIQRCodePanel::OnConfirmKeyCode)
        .Method("OnQRBtnPress", &UIQRCodePanel::OnQRBtnPress);
}

namespace {

// An absent text becomes an empty string, so callers can format and join without a check.
std::string Text(TextResGroupEnum group, int32_t index) { return TextResLang::get(group, index).value_or(""); }

void ConfirmCentred(const std::string& tips) {
    // Without a popup hub the message is dropped.
    if (PopupBasePanel* hub = PopupBasePanel::Instance()) hub->Confirm(tips, {}, "", "", engine::TextAnchor::MiddleCenter);
}

}  // namespace

void UIQRCodePanel::FadeInFinish() {
    if (UIMainScene* scene = UIMainScene::Instance())
        if (UITopBarObj* bar = scene->m_TopBarObj.Get()) bar->SetupTopBar(true, Text(TextResGroupEnum::PanelTitle, 5), true);
}

void UIQRCodePanel::OnConfirmKeyCode() {
    const engine::InputField* input = m_KeyCodeInput.Get();
    if (!input || input->text().empty()) return;
    Send(input->text());
}

void UIQRCodePanel::OnQRBtnPress() {
    PopupBasePanel* hub = PopupBasePanel::Instance();
    if (!hub) return;
    hub->ShowQrCodePanel(PopupBasePanel::TextAction(this, &UIQRCodePanel::OnScanned), PopupBasePanel::Action());
}

void UIQRCodePanel::OnScanned(std::string text) {
    // No value and an empty code differ here: the first warns and shows a popup, the second goes
    // on to Send, which drops it silently.
    const std::optional<std::string> code = ScannedKeycode::Extract(text);
    if (!code) {
        engine::Log::Warning("arena keycode: the scanned query holds a key twice; nothing sent");
        ConfirmCentred(Text(TextResGroupEnum::Popup, 6));
        return;
    }
    Send(*code);
}

void UIQRCodePanel::Send(const std::string& code) {
    if (code.empty()) return;  // as for an empty input: nothing to redeem
    auto command = std::make_shared<CmdUseKeycode>();
    command->Data()->Keycode = code;
    // The reply may arrive after the page is gone, so both callbacks hold a Ref and test it before
    // calling back.
    engine::Ref<UIQRCodePanel> self(this);
    // Capturing the command keeps it alive until the success callback has read its Result.
    HttpCommandExecuter::ExcuteCmd(
        command,
        [self, command] {
            if (self) self->OnUseKeycodeOk(command);
        },
        [self](int errorCode) {
            if (self) self->OnUseKeycodeFail(errorCode);
        });
}

void UIQRCodePanel::OnUseKeycodeOk(const std::shared_ptr<CmdUseKeycode>& command) {
    if (!command) return;
    std::string message;
    for (const ResourceData& resource : command->Result()->Resources) {
        const std::shared_ptr<const CharInfo> character = StaticResManager::GetInfoByID<CharInfo>(resource.ResourceId);
        if (!character) continue;
        if (GameConfigManager* config = GameConfigManager::I()) config->SaveUnlockList(character->charInfoId);
        message += CompositeFormat::Format(Text(TextResGroupEnum::Popup, 12), Text(TextResGroupEnum::Char, character->nameId));
        message += "\n";
    }
    // Each character found adds at least a line break, so an empty message means there was none,
    // not that a text was missing.
    if (message.empty()) return;
    // Listeners are told once per reply, after the loop has stored the unlocks.
    if (!InventoryNet::IsDestroy())
        if (InventoryNet* inv = InventoryNet::I()) inv->playerInfo->infoUpdated.Invoke();
    ConfirmCentred(Text(TextResGroupEnum::Popup, 11) + "\n" + message);
}

int32_t UIQRCodePanel::FailPopupText(int errorCode) {
    // The indexes do not follow the order of the codes: 509 gives 9 but 510 gives 8.
    switch (errorCode) {
        case 508: return 7;
        case 509: return 9;
        case 510: return 8;
        case 512: return 10;
        default: return 6;  // 511 and every other code
    }
}

void UIQRCodePanel::OnUseKeycodeFail(int errorCode) { ConfirmCentred(Text(TextResGroupEnum::Popup, FailPopupText(errorCode))); }

}  // namespace Zestrun
