#pragma once
// Zestrun::UIQRCodePanel — the arena menu page that redeems a gift code: a
// typed one (confirm) or one read from a QR code with the camera (the scan
// popup, on a device with a back-facing camera), sent to the arena command
// server as CmdUseKeycode. The arena characters the reply unlocks are
// stored in the unlock list and listed in one confirmation (Popup 11, then
// Popup 12 per character); a reply without arena characters shows nothing.
// A failure shows the arena Popup text of its error code (508: 7, 509: 9,
// 510: 8, 511: 6, 512: 10, any other 6).
//
// An empty code (typed or scanned) is not sent. Codes are never logged. A scanned query holding a key twice is refused:
// nothing sent, arena Popup 6 and one warning without the text.

#include <cstdint>
#include <memory>
#include <string>

#include "arena/ui/UIFadePanel.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/InputField.h"

namespace Zestrun {

class CmdUseKeycode;

class UIQRCodePanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UIQRCodePanel)
public:
    engine::Ref<engine::InputField> m_KeyCodeInput;

    void FadeInFinish() override;
    void OnConfirmKeyCode();
    void OnQRBtnPress();
    // The scan popup's decoded text.
    void OnScanned(std::string text);
    void OnUseKeycodeOk(const std::shared_ptr<CmdUseKeycode>& command);
    void OnUseKeycodeFail(int errorCode);
    // The arena Popup text index of a failure's error code.
    static int32_t FailPopupText(int errorCode);

private:
    void Send(const std::string& code);
};

}  // namespace Zestrun
