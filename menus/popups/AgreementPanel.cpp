/*
 * Runs the agreement popup: one of three pages at a time, with acceptance passed on only when the
 * box is ticked. Display takes the accept handler from the popup info and opens the main page.
 * OnAccept hides the panel, then calls that handler or leads back to Show, which keeps the handler
 * and page as they were.
 */
#include "menus/popups/AgreementPanel.h"

#include "engine/core/app/Log.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(AgreementPanel)

void AgreementPanel::Reflect(engine::TypeBuilder<AgreementPanel>& type) {
    type.Base<PopupBase>()
        .Field("MainPage", &AgreementPanel::MainPage)
        .Field("AgreementPage", &AgreementPanel::AgreementPage)
        .Field("PrivacyPage", &AgreementPanel::PrivacyPage)
        .Field("tickBox", &AgreementPanel::tickBox)
        .Method("Show", &AgreementPanel::Show)
        .Method("OnAgreement", &AgreementPanel::OnAgreement)
        .Method("OnPrivacy", &AgreementPanel::OnPrivacy)
        .Method("OnClose", &AgreementPanel::OnClose)
        .Method("OnMainClose", &AgreementPanel::OnMainClose)
        .Method("OnAccept", &AgreementPanel::OnAccept);
}

bool AgreementPanel::CanDisplay(const PopupInfoPtr& info) {
    // Info of another type makes the cast null and is refused. Display relies on this test when it
    // dereferences the same cast.
    return !IsDisplay() && PopupInfoAs<AgreementPopupInfo>(info) != nullptr;
}

void AgreementPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    gameObject()->SetActive(true);
    m_AcceptHandler = PopupInfoAs<AgreementPopupInfo>(info)->m_AcceptHandler;
    ShowPage(MainPage);
}

void AgreementPanel::Hide() { gameObject()->SetActive(false); }

void AgreementPanel::Show() { gameObject()->SetActive(true); }

void AgreementPanel::ShowPage(const engine::Ref<engine::GameObject>& page) {
    // Switching every page in one pass leaves no two showing together; an unset target turns them
    // all off.
    for (const engine::Ref<engine::GameObject>* p : {&MainPage, &AgreementPage, &PrivacyPage})
        if (engine::GameObject* go = p->Get()) go->SetActive(p->Get() == page.Get());
}

void AgreementPanel::OnAgreement() { ShowPage(AgreementPage); }

void AgreementPanel::OnPrivacy() { ShowPage(PrivacyPage); }

void AgreementPanel::OnClose() { ShowPage(MainPage); }

void AgreementPanel::OnMainClose() { Hide(); }

void AgreementPanel::OnAccept() {
    // Read before the panel is hidden; a missing tick box counts as unticked.
    const bool ticked = tickBox && tickBox->isOn();
    Hide();
    if (ticked) {
        if (m_AcceptHandler) m_AcceptHandler();
        return;
    }
    // The confirmation may outlive the panel (a scene change in between).
    const engine::Delegate<void()> showAgain([self = engine::Ref<AgreementPanel>(this)] {
        if (AgreementPanel* panel = self.Get()) panel->Show();
    });
    // Without a confirmation hook the code falls through to reopening the panel directly, so the
    // player still gets back to the agreement.
    if (m_ConfirmWithCallback) {
        m_ConfirmWithCallback(TextResLang::get(TextResGroupEnum::Popup, 97), showAgain);
        return;
    }
    engine::Log::Warning(DescribeForLog() + ": no confirmation to ask about the unticked box; showing the agreement again");
    showAgain();
}
