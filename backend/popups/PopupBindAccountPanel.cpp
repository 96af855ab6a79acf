/*
 * Shows one of four pages for linking an account and pays out cash rewards for the links. A press
 * that needs the plug-in shows the wait panel and calls PavikPlugin; the answer comes back as an
 * event, whose handler hides the wait panel and then moves on or shows a message. Opening the main
 * page clears the phone and name flags and asks for the account, and OnGetAccountResult sets the
 * flags, the marks and the claim buttons from the answer. The events are subscribed only while the
 * component is enabled.
 */
#include "backend/popups/PopupBindAccountPanel.h"

#include "campaign/config/GameConfigManager.h"
#include "engine/content/Instantiate.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Transform.h"
#include "profile/Inventory.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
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

// A reference whose Get gives null is skipped, so the panel works with parts missing from the
// scene.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// Shows ok and hides no when bound is true, and the reverse when it is false. UpdateReward uses it
// for the claim buttons too, where bound means that the reward can be claimed.
void Pair(const engine::Ref<engine::GameObject>& ok, const engine::Ref<engine::GameObject>& no, bool bound) {
    Show(ok, bound);
    Show(no, !bound);
}

void SetTitle(const engine::Ref<engine::UIText>& title, int32_t index) {
    if (engine::UIText* t = title.Get()) t->SetText(UIText(index));
}

// The text becomes the field's content and replaces whatever was typed there before.
void SetField(const engine::Ref<engine::InputField>& field, int32_t index) {
    if (engine::InputField* f = field.Get()) f->SetText(UIText(index));
}

void Message(int32_t index) {
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->Confirm(UIText(index));
}

std::string FieldText(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* f = field.Get();
    return f ? f->text() : std::string();
}

// Makes a new record on each call, so the one given to an icon and the one paid out in Claim are
// never the same object.
std::shared_ptr<ResourceData> Cash(int32_t qty) {
    auto data = std::make_shared<ResourceData>();
    data->ResourceType = std::string("cash");
    data->Qty = qty;
    return data;
}

}  // namespace

// Draws a reward record onto its icon object; UpdateReward calls it only when a function is set.
engine::Static<std::function<void(engine::GameObject*, const std::shared_ptr<ResourceData>&)>>
    PopupBindAccountPanel::iconFiller;

void PopupBindAccountPanel::Reflect(engine::TypeBuilder<PopupBindAccountPanel>& type) {
    // The result handlers that Subscribe connects are not listed here, since they are reached
    // through delegates and not by name.
    type.Base<engine::Component>()
        .Field("m_TitleText", &PopupBindAccountPanel::m_TitleText)
        .Field("m_playerIDText", &PopupBindAccountPanel::m_playerIDText)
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
        .Field("m_InvItemTemplate", &PopupBindAccountPanel::m_InvItemTemplate)
        .Field("m_BindPhoneRewardPos", &PopupBindAccountPanel::m_BindPhoneRewardPos)
        .Field("m_BindQQAndWeChatRewardPos", &PopupBindAccountPanel::m_BindQQAndWeChatRewardPos)
        .Field("m_BindNameRewardPos", &PopupBindAccountPanel::m_BindNameRewardPos)
        .Field("m_BindPhoneGetBtn", &PopupBindAccountPanel::m_BindPhoneGetBtn)
        .Field("m_BindQQAndWeChatGetBtn", &PopupBindAccountPanel::m_BindQQAndWeChatGetBtn)
        .Field("m_BindNameGetBtn", &PopupBindAccountPanel::m_BindNameGetBtn)
        .Field("m_BindPhoneGetBtn_Empty", &PopupBindAccountPanel::m_BindPhoneGetBtn_Empty)
        .Field("m_BindQQAndWeChatGetBtn_Empty", &PopupBindAccountPanel::m_BindQQAndWeChatGetBtn_Empty)
        .Field("m_BindNameGetBtn_Empty", &PopupBindAccountPanel::m_BindNameGetBtn_Empty)
        .Field("m_WaitResponsePanel", &PopupBindAccountPanel::m_WaitResponsePanel)
        .Field("m_PhoneNumberText", &PopupBindAccountPanel::m_PhoneNumberText)
        .Field("m_PhoneCodeText", &PopupBindAccountPanel::m_PhoneCodeText)
        .Field("m_NameText", &PopupBindAccountPanel::m_NameText)
        .Field("m_NameIdText", &PopupBindAccountPanel::m_NameIdText)
        .Method("OnClosePressed", &PopupBindAccountPanel::OnClosePressed)
        .Method("OnPhonePressed", &PopupBindAccountPanel::OnPhonePressed)
        .Method("OnWeChatPressed", &PopupBindAccountPanel::OnWeChatPressed)
        .Method("OnQQPressed", &PopupBindAccountPanel::OnQQPressed)
        .Method("OnNamePressed", &PopupBindAccountPanel::OnNamePressed)
        .Method("OnPhone1NextPressed", &PopupBindAccountPanel::OnPhone1NextPressed)
        .Method("OnPhone2NextPressed", &PopupBindAccountPanel::OnPhone2NextPressed)
        .Method("OnNameNextPressed", &PopupBindAccountPanel::OnNameNextPressed)
        .Method("OnBackPressed", &PopupBindAccountPanel::OnBackPressed)
        .Method("OnGetBindPhoneRewardBtnPress", &PopupBindAccountPanel::OnGetBindPhoneRewardBtnPress)
        .Method("OnGetBindQQRewardBtnPress", &PopupBindAccountPanel::OnGetBindQQRewardBtnPress)
        .Method("OnGetBindNameRewardBtnPress", &PopupBindAccountPanel::OnGetBindNameRewardBtnPress);
}

