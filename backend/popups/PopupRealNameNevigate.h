#pragma once
// PopupRealNameNevigate — the notice raised when the publisher SDK reports a
// real-name or minors' limit. Accepts only its own record and only while
// hidden; the notice's texts and buttons belong to the backend's screens.

#include <string>

#include "profile/services/pavik/PavikRealNameStatus.h"
#include "ui/base/PopupBase.h"

class PopupRealNameNevigate : public PopupBase {
    BD_REFLECT_OBJECT(PopupRealNameNevigate)
public:
    class RealNameNevigateInfo : public PopupInfo {
    public:
        PavikRealNameStatus realNameStatus = PavikRealNameStatus::None;  // the SDK's limit status
        std::string limitStatus;                                         // the SDK's status text
    };

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;

    std::shared_ptr<RealNameNevigateInfo> m_Info;  // the record shown last
};
