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
// and the QQ and WeChat ones as last known, then asks the SDK for the
// account, whose answer sets the marks and the claim buttons.
//
// While enabled it listens to the SDK's five binding answers; each request
// raises the wait panel and its answer lowers it (an answer that never
// comes leaves it up until the popup is reopened). A failed request shows
// its message and leaves the panel as it was. The typed phone number, code,
// name and identity number go to the SDK only: never logged nor kept past
// the panel. Each of the three kinds of binding pays its cash once per
// profile (the flags are saved with it); a claim does not look at the
// binding again: only the claim button's visibility gates it, and one
// reward serves both QQ and WeChat.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIText.h"

class ResourceData;

class PopupBindAccountPanel : public engine::Component {
    BD_REFLECT_OBJECT(PopupBindAccountPanel)
public:
    enum class PanelType : int32_t { Main = 0, Phone1 = 1, Phone2 = 2, RealName = 3 };

    static constexpr int32_t REWARD_CASH_COUNT_PHONE = 5000;  // cash for the phone binding
    static constexpr int32_t REWARD_CASH_COUNT_NAME = 3000;   // cash for the real-name binding
    static constexpr int32_t REWARD_CASH_COUNT_QQ = 3000;     // cash for the QQ or WeChat binding

    engine::Ref<engine::UIText> m_TitleText;          // the popup title
    engine::Ref<engine::UIText> m_playerIDText;       // the SDK login user id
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
    engine::Ref<engine::GameObject> m_InvItemTemplate;    // the reward icon copied for each reward
    engine::Ref<engine::GameObject> m_BindPhoneRewardPos, m_BindQQAndWeChatRewardPos, m_BindNameRewardPos;  // icons' parents
    engine::Ref<engine::GameObject> m_BindPhoneItem, m_BindQQAndWeChatItem, m_BindNameItem;  // icons, made on first use
    engine::Ref<engine::GameObject> m_BindPhoneGetBtn, m_BindQQAndWeChatGetBtn, m_BindNameGetBtn;  // claim buttons
    engine::Ref<engine::GameObject> m_BindPhoneGetBtn_Empty, m_BindQQAndWeChatGetBtn_Empty,
        m_BindNameGetBtn_Empty;                             // disabled look-alikes, shown when the button is not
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

    // Fills a reward icon copy with a resource shown with its quantity; the
    // popups library installs it (the icon's class lies above this one).
    static engine::Static<std::function<void(engine::GameObject*, const std::shared_ptr<ResourceData>&)>> iconFiller;

    void ShowPanel(PanelType panelType);
    void UpdateReward();
    void OnClosePressed();
    void OnPhonePressed();
    void OnWeChatPressed();
    void OnQQPressed();
    void OnNamePressed();
    void OnPhone1NextPressed();
    void OnPhone2NextPressed();
    void OnNameNextPressed();
    void OnBackPressed();
    void OnGetBindPhoneRewardBtnPress();
    void OnGetBindQQRewardBtnPress();
    void OnGetBindNameRewardBtnPress();

    // The SDK's answers.
    void OnGetVerificationCodeResult(bool success);
    void OnLoginByPhoneResult(bool success);
    void OnRealNameAuthResult(bool success);
    void OnBindUserInfoResult(bool success);
    void OnGetAccountResult(const std::string& id, const std::string& phone, int32_t isAuth,
                            const std::string& bindType);
    // The iOS edition's answer of the QQ / WeChat binding ("2" QQ, "1" WeChat).
    void OnGetThreePartUserInfoResult(const std::string& result);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetMarks();
    void Wait();
    void Claim(int32_t cash, const char* prefix, bool& flag);
    void Subscribe(bool on);
};

void Reflect(engine::EnumBuilder<PopupBindAccountPanel::PanelType>& e);
