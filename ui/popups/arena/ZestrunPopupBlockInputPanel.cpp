/*
 * Updates the input blocker from a record, setting tint, wait object and label before activating
 * the object, so that it never appears with the previous request's content; a call while it is
 * shown runs the same steps.
 */
#include "ui/popups/arena/ZestrunPopupBlockInputPanel.h"

#include "engine/core/app/Log.h"
#include "engine/math/Color.h"
#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::PopupBlockInputPanel)

namespace Zestrun {

void PopupBlockInputPanel::Reflect(engine::TypeBuilder<PopupBlockInputPanel>& type) {
    type.Base<PopupBase>()
        .Field("m_Image", &PopupBlockInputPanel::m_Image)
        .Field("m_WaitPanel", &PopupBlockInputPanel::m_WaitPanel)
        .Field("m_Text", &PopupBlockInputPanel::m_Text)
        .Method("ChangeText", &PopupBlockInputPanel::ChangeText);
}

bool PopupBlockInputPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return true;
}

void PopupBlockInputPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    const std::shared_ptr<BlockInputPopupInfo> r = PopupInfoAs<BlockInputPopupInfo>(info);
    // CanDisplay lets every record through, so the class is tested here, before anything is
    // changed: a blocker already shown stays as it was.
    if (!r) {
        engine::Log::Error("PopupBlockInputPanel: Display needs a BlockInputPopupInfo at " + DescribeForLog());
        return;
    }
    // Without darkening the alpha is 0 but the image is not deactivated, as it has to catch input
    // either way.
    if (engine::Image* image = m_Image.Get()) image->SetColor(engine::Color(0, 0, 0, r->m_Darken ? kDarkenAlpha : 0.0f));
    if (engine::GameObject* wait = m_WaitPanel.Get()) wait->SetActive(r->m_ShowWait);
    ChangeText(r->m_Text.empty() ? TextResLang::get(TextResGroupEnum::Popup, 1).value_or("") : r->m_Text);
    gameObject()->SetActive(true);
}

void PopupBlockInputPanel::ChangeText(const std::string& text) {
    if (engine::UIText* label = m_Text.Get()) label->SetText(text);
}

}  // namespace Zestrun
