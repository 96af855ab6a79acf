/*
 * Activates the notice's object when Display is called while it is hidden, without reading the
 * record, and hides it again when OK is pressed.
 */
#include "ui/popups/CopyrightPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(CopyrightPanel)

void CopyrightPanel::Reflect(engine::TypeBuilder<CopyrightPanel>& type) {
    type.Base<PopupBase>().Method("OnBtnOk", &CopyrightPanel::OnBtnOk);
}

bool CopyrightPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return !IsDisplay();
}

void CopyrightPanel::Display(const PopupInfoPtr& info) {
    if (CanDisplay(info)) gameObject()->SetActive(true);
}

void CopyrightPanel::OnBtnOk() { Hide(); }
