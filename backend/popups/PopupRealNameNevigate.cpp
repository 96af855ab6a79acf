/*
 * Drives the real-name limit notice from a single record: Display accepts it, keeps it and derives
 * the message and buttons from its two status fields. Continue and a successful bind-account
 * answer end the same way, through Finish and then Hide, while Quit leaves the application
 * instead.
 */
#include "backend/popups/PopupRealNameNevigate.h"

#include "engine/core/app/Application.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/services/pavik/PluginManager.h"

BD_REGISTER_TYPE(PopupRealNameNevigate)

void PopupRealNameNevigate::Reflect(engine::TypeBuilder<PopupRealNameNevigate>& type) {
    using P = PopupRealNameNevigate;
    type.Base<PopupBase>()
        .Field("m_Text", &P::m_Text)
        .Field("m_BtnCont", &P::m_BtnCont)
        .Field("m_BtnQuit", &P::m_BtnQuit)
        .Field("m_BtnAuth", &P::m_BtnAuth)
        .Method("OnBtnCont", &P::OnBtnCont)
        .Method("OnBtnQuit", &P::OnBtnQuit)
        .Method("OnBtnAuth", &P::OnBtnAuth);
}

namespace {

// Toggles the button's whole object; an unset reference is skipped.
void Show(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->gameObject()->SetActive(on);
}

void Finish() {
    if (PluginManager* manager = PluginManager::Instance()) manager->FinishPavikRealnameStatus();
}

}  // namespace

void PopupRealNameNevigate::OnEnabled() {
    // OnDisabled removes the same object-and-method pair, so change both together.
    PavikPluginMsgManager::OnBindAccountViewEvent->Add(
        engine::Delegate<void(bool)>(this, &PopupRealNameNevigate::OnBindAccountViewResult));
}

void PopupRealNameNevigate::OnDisabled() {
    PavikPluginMsgManager::OnBindAccountViewEvent->Remove(
        engine::Delegate<void(bool)>(this, &PopupRealNameNevigate::OnBindAccountViewResult));
}

bool PopupRealNameNevigate::CanDisplay(const PopupInfoPtr& info) {
    return !IsDisplay() && PopupInfoAs<RealNameNevigateInfo>(info) != nullptr;
}

void PopupRealNameNevigate::Display(const PopupInfoPtr& info) {
    // Past this check the cast below cannot give null; a refused record leaves m_Info as it was.
    if (!CanDisplay(info)) return;
    gameObject()->SetActive(true);
    m_Info = PopupInfoAs<RealNameNevigateInfo>(info);
    // The enum's numeric values select the text, so renumbering them changes the messages: value 2
    // reads entry 99.
    if (engine::UIText* text = m_Text.Get())
        text->SetText(TextResLang::get(TextResGroupEnum::Popup, 97 + static_cast<int32_t>(m_Info->realNameStatus)));
    // An exact text match, so "01" still offers Continue.
    const bool onlyQuit = m_Info->limitStatus == "1";
    Show(m_BtnCont, !onlyQuit);
    Show(m_BtnQuit, onlyQuit);
    Show(m_BtnAuth, m_Info->realNameStatus == PavikRealNameStatus::NoAuthPlaytimeLimit);
}

void PopupRealNameNevigate::Hide() { gameObject()->SetActive(false); }

void PopupRealNameNevigate::OnBtnCont() {
    // m_Info is null until the first accepted Display.
    if (!m_Info || m_Info->limitStatus == "1") return;
    Finish();
    Hide();
}

void PopupRealNameNevigate::OnBtnQuit() { engine::Application::Quit(); }

// The notice stays up here; the answer arrives later through OnBindAccountViewEvent.
void PopupRealNameNevigate::OnBtnAuth() { PavikPlugin::showBindAccountView(); }

void PopupRealNameNevigate::OnBindAccountViewResult(bool success) {
    if (!success) return;
    Finish();
    Hide();
}
