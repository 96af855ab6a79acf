#pragma once
// PopupRealNameNevigate — the notice raised when the publisher SDK reports a
// real-name or minors' limit. Accepts only its own record and only while
// hidden. It shows the limit's message (Popup text 97 + the status) and
// offers Continue unless the SDK's limit text is exactly "1" (then only
// Quit), and Authenticate only for the unauthenticated playtime limit.
// Continuing, or a successful bind-account view, clears the plug-in
// manager's status and closes the notice; anything else leaves it, so an
// unfinished limit shows again. Continue with limit text "1" does nothing
// even when invoked. While enabled it listens to the bind-account view's answer.

#include <string>

#include "engine/core/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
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

    engine::Ref<engine::UIText> m_Text;     // the limit message
    engine::Ref<engine::Button> m_BtnCont;  // continue
    engine::Ref<engine::Button> m_BtnQuit;  // quit the game
    engine::Ref<engine::Button> m_BtnAuth;  // authenticate through the SDK's bind-account view

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void Hide() override;

    void OnBtnCont();
    void OnBtnQuit();
    void OnBtnAuth();
    void OnBindAccountViewResult(bool success);

    void OnEnabled() override;
    void OnDisabled() override;

    std::shared_ptr<RealNameNevigateInfo> m_Info;  // the record shown last (m_popupInfo)
};
