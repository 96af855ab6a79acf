#include "backend/popups/PopupBindAccountPanel.h"

#include "campaign/config/GameConfigManager.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"

BD_REGISTER_TYPE(PopupBindAccountPanel::PanelType)
BD_REGISTER_TYPE(PopupBindAccountPanel)

void Reflect(engine::EnumBuilder<PopupBindAccountPanel::PanelType>& e) {
    using T = PopupBindAccountPanel::PanelType;
    e.Value("Main", T::Main).Value("Phone1", T::Phone1).Value("Phone2", T::Phone2).Value("RealName", T::RealName);
}

namespace {

std::string UIText(int32_t index) { return TextResLang::get(TextResGroupEnum::UIText, index); }

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

void Pair(const engine::Ref<engine::GameObject>& ok, const engine::Ref<engine::GameObject>& no, bool bound) {
    Show(ok, bound);
    Show(no, !bound);
}

void SetTitle(const engine::Ref<engine::UIText>& title, int32_t index) {
    if (engine::UIText* t = title.Get()) t->SetText(UIText(index));
}

void SetField(const engine::Ref<engine::InputField>& field, int32_t index) {
    if (engine::InputField* f = field.Get()) f->SetText(UIText(index));
}

}  // namespace

void PopupBindAccountPanel::Reflect(engine::TypeBuilder<PopupBindAccountPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_TitleText", &PopupBindAccountPanel::m_TitleText)
        .Field("m_PanelMain", &PopupBindAccountPanel::m_PanelMain)
        .Field("m_PanelPhone1", &PopupBindAccountPanel::m_PanelPhone1)
        .Field("m_PanelPhone2", &PopupBindAccountPanel::m_PanelPhone2)
        .Field("m_PanelName", &PopupBindAccountPanel::m_PanelName)
        .Field("m_PhoneNoText", &PopupBindAccountPanel::m_PhoneNoText)
        .Field("m_BindQQGroup", &PopupBindAccountPanel::m_BindQQGroup)
        .Field("m_BindPhoneOK", &PopupBindAccountPanel::m_BindPhoneOK)
        .Field("m_BindPhoneNo", &PopupBindAccountPanel::m_BindPhoneNo)
        .Field("m_BindWeChatOK", &PopupBindAccountPanel::m_BindWeChatOK)
        .Field("m_BindWeChatNo", &PopupBindAccountPanel::m_BindWeChatNo)
        .Field("m_BindQQOK", &PopupBindAccountPanel::m_BindQQOK)
        .Field("m_BindQQNo", &PopupBindAccountPanel::m_BindQQNo)
        .Field("m_BindNameOK", &PopupBindAccountPanel::m_BindNameOK)
        .Field("m_BindNameNo", &PopupBindAccountPanel::m_BindNameNo)
        .Field("m_WaitResponsePanel", &PopupBindAccountPanel::m_WaitResponsePanel)
        .Field("m_PhoneNumberText", &PopupBindAccountPanel::m_PhoneNumberText)
        .Field("m_PhoneCodeText", &PopupBindAccountPanel::m_PhoneCodeText)
        .Field("m_NameText", &PopupBindAccountPanel::m_NameText)
        .Field("m_NameIdText", &PopupBindAccountPanel::m_NameIdText)
        .Method("OnClosePressed", &PopupBindAccountPanel::OnClosePressed)
        .Method("OnBackPressed", &PopupBindAccountPanel::OnBackPressed);
}

void PopupBindAccountPanel::OnEnabled() {
    Show(m_BindQQGroup, true);
    GameConfigManager::I()->FristOpenBindAccountPanel->Value(false);
    ShowPanel(PanelType::Main);
}

void PopupBindAccountPanel::ShowPanel(PanelType panelType) {
    m_currPanelType = panelType;
    Show(m_PanelMain, panelType == PanelType::Main);
    Show(m_PanelPhone1, panelType == PanelType::Phone1);
    Show(m_PanelPhone2, panelType == PanelType::Phone2);
    Show(m_PanelName, panelType == PanelType::RealName);
    Show(m_WaitResponsePanel, false);
    switch (panelType) {
        case PanelType::Main:
            SetTitle(m_TitleText, 193);
            // Unknown until the account is asked again: shown as not bound.
            m_currPhoneNo.clear();
            m_PhoneBinded = false;
            m_NameBinded = false;
            SetMarks();
            break;
        case PanelType::Phone1:
            SetTitle(m_TitleText, 194);
            SetField(m_PhoneNumberText, 201);
            break;
        case PanelType::Phone2:
            SetTitle(m_TitleText, 194);
            if (engine::UIText* t = m_PhoneNoText.Get())
                t->SetText(CompositeFormat::Format(UIText(195), m_currPhoneNo));
            SetField(m_PhoneCodeText, 202);
            break;
        case PanelType::RealName:
            SetTitle(m_TitleText, 196);
            SetField(m_NameText, 203);
            SetField(m_NameIdText, 204);
            break;
    }
}

void PopupBindAccountPanel::SetMarks() {
    Pair(m_BindPhoneOK, m_BindPhoneNo, m_PhoneBinded);
    Pair(m_BindWeChatOK, m_BindWeChatNo, m_WeChatBinded);
    Pair(m_BindQQOK, m_BindQQNo, m_QQBinded);
    Pair(m_BindNameOK, m_BindNameNo, m_NameBinded);
}

void PopupBindAccountPanel::OnClosePressed() { gameObject()->SetActive(false); }

void PopupBindAccountPanel::OnBackPressed() {
    switch (m_currPanelType) {
        case PanelType::Phone1: ShowPanel(PanelType::Main); break;
        case PanelType::Phone2: ShowPanel(PanelType::Phone1); break;
        case PanelType::RealName: ShowPanel(PanelType::Main); break;
        case PanelType::Main: ShowPanel(PanelType::Main); break;
    }
}
