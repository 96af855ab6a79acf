#pragma once
// AgreementPanel — the user agreement asked on the first start. Accepts only
// its own record (or a class derived from it) and only while hidden. The
// start page completes the panel's buttons.

#include "engine/core/events/Delegate.h"
#include "ui/base/PopupBase.h"

class AgreementPanel : public PopupBase {
    BD_REFLECT_OBJECT(AgreementPanel)
public:
    class AgreementPopupInfo : public PopupInfo {
    public:
        engine::Delegate<void()> m_AcceptHandler;  // run when the player accepts
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<AgreementPopupInfo> m_Info;  // the record shown last
};