// Builds the same five delegates for adding and for removing. Removal depends on a delegate of the
// same object and method matching the one added earlier, so both branches have to name the same
// events and handlers.
void PopupBindAccountPanel::Subscribe(bool on) {
    using M = PavikPluginMsgManager;
    using P = PopupBindAccountPanel;
    const engine::Delegate<void(bool)> code(this, &P::OnGetVerificationCodeResult);
    const engine::Delegate<void(bool)> login(this, &P::OnLoginByPhoneResult);
    const engine::Delegate<void(bool)> auth(this, &P::OnRealNameAuthResult);
    const engine::Delegate<void(bool)> bind(this, &P::OnBindUserInfoResult);
    const engine::Delegate<void(const std::string&, const std::string&, int32_t, const std::string&)> account(
        this, &P::OnGetAccountResult);
    if (on) {
        M::OnGetVerificationCodeEvent->Add(code);
        M::OnLoginByPhoneEvent->Add(login);
        M::OnRealNameAuthEvent->Add(auth);
        M::OnBindUserInfoEvent->Add(bind);
        M::OnGetAccountEvent->Add(account);
    } else {
        M::OnGetVerificationCodeEvent->Remove(code);
        M::OnLoginByPhoneEvent->Remove(login);
        M::OnRealNameAuthEvent->Remove(auth);
        M::OnBindUserInfoEvent->Remove(bind);
        M::OnGetAccountEvent->Remove(account);
    }
}

// Pairs with OnEnabled; without it each reopening would add the handlers again.
void PopupBindAccountPanel::OnDisabled() { Subscribe(false); }

void PopupBindAccountPanel::OnEnabled() {
    // Has to come before ShowPanel: the main page asks for the account, and the answer arrives
    // through one of these events.
    Subscribe(true);
    Show(m_BindQQGroup, true);
    GameConfigManager::I()->FristOpenBindAccountPanel->Value(false);
    ShowPanel(PanelType::Main);
}

