#pragma once
// Zestrun::NamePanel — the arena's nickname popup ("NamePanel"): a hint
// text over the name entry, a random-name button, OK and cancel.
//
// The hub shows it with its own record (Display takes only a
// NamePanelPopupInfo; any other record is an error: logged, nothing shown),
// which becomes Popup(tips, okCallback):
//   - the hint shows `tips`; OnOkCallback becomes the record's callback
//     alone (earlier subscribers are dropped);
//   - the field shows the stored "NickName", or a random name of
//     ArenaRandomNames when that is empty or absent;
//   - the popup is shown.
// OK with an empty field does nothing; otherwise it stores the text under
// "NickName" and calls OnOkCallback with it, and the popup stays open for
// its caller to close. Cancel hides it without storing. The text is kept as
// typed (any UTF-8); nothing here parses it.

#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"
#include "ui/base/ZestrunPopupBase.h"

namespace Zestrun {

class NamePanel : public PopupBase {
    BD_REFLECT_OBJECT(NamePanel)
public:
    using TextAction = engine::Delegate<void(std::string)>;

    class NamePanelPopupInfo : public PopupInfo {
    public:
        std::string tips;       // the hint shown in the popup
        TextAction okCallback;  // receives the chosen name
    };

    engine::Ref<engine::UIText> m_TipsText;       // shows the record's hint (may be absent)
    engine::Ref<engine::InputField> m_InputText;  // the name (may be absent)
    std::shared_ptr<NamePanelPopupInfo> m_Info;   // the record of the last Display
    engine::Event<std::string> OnOkCallback;      // called with the confirmed name

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    void Popup(const std::string& tips, const TextAction& callback);
    // Draws a name other than the field's text and shows it in the field.
    std::string RandomName();
    void OnBtnRandom() { RandomName(); }
    void OnBtnOk();
    void OnBtnCancel();
    void AddOnOkCallback(const TextAction& handler) { OnOkCallback.Add(handler); }
    void RemoveOnOkCallback(const TextAction& handler) { OnOkCallback.Remove(handler); }

private:
    std::string FieldText() const;
};

}  // namespace Zestrun
