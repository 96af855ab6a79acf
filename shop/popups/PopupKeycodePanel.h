#pragma once
// PopupKeycodePanel — the gift-code popup ("KeycodePanel"); the base Display activates it, no record.
//
// The publisher SDK redeems the typed code itself; while this popup is
// shown it listens to the SDK's keycode answers and turns an accepted
// code's text into rewards: a catalogue product identifier (compared
// exactly) is delivered as a purchase, any other text is read as a custom
// prize list (CustomKeycodePrizeList). An answer while the popup is hidden
// grants nothing. The text is never logged: a refused prize list warns
// with the entry's position only.
#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/InputField.h"
#include "ui/base/PopupBase.h"

class PopupKeycodePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupKeycodePanel)
public:
    void OnEnabled() override;
    void OnDisabled() override;
    void Hide() override;

    // The OK button: with a code typed, the confirmation with Popup 23 (the
    // SDK sends the code; the popup sends nothing).
    void OnButtonOk();
    // The SDK accepted a code; `text` names a product or holds a prize list.
    void OnKeycodeOk(const std::string& text);
    // The SDK refused a code: Popup 20.
    void OnKeycodeFail(const std::string& text);
    // Grants a prize list in order with the reason "CustomKeycode" and shows
    // it; a text without a usable entry shows Popup 22.
    void handleCustomKeycode(const std::string& text);

    engine::Ref<engine::InputField> m_InputField;
};
