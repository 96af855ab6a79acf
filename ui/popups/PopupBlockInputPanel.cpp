/*
 * Applies a record's darkening and wait flag to the blocker and then activates its object, whether
 * or not it was already shown.
 */
#include "ui/popups/PopupBlockInputPanel.h"

#include "engine/core/app/Log.h"
#include "engine/math/Color.h"

BD_REGISTER_TYPE(PopupBlockInputPanel)

void PopupBlockInputPanel::Reflect(engine::TypeBuilder<PopupBlockInputPanel>& type) {
    type.Base<PopupBase>()
        .Field("m_Image", &PopupBlockInputPanel::m_Image)
        .Field("m_WaitPanel", &PopupBlockInputPanel::m_WaitPanel);
}

bool PopupBlockInputPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return true;
}

void PopupBlockInputPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    const std::shared_ptr<BlockInputPopupInfo> r = PopupInfoAs<BlockInputPopupInfo>(info);
    if (!r) {
        engine::Log::Error("PopupBlockInputPanel: Display needs a BlockInputPopupInfo at " + DescribeForLog());
        return;
    }
    // Without darkening the alpha is set to 0 rather than left alone, so a plain request also
    // clears the black of an earlier darkened one.
    if (engine::Image* image = m_Image.Get()) image->SetColor(engine::Color(0, 0, 0, r->m_Darken ? kDarkenAlpha : 0.0f));
    if (engine::GameObject* wait = m_WaitPanel.Get(); wait && r->m_ShowWait) wait->SetActive(true);
    gameObject()->SetActive(true);
}
