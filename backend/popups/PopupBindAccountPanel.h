#pragma once
// PopupBindAccountPanel — the account-binding page: a plain component on the
// object of the hub's "bindAccountPanel" popup (a plain PopupBase), so it
// runs when the hub activates that object; the hub hands it no record.
//
// It shows one of four panels (the binding overview, the phone number and
// its verification code, the real-name entry), with the title and the
// entry fields' first texts from the text table, and the binding marks:
// exactly one of each bound / not-bound pair is shown. Each opening starts
// on the overview with the phone and real-name bindings unknown (not bound)
// and the QQ and WeChat ones as last known.

#include <cstdint>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"

class PopupBindAccountPanel : public engine::Component {
    BD_REFLECT_OBJECT(PopupBindAccountPanel)
public:
    enum class PanelType : int32_t { Main = 0, Phone1 = 1, Phone2 = 2, RealName = 3 };

    static constexpr int32_t REWARD_CASH_COUNT_PHONE = 5000;  // cash for the phone binding
    static constexpr int32_t REWARD_CASH_COUNT_NAME = 3000;   // cash for the real-name binding
    static constexpr int32_t REWARD_CASH_COUNT_QQ = 3000;     // cash for the QQ or WeChat binding

    engine::Ref<engine::UIText> m_TitleText;          // the popup title
    engine::Ref<engine::GameObject> m_PanelMain;      // the binding overview
    engine::Ref<engine::GameObject> m_PanelPhone1;    // phone number entry
    engine::Ref<engine::GameObject> m_PanelPhone2;    // verification code entry
    engine::Ref<engine::GameObject> m_PanelName;      // name and identity-card entry
    engine::Ref<engine::UIText> m_PhoneNoText;        // the phone line of the code panel
    engine::Ref<engine::GameObject> m_BindQQGroup;    // the QQ / WeChat row, shown on opening
    engine::Ref<engine::GameObject> m_BindPhoneOK, m_BindPhoneNo;    // phone bound / not bound
    engine::Ref<engine::GameObject> m_BindWeChatOK, m_BindWeChatNo;  // WeChat bound / not bound
    engine::Ref<engine::GameObject> m_BindQQOK, m_BindQQNo;          // QQ bound / not bound
    engine::Ref<engine::GameObject> m_BindNameOK, m_BindNameNo;      // real name bound / not bound
    engine::Ref<engine::GameObject> m_WaitResponsePanel;  // blocks input while an answer is awaited
    engine::Ref<engine::InputField> m_PhoneNumberText;   // phone number
    engine::Ref<engine::InputField> m_PhoneCodeText;     // verification code
    engine::Ref<engine::InputField> m_NameText;          // name
    engine::Ref<engine::InputField> m_NameIdText;        // identity-card number
    PanelType m_currPanelType = PanelType::Main;         // the panel shown
    std::string m_currPhoneNo;                           // the phone number entered on Phone1
    bool m_PhoneBinded = false;                          // binding state as last known
    bool m_NameBinded = false;
    bool m_QQBinded = false;
    bool m_WeChatBinded = false;

    void ShowPanel(PanelType panelType);
    void OnClosePressed();
    void OnBackPressed();

    void OnEnabled() override;

private:
    void SetMarks();
};

void Reflect(engine::EnumBuilder<PopupBindAccountPanel::PanelType>& e);
