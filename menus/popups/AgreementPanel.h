#pragma once
// AgreementPanel — the user agreement asked on the first start: a main page
// (short notice, tick box, links, Accept and Close), the full agreement and
// the privacy policy, one page shown at a time.
//
// Rules it keeps:
// - It accepts only its own record (or a class derived from it) and only
//   while hidden; Display opens on the main page.
// - Close hides it without running the accept handler, so the start button
//   works again. Hide and Show keep the pages and the handler as they were.
// - Accept hides it; ticked, it runs the accept handler; not ticked, it asks
//   for the one-button confirmation with text Popup 97, whose OK shows the
//   agreement again: an unticked agreement is never accepted. The hub that
//   opens the panel sets how the confirmation is asked (this library sits
//   below the hub); without it the agreement shows again at once, with a
//   warning.

#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/Toggle.h"
#include "ui/base/PopupBase.h"

class AgreementPanel : public PopupBase {
    BD_REFLECT_OBJECT(AgreementPanel)
public:
    class AgreementPopupInfo : public PopupInfo {
    public:
        engine::Delegate<void()> m_AcceptHandler;  // run when the player accepts
    };

    // Shows a one-button confirmation with the text; OK runs the action.
    using ConfirmHandler = engine::Delegate<void(const std::string&, engine::Delegate<void()>)>;

    engine::Ref<engine::GameObject> MainPage;       // notice, tick box, links, Accept and Close
    engine::Ref<engine::GameObject> AgreementPage;  // the full user agreement
    engine::Ref<engine::GameObject> PrivacyPage;    // the full privacy policy
    engine::Ref<engine::Toggle> tickBox;            // the player confirms having read the agreement
    engine::Delegate<void()> m_AcceptHandler;       // what accepting runs; none: nothing
    ConfirmHandler m_ConfirmWithCallback;           // how Accept asks about an unticked box; set by the hub

    bool CanDisplay(const PopupInfoPtr& info) override;
    void Display(const PopupInfoPtr& info = nullptr) override;
    void Hide() override;
    void Show();

    // --- buttons -------------------------------------------------------------
    void OnAgreement();
    void OnPrivacy();
    void OnClose();
    void OnMainClose();
    void OnAccept();

private:
    // Shows exactly one of the three pages.
    void ShowPage(const engine::Ref<engine::GameObject>& page);
};
