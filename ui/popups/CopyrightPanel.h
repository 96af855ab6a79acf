#pragma once
// CopyrightPanel — the notice popup ("CopyrightPanel"): a fixed text with an
// OK button (bound to OnBtnOk in the template). Shows with any record or
// none, only while hidden.

#include "ui/base/PopupBase.h"

class CopyrightPanel : public PopupBase {
    BD_REFLECT_OBJECT(CopyrightPanel)
public:
    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    void OnBtnOk();
};