// Leaves only the page of panelType visible, hides the wait panel and sets the page's texts
// afresh. Showing the page that is already open therefore resets its input fields.
void PopupBindAccountPanel::ShowPanel(PanelType panelType) {
    m_currPanelType = panelType;
    Show(m_PanelMain, panelType == PanelType::Main);
    Show(m_PanelPhone1, panelType == PanelType::Phone1);
    Show(m_PanelPhone2, panelType == PanelType::Phone2);
    Show(m_PanelName, panelType == PanelType::RealName);
    Show(m_WaitResponsePanel, false);
    // Without a logged-in user id the label is emptied.
    if (engine::UIText* id = m_playerIDText.Get()) id->SetText(PavikPluginMsgManager::LoginUserId().value_or(""));
    switch (panelType) {
        case PanelType::Main:
            SetTitle(m_TitleText, 193);
            // Unknown until the account is asked again: shown as not bound.
            m_currPhoneNo.clear();
            m_PhoneBinded = false;
            m_NameBinded = false;
            // Marks and buttons are redrawn from the cleared flags before the account is asked, so
            // the phone and name rewards cannot be claimed until the answer confirms those links.
            SetMarks();
            UpdateReward();
            PavikPlugin::getAccount();
            break;
        case PanelType::Phone1:
            SetTitle(m_TitleText, 194);
            SetField(m_PhoneNumberText, 201);
            break;
        case PanelType::Phone2:
            SetTitle(m_TitleText, 194);
            // m_currPhoneNo still holds the number stored by OnPhone1NextPressed, because only the
            // main page clears it.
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

// Draws the marks from the four flags and changes none of them, so it has to run after the flags
// are set.
void PopupBindAccountPanel::SetMarks() {
    Pair(m_BindPhoneOK, m_BindPhoneNo, m_PhoneBinded);
    Pair(m_BindWeChatOK, m_BindWeChatNo, m_WeChatBinded);
    Pair(m_BindQQOK, m_BindQQNo, m_QQBinded);
    Pair(m_BindNameOK, m_BindNameNo, m_NameBinded);
}

// Deactivating ends the subscriptions through OnDisabled. Nothing is destroyed, so the reward
// icons already made are used again at the next opening.
void PopupBindAccountPanel::OnClosePressed() { gameObject()->SetActive(false); }

// Goes one page back: Phone2 to Phone1, and Phone1 and RealName to Main. On the main page it shows
// that page again, which asks for the account once more.
void PopupBindAccountPanel::OnBackPressed() {
    switch (m_currPanelType) {
        case PanelType::Phone1: ShowPanel(PanelType::Main); break;
        case PanelType::Phone2: ShowPanel(PanelType::Phone1); break;
        case PanelType::RealName: ShowPanel(PanelType::Main); break;
        case PanelType::Main: ShowPanel(PanelType::Main); break;
    }
}

// Makes the reward icons that are still missing, fills them, and then sets the claim buttons. It
// reads the link flags and the inventory's claimed flags, so it has to run after a change to
// either.
void PopupBindAccountPanel::UpdateReward() {
    struct Icon {
        // A reference to the panel's member, so an icon made in the loop is remembered there and
        // later calls refill it instead of making another.
        engine::Ref<engine::GameObject>& item;
        const engine::Ref<engine::GameObject>& pos;
        int32_t cash;
    };
    Icon icons[] = {{m_BindPhoneItem, m_BindPhoneRewardPos, REWARD_CASH_COUNT_PHONE},
                    {m_BindQQAndWeChatItem, m_BindQQAndWeChatRewardPos, REWARD_CASH_COUNT_QQ},
                    {m_BindNameItem, m_BindNameRewardPos, REWARD_CASH_COUNT_NAME}};
    for (Icon& icon : icons) {
        if (!icon.item && m_InvItemTemplate && icon.pos) {
            engine::GameObject* copy = engine::Instantiate(m_InvItemTemplate.Get(), icon.pos->transform());
            // Puts the copy at the origin of its slot in normal size, whatever the template's own
            // transform is, and then switches it on in case the template is inactive.
            copy->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
            copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
            copy->SetActive(true);
            icon.item = engine::Ref<engine::GameObject>(copy);
        }
        if (icon.item && *iconFiller) (*iconFiller)(icon.item.Get(), Cash(icon.cash));
    }
    const Inventory* inv = Inventory::mainInstance();
    // A reward can be claimed while its flag is unset and its link exists; without an inventory
    // all three buttons are off. With WeChat bound, QQ not bound and m_IsGetBindQQReward false, qq
    // is true; after the claim the flag makes it false, and a later QQ link does not bring it
    // back.
    const bool qq = inv && !inv->m_IsGetBindQQReward && (m_WeChatBinded || m_QQBinded);
    const bool phone = inv && !inv->m_IsGetBindPhoneReward && m_PhoneBinded;
    const bool name = inv && !inv->m_IsGetBindNameReward && m_NameBinded;
    Pair(m_BindQQAndWeChatGetBtn, m_BindQQAndWeChatGetBtn_Empty, qq);
    Pair(m_BindPhoneGetBtn, m_BindPhoneGetBtn_Empty, phone);
    Pair(m_BindNameGetBtn, m_BindNameGetBtn_Empty, name);
}

// Covers the time until the plug-in answers. The result handlers of the calls that use it hide it
// again, and so does ShowPanel.
void PopupBindAccountPanel::Wait() { Show(m_WaitResponsePanel, true); }

// A phone already bound gives only message 205 and leaves the main page open.
void PopupBindAccountPanel::OnPhonePressed() {
    if (m_PhoneBinded)
        Message(205);
    else
        ShowPanel(PanelType::Phone1);
}

void PopupBindAccountPanel::OnNamePressed() {
    if (m_NameBinded)
        Message(205);
    else
        ShowPanel(PanelType::RealName);
}

void PopupBindAccountPanel::OnWeChatPressed() {
    Wait();
    // The argument is false for WeChat and true for QQ. Both report to OnBindUserInfoResult, which
    // is not told which of the two it was.
    PavikPlugin::bindUserInfo(false);
}

void PopupBindAccountPanel::OnQQPressed() {
    Wait();
    PavikPlugin::bindUserInfo(true);
}

void PopupBindAccountPanel::OnPhone1NextPressed() {
    // Stored in the member because the code page shows this number and sends it again along with
    // the code.
    m_currPhoneNo = FieldText(m_PhoneNumberText);
    Wait();
    PavikPlugin::getVerificationCode(m_currPhoneNo);
}

void PopupBindAccountPanel::OnPhone2NextPressed() {
    Wait();
    // Uses the number the code was requested for, not the present content of the first page's
    // field.
    PavikPlugin::loginByPhone(m_currPhoneNo, FieldText(m_PhoneCodeText));
}

// Both texts are read at the moment of the press; the outcome arrives in OnRealNameAuthResult.
void PopupBindAccountPanel::OnNameNextPressed() {
    Wait();
    PavikPlugin::realNameAuth(FieldText(m_NameText), FieldText(m_NameIdText));
}

// On failure the number page stays open with the typed number in place, so the player can ask
// again.
void PopupBindAccountPanel::OnGetVerificationCodeResult(bool success) {
    Show(m_WaitResponsePanel, false);
    if (success)
        ShowPanel(PanelType::Phone2);
    else
        Message(197);
}

// Sets no flag itself: on success the main page asks for the account, and the phone mark follows
// from that answer. On failure the code page stays open.
void PopupBindAccountPanel::OnLoginByPhoneResult(bool success) {
    Show(m_WaitResponsePanel, false);
    if (success)
        ShowPanel(PanelType::Main);
    else
        Message(198);
}

// As with the phone login, m_NameBinded is set by the account answer that the main page requests,
// not here.
void PopupBindAccountPanel::OnRealNameAuthResult(bool success) {
    Show(m_WaitResponsePanel, false);
    if (success)
        ShowPanel(PanelType::Main);
    else
        Message(199);
}

void PopupBindAccountPanel::OnBindUserInfoResult(bool success) {
    Show(m_WaitResponsePanel, false);
    // Asks for the account directly instead of showing the main page again, so the phone and name
    // marks are not cleared in between. The answer also tells which service was bound.
    if (success)
        PavikPlugin::getAccount();
    else
        Message(200);
}

// Sets all four flags from one answer and then redraws. With isAuth 0, a phone number and bindType
// "2", phone and WeChat count as bound, name and QQ do not. As bindType holds a single value, at
// most one of QQ and WeChat is bound after this.
void PopupBindAccountPanel::OnGetAccountResult(const std::string&, const std::string& phone, int32_t isAuth,
                                               const std::string& bindType) {
    m_NameBinded = isAuth == 1;
    m_PhoneBinded = !phone.empty();
    m_QQBinded = bindType == "1";
    m_WeChatBinded = bindType == "2";
    SetMarks();
    UpdateReward();
}

void PopupBindAccountPanel::OnGetThreePartUserInfoResult(const std::string& result) {
    m_QQBinded = result == "2";
    m_WeChatBinded = result == "1";
    Pair(m_BindWeChatOK, m_BindWeChatNo, m_WeChatBinded);
    Pair(m_BindQQOK, m_BindQQNo, m_QQBinded);
    UpdateReward();
}

// Pays out one reward: adds the cash, sets the claimed flag through its reference into the
// inventory and marks the inventory dirty. The caller must have found an inventory, as it is used
// here without a check. UpdateReward reads the flag, so it runs after the flag is set and swaps
// the claim button for the empty one.
void PopupBindAccountPanel::Claim(int32_t cash, const char* prefix, bool& flag) {
    std::shared_ptr<ResourceData> reward = Cash(cash);
    OfflineManager::Instance()->AddResourceData(reward.get(), engine::Text(std::string(prefix)), true);
    flag = true;
    Inventory::mainInstance()->IsDirty(true);
    // Without a popup host the reward is still added, just not announced.
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmGotResources({reward});
    UpdateReward();
}

void PopupBindAccountPanel::OnGetBindPhoneRewardBtnPress() {
    // Without an inventory the press does nothing, because there is no flag to record the claim
    // in.
    if (Inventory* inv = Inventory::mainInstance())
        Claim(REWARD_CASH_COUNT_PHONE, "BindPhoneReward", inv->m_IsGetBindPhoneReward);
}

void PopupBindAccountPanel::OnGetBindQQRewardBtnPress() {
    // Serves the WeChat link as well: both share this amount and this flag, so together they bring
    // one reward.
    if (Inventory* inv = Inventory::mainInstance()) Claim(REWARD_CASH_COUNT_QQ, "BindQQReward", inv->m_IsGetBindQQReward);
}

void PopupBindAccountPanel::OnGetBindNameRewardBtnPress() {
    // The flag has to be the one UpdateReward reads for the name button, otherwise that button
    // would stay live after the claim.
    if (Inventory* inv = Inventory::mainInstance())
        Claim(REWARD_CASH_COUNT_NAME, "BindNameReward", inv->m_IsGetBindNameReward);
}
