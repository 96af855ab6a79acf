/*
 * Lets the player pick a nickname and hands it to the popup's opener. Display checks the record
 * and passes its two values to Popup, which resets the callback, fills the field from the
 * preferences or a random draw, and then activates the object. OnBtnOk stores the field's text and
 * raises OnOkCallback, leaving the popup open.
 */
#include "arena/ui/NamePanel.h"

#include "arena/ui/ArenaRandomNames.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Preferences.h"

BD_REGISTER_TYPE(Zestrun::NamePanel)

namespace Zestrun {

namespace {
constexpr const char* kNickNameKey = "NickName";  // the stored name, as the arena player record reads it
}

void NamePanel::Reflect(engine::TypeBuilder<NamePanel>& type) {
    type.Base<PopupBase>()
        .Field("m_TipsText", &NamePanel::m_TipsText)
        .Field("m_InputText", &NamePanel::m_InputText)
        .Method("OnBtnRandom", &NamePanel::OnBtnRandom)
        .Method("OnBtnOk", &NamePanel::OnBtnOk)
        .Method("OnBtnCancel", &NamePanel::OnBtnCancel);
}

bool NamePanel::CanDisplay(const PopupInfoPtr& info) { return PopupInfoAs<NamePanelPopupInfo>(info) != nullptr; }

void NamePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) {
        engine::Log::Error("NamePanel: Display needs a NamePanelPopupInfo at " + DescribeForLog());
        return;
    }
    m_Info = PopupInfoAs<NamePanelPopupInfo>(info);
    Popup(m_Info->tips, m_Info->okCallback);
}

void NamePanel::Popup(const std::string& tips, const TextAction& callback) {
    if (engine::UIText* text = m_TipsText.Get()) text->SetText(tips);
    // When the panel is shown again, an earlier opener would also receive the name without this
    // clear.
    OnOkCallback.Clear();
    if (callback) OnOkCallback.Add(callback);
    const std::string stored = engine::Preferences::GetString(kNickNameKey);
    if (stored.empty()) RandomName();
    else if (engine::InputField* field = m_InputText.Get()) field->SetText(stored);
    gameObject()->SetActive(true);
}

std::string NamePanel::FieldText() const {
    const engine::InputField* field = m_InputText.Get();
    return field ? field->text() : std::string();
}

std::string NamePanel::RandomName() {
    // An absent field reads as an empty text, which excludes none of the names.
    std::string name = ArenaRandomNames::Draw(FieldText());
    if (engine::InputField* field = m_InputText.Get()) field->SetText(name);
    return name;
}

void NamePanel::OnBtnOk() {
    const std::string name = FieldText();
    if (name.empty()) return;
    // Stored before the callback, so a handler that reads the preference finds the new name.
    engine::Preferences::SetString(kNickNameKey, name);
    OnOkCallback.Invoke(name);
}

void NamePanel::OnBtnCancel() { gameObject()->SetActive(false); }

}  // namespace Zestrun
