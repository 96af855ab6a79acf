/*
 * Turns the scene's popup requests into calls of Display on the popup concerned, usually with a
 * newly filled record. An operation finds its popup by a fixed name through a typed getter, which
 * goes through Lookup to Find and the name map, and raises nothing when that gives null. The
 * confirmations share one popup and meet in ShowConfirm. OnCreated has to run before any of this,
 * since it registers the hub and fills the name map; OnDestroyed takes the registration back.
 */
#include "ui/popups/PopupPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "ui/popups/PopupRegistry.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/TextResLang.h"
#include "menus/popups/AgreementPanel.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "shop/popups/DrawEggListPanel.h"
#include "shop/popups/KingLevelBuyPanel.h"
#include "shop/popups/PopupBuyPanel.h"
#include "shop/popups/PopupExchangePanel.h"
#include "shop/popups/PopupFreeLoginGiftPanel.h"
#include "shop/popups/PopupGoodiesGoldcoinPanel.h"
#include "shop/popups/PopupKeycodePanel.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "shop/popups/PopupWishingPoolRealPrizePanel.h"
#include "backend/popups/PopupBindAccountPanel.h"
#include "backend/popups/PopupRealNameNevigate.h"
#include "ui/popups/CopyrightPanel.h"
#include "ui/popups/PopupBlockInputPanel.h"
#include "ui/popups/ToastMessagePanel.h"
#include "ui/base/UIMainMenuTopBarBase.h"

BD_REGISTER_TYPE(PopupPanel)

engine::Static<engine::Ref<PopupPanel>> PopupPanel::s_CurInstance;

// PopupBuyCash is registered by name so that a scene can bind a button to it. That is how the top
// bar's cash button can lead back into this hub.
void PopupPanel::Reflect(engine::TypeBuilder<PopupPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_PopupPanelList", &PopupPanel::m_PopupPanelList)
        .Method("HideBlockInput", &PopupPanel::HideBlockInput)
        .Method("PopupCopyright", &PopupPanel::PopupCopyright)
        .Method("PopupBuyCash", &PopupPanel::PopupBuyCash);
}

namespace {

std::string PopupText(int32_t index) { return TextResLang::get(TextResGroupEnum::Popup, index); }

using Info = ConfirmPanel::ConfirmPopupInfo;
using BT = ConfirmPanel::ButtonType;

// Leaves the other fields at the record's defaults: no title, no resources, the template's font
// size and no buttons. A caller therefore has to set at least m_Button1 itself.
std::shared_ptr<Info> NewConfirm(const std::string& tips) {
    auto info = std::make_shared<Info>();
    info->m_Tips = tips;
    return info;
}

}  // namespace

PopupPanel* PopupPanel::Instance() { return s_CurInstance->Get(); }

// --- creation -------------------------------------------------------------

void PopupPanel::OnCreated() {
    // A second hub created while another one lives destroys its own object and returns before it
    // registers or copies anything, so the first hub stays the instance and the seam's host.
    if (*s_CurInstance && s_CurInstance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_CurInstance = engine::Ref<PopupPanel>(this);
    // Code below the popups reaches the hub through the seam while it lives.
    PopupHostSeam::Register(this);
    // The account page's reward icons are item icons, a class above its library.
    *PopupBindAccountPanel::iconFiller = [](engine::GameObject* icon, const std::shared_ptr<ResourceData>& resource) {
        // An icon without a UIInvItemSlot is left as it is. The lambda captures nothing, so it
        // does not depend on this hub's lifetime.
        if (UIInvItemSlot* slot = icon->GetComponent<UIInvItemSlot>()) slot->SetItemInfo(resource, true);
    };
    // Until this call m_PopupDict is empty. An operation run earlier would return none and use up
    // the single warning for its name.
    popup_registry::CopyTemplates("PopupPanel", *this, m_PopupPanelList, m_PopupDict);
}

void PopupPanel::OnDestroyed() {
    // The comparison protects the registered hub: when a duplicate that destroyed itself in
    // OnCreated comes through here, the reference belongs to the other hub and has to stay.
    if (s_CurInstance->Get() == this) s_CurInstance = engine::Ref<PopupPanel>();
    PopupHostSeam::Unregister(this);
}

// --- lookups ----------------------------------------------------------------

PopupBase* PopupPanel::Find(const char* name) {
    // m_WarnedNames goes along so that the warning about a missing name is given once by this hub;
    // further lookups of that name just return null.
    return popup_registry::Find("PopupPanel", *this, m_PopupDict, m_WarnedNames, name);
}

// Names the class actually found beside the wanted one, so the log shows which template was put
// under the wrong name. PopupBase stands in when the object reports no type.
void PopupPanel::WrongClass(const char* name, PopupBase* popup, const char* wanted) {
    const engine::Type* type = popup->GetType();
    engine::Log::Error(std::string("PopupPanel: the popup \"") + name + "\" of " + DescribeForLog() + " is a " +
                       (type ? type->ShortName() : std::string("PopupBase")) + ", not a " + wanted);
}

// A missing name ends quietly here because Find has already dealt with the warning, while a popup
// of another class goes to WrongClass on each call. The dynamic_cast also accepts classes derived
// from T. With T as PopupBase it fits whatever popup is registered, so the getters that ask for
// PopupBase make no check of the class.
template <class T>
T* PopupPanel::Lookup(const char* name) {
    PopupBase* popup = Find(name);
    if (!popup) return nullptr;
    if (T* typed = dynamic_cast<T*>(popup)) return typed;
    WrongClass(name, popup, engine::TypeOf<T>()->ShortName().c_str());
    return nullptr;
}

// The strings in these getters are the object names of the scene's templates and have to match
// them exactly, including "WinshingPoolRealPrizePanel" and the lower-case start of
// "bindAccountPanel". Changing one here without renaming the template makes the lookup return
// none.
ConfirmPanel* PopupPanel::GetConfirmPanel() { return Lookup<ConfirmPanel>("ConfirmPanel"); }
PopupBuyPanel* PopupPanel::GetBuyPanel() { return Lookup<PopupBuyPanel>("BuyPanel"); }
DrawEggListPanel* PopupPanel::GetDrawEggListPanel() { return Lookup<DrawEggListPanel>("DrawEggListPanel"); }
DrawEggEffectPanel* PopupPanel::GetDrawEggEffectPanel() { return Lookup<DrawEggEffectPanel>("DrawEggEffectPanel"); }
PopupKeycodePanel* PopupPanel::GetKeycodePanel() { return Lookup<PopupKeycodePanel>("KeycodePanel"); }
PopupBlockInputPanel* PopupPanel::GetBlockInputPanel() { return Lookup<PopupBlockInputPanel>("BlockInputPanel"); }
PopupWishingPoolRealPrizePanel* PopupPanel::GetWinshingPoolRealPrizePanel() {
    return Lookup<PopupWishingPoolRealPrizePanel>("WinshingPoolRealPrizePanel");
}
PopupRmbRewardEventPanel* PopupPanel::GetRmbRewardEventPanel() {
    // The :: is needed because PopupPanel has a member function with the same name as the popup
    // class, and inside the body the function hides the class. The return type stands before the
    // PopupPanel:: qualifier, is looked up globally and needs no prefix.
    return Lookup<::PopupRmbRewardEventPanel>("RmbRewardEventPanel");
}
PopupFreeLoginGiftPanel* PopupPanel::GetFreeLoginGiftPanel() {
    return Lookup<PopupFreeLoginGiftPanel>("FreeLoginGiftPanel");
}
KingLevelBuyPanel* PopupPanel::GetKingLevelBuyPanel() { return Lookup<KingLevelBuyPanel>("KingLevelBuyPanel"); }
PopupGoodiesGoldcoinPanel* PopupPanel::GetGoodiesGoldcoinPanel() {
    return Lookup<::PopupGoodiesGoldcoinPanel>("GoodiesGoldcoinPanel");
}
ToastMessagePanel* PopupPanel::GetToastMessagePanel() { return Lookup<ToastMessagePanel>("ToastMessagePanel"); }
PopupBase* PopupPanel::Get7093KeycodePanel() { return Lookup<PopupBase>("7093KeycodePanel"); }
CopyrightPanel* PopupPanel::GetCopyrightPanel() { return Lookup<CopyrightPanel>("CopyrightPanel"); }
PopupBase* PopupPanel::GetBindAccountPanel() { return Lookup<PopupBase>("bindAccountPanel"); }
PopupExchangePanel* PopupPanel::GetExchangeShardPanel() { return Lookup<PopupExchangePanel>("ExchangeSuperShardPanel"); }
AgreementPanel* PopupPanel::GetAgreementPanel() { return Lookup<AgreementPanel>("AgreementPanel"); }
PopupRealNameNevigate* PopupPanel::GetRealNameNevigate() {
    return Lookup<::PopupRealNameNevigate>("RealNameNevigatePanel");
}

// Walks the list of copies and not the name map, so a copy whose name was already taken counts
// too. The input blocker and the toast count as popups here when the scene lists them. A reference
// that no longer resolves is passed over.
bool PopupPanel::IsAnyPopupDispay() {
    for (const engine::Ref<PopupBase>& ref : m_PopupPanelList)
        if (PopupBase* popup = ref.Get(); popup && popup->IsDisplay()) return true;
    return false;
}

// --- confirmations ----------------------------------------------------------

ConfirmPanel* PopupPanel::ShowConfirm(std::shared_ptr<ConfirmPanel::ConfirmPopupInfo> info) {
    // The popup is returned even if its Display dropped the record because another confirmation
    // was showing. A non-null result therefore means that the popup exists, not that this request
    // is on screen; null means that the hub has no usable "ConfirmPanel".
    ConfirmPanel* popup = GetConfirmPanel();
    if (popup) popup->Display(std::move(info));
    return popup;
}

// Setting only m_Button1 gives the single centred button. With neither a handler nor rewards, a
// press simply hides the popup.
ConfirmPanel* PopupPanel::Confirm(const std::string& tips) {
    auto info = NewConfirm(tips);
    info->m_Button1 = BT::Ok;
    return ShowConfirm(info);
}

ConfirmPanel* PopupPanel::ConfirmWithCallback(const std::string& tips, Action okHandler) {
    auto info = NewConfirm(tips);
    info->m_Button1 = BT::Ok;
    info->m_Handler1 = okHandler;
    return ShowConfirm(info);
}

// Cancel takes the first place, so Ok and its handler belong in the second, whereas
// ConfirmWithCallback has Ok first and uses m_Handler1. Button and handler have to be moved
// together, or Cancel would run okHandler.
ConfirmPanel* PopupPanel::ConfirmOk(const std::string& tips, Action okHandler) {
    auto info = NewConfirm(tips);
    info->m_Button1 = BT::Cancel;
    info->m_Button2 = BT::Ok;
    info->m_Handler2 = okHandler;
    return ShowConfirm(info);
}

// The Custom type takes its caption from m_BtnText. It also brings up the popup's extra close
// button, so a single button is not the only way out here.
ConfirmPanel* PopupPanel::ConfirmCustom(const std::string& tips, const std::string& btnText, Action okHandler) {
    auto info = NewConfirm(tips);
    info->m_Button1 = BT::Custom;
    info->m_Handler1 = okHandler;
    info->m_BtnText = btnText;
    return ShowConfirm(info);
}

// m_Handler1 stays empty because that is what lets Ok fly the icons to the top bar's counters
// before the popup hides. Any handler, even one that does nothing, would take the place of that
// flight. The message can be empty since a non-empty list replaces it.
ConfirmPanel* PopupPanel::ConfirmGotResources(ResourceList resources) {
    auto info = NewConfirm("");
    info->m_DisplayTitle = ConfirmPanel::TitleType::GetReward;
    info->m_ResourceDataList = std::move(resources);
    info->m_Button1 = BT::Ok;
    return ShowConfirm(info);
}

ConfirmPanel* PopupPanel::ConfirmRewardGetResources(ResourceList resources) {
    return ConfirmGotResources(std::move(resources));
}

// Only the title differs from ConfirmGotResources: m_TitleText is shown because the type is
// CustomText. Ok again has no handler and so keeps the flight of the icons.
ConfirmPanel* PopupPanel::ConfirmCustomGetResources(const std::string& titleText, ResourceList resources) {
    auto info = NewConfirm("");
    info->m_DisplayTitle = ConfirmPanel::TitleType::CustomText;
    info->m_TitleText = titleText;
    info->m_ResourceDataList = std::move(resources);
    info->m_Button1 = BT::Ok;
    return ShowConfirm(info);
}

ConfirmPanel* PopupPanel::ConfirmBuyResources(ResourceList resources, Action okHandler) {
    auto info = NewConfirm("");
    info->m_DisplayTitle = ConfirmPanel::TitleType::ConfirmQuestion;
    info->m_ResourceDataList = std::move(resources);
    // A handler that does nothing: Cancel closes at once, with no fly-to.
    info->m_Button1 = BT::Cancel;
    info->m_Handler1 = Action([] {});
    info->m_Button2 = BT::Ok;
    // okHandler should hold a function: with none, Ok counts as a button without a handler and
    // would fly the listed icons to the top bar like rewards.
    info->m_Handler2 = okHandler;
    return ShowConfirm(info);
}

// title matters when titleType is CustomText, and a fontSize of 0 keeps the template's size.
// Cancel needs no do-nothing handler as in ConfirmBuyResources, because this record lists no
// resources and so has no icons to fly.
ConfirmPanel* PopupPanel::ConfirmBuy(const std::string& tips, Action buyHandler, ConfirmPanel::TitleType titleType,
                                     const std::string& title, int32_t fontSize) {
    auto info = NewConfirm(tips);
    info->m_DisplayTitle = titleType;
    info->m_TitleText = title;
    info->m_TipsFontSize = fontSize;
    info->m_Button1 = BT::Cancel;
    info->m_Button2 = BT::Buy;
    info->m_Handler2 = buyHandler;
    return ShowConfirm(info);
}

void PopupPanel::ConfirmExit() { ConfirmOk(PopupText(9), Action([] { engine::Application::Quit(); })); }

PopupBase* PopupPanel::ConfirmItemmallStatus(ItemmallStatus status, ResourceList resources) {
    // The two statuses for a lack of money leave before a record is built, and resources is not
    // used for them. For GoldcoinNotEnough null means that no popup was raised, so the caller has
    // to respond to that status itself.
    if (status == ItemmallStatus::CashNotEnough) return PopupBuyCash();
    if (status == ItemmallStatus::GoldcoinNotEnough) return nullptr;
    // Ok picks text 6, AlreadyPurchased text 10 and any status still left text 12. The text is
    // seen only when resources is empty, since a non-empty list replaces the message.
    const int32_t message = status == ItemmallStatus::Ok ? 6 : status == ItemmallStatus::AlreadyPurchased ? 10 : 12;
    auto info = NewConfirm(PopupText(message));
    info->m_DisplayTitle = ConfirmPanel::TitleType::GetReward;
    info->m_ResourceDataList = std::move(resources);
    info->m_Button1 = BT::Ok;
    return ShowConfirm(info);
}

void PopupPanel::PopupNotImplemented() {
    auto info = NewConfirm(PopupText(48));
    info->m_Button1 = BT::Ok;
    ShowConfirm(info);
}

// --- other popups -----------------------------------------------------------

PopupBuyPanel* PopupPanel::PopupBuyCash() {
    ::PopupBuyPanel* popup = GetBuyPanel();
    // May be null in a scene without the top bar; the call then goes on to show "BuyPanel" in the
    // channel-4 build as well.
    UIMainMenuTopBarBase* topBar = UIMainMenuTopBarBase::Instance();
    // The channel-4 build buys cash through the top bar's button. A call
    // from inside that click (the button bound back to this operation)
    // shows the popup instead of clicking again.
    if (topBar && GameConfig::GameBuildTarget == GameConfig::BuildTarget::PAVIK_CHANNEL_4 && !m_InCashClick) {
        if (engine::Button* cash = topBar->m_CashBtn.Get()) {
            // The flag covers just the time of the click. If the button is bound to PopupBuyCash,
            // the inner call finds the flag true, skips this branch and displays "BuyPanel";
            // control then returns here and the flag is cleared, so the next separate call clicks
            // again.
            m_InCashClick = true;
            cash->onClick().Invoke();
            m_InCashClick = false;
        }
        // Returns the looked-up "BuyPanel", which may be null, whatever the click led to. The
        // pointer does not tell whether that popup is showing.
        return popup;
    }
    if (popup) {
        auto info = std::make_shared<::PopupBuyPanel::BuyPopupInfo>();
        info->m_Type = ::PopupBuyPanel::BuyPopupInfoType::Cash;
        popup->Display(info);
    }
    return popup;
}

void PopupPanel::PopupGoodiesGoldcoinPanel(Action closeHandler) {
    if (::PopupGoodiesGoldcoinPanel* popup = GetGoodiesGoldcoinPanel()) {
        auto info = std::make_shared<::PopupGoodiesGoldcoinPanel::GoodiesGoldcoinInfo>();
        info->m_CloseHandler = closeHandler;
        popup->Display(info);
    }
}

DrawEggListPanel* PopupPanel::PopupDrawEggListPanel() {
    DrawEggListPanel* popup = GetDrawEggListPanel();
    if (popup) popup->Display();
    return popup;
}

DrawEggEffectPanel* PopupPanel::PopupDrawEggEffectPanel(std::vector<std::shared_ptr<EggPoolData>> resourceDataList,
                                                        Action button1Handler, Action button2Handler,
                                                        engine::Delegate<int()> button1ReqGoldcoinHandler,
                                                        engine::Delegate<int()> button2ReqGoldcoinHandler,
                                                        Action closeHandler) {
    DrawEggEffectPanel* popup = GetDrawEggEffectPanel();
    if (popup) {
        auto info = std::make_shared<DrawEggEffectPanel::DrawEggEffectPopupInfo>();
        info->m_ResourceDataList = std::move(resourceDataList);
        info->m_Button1Handler = button1Handler;
        info->m_Button2Handler = button2Handler;
        // The two int delegates are passed on without being called, so their numbers are worked
        // out when the popup asks for them and not at the time of this request.
        info->m_Button1ReqGoldcoinHandler = button1ReqGoldcoinHandler;
        info->m_Button2ReqGoldcoinHandler = button2ReqGoldcoinHandler;
        info->m_CloseHandler = closeHandler;
        popup->Display(info);
    }
    return popup;
}

void PopupPanel::PopupKeycode() {
    if (PopupKeycodePanel* popup = GetKeycodePanel()) popup->Display();
}

// Requests are not counted. A second call only updates the blocker already shown, and a single
// HideBlockInput ends it for everyone, so with two overlapping users the first to finish gives
// input back.
void PopupPanel::PopupBlockInput(bool darken, bool showWaitPanel) {
    if (PopupBlockInputPanel* popup = GetBlockInputPanel()) {
        auto info = std::make_shared<PopupBlockInputPanel::BlockInputPopupInfo>();
        info->m_Darken = darken;
        info->m_ShowWait = showWaitPanel;
        popup->Display(info);
    }
}

void PopupPanel::HideBlockInput() {
    if (PopupBlockInputPanel* popup = GetBlockInputPanel()) popup->Hide();
}

void PopupPanel::PopupWishingPoolRealPrize(
    engine::Texture2D* prizeTexture, engine::Delegate<void(std::string, std::string, std::string, std::string)> okHandler) {
    if (PopupWishingPoolRealPrizePanel* popup = GetWinshingPoolRealPrizePanel()) {
        auto info = std::make_shared<PopupWishingPoolRealPrizePanel::PrizePopupInfo>();
        // The record can outlast this call, so it keeps the texture through a Ref instead of the
        // raw pointer.
        info->m_Texture = engine::Ref<engine::Texture2D>(prizeTexture);
        info->m_OkEvent = okHandler;
        popup->Display(info);
    }
}

void PopupPanel::PopupRmbRewardEventPanel() {
    if (::PopupRmbRewardEventPanel* popup = GetRmbRewardEventPanel()) popup->Display();
}

void PopupPanel::PopupFreeLoginGift() {
    if (PopupFreeLoginGiftPanel* popup = GetFreeLoginGiftPanel()) popup->Display();
}

void PopupPanel::PopupKingLevelBuy(const std::string& tips, Action okHandler) {
    if (KingLevelBuyPanel* popup = GetKingLevelBuyPanel()) {
        auto info = std::make_shared<KingLevelBuyPanel::KingLevelBuyPopupInfo>();
        info->m_Tips = tips;
        info->m_Handler = okHandler;
        popup->Display(info);
    }
}

void PopupPanel::ToastMessage(const std::string& msg, float time) {
    if (ToastMessagePanel* popup = GetToastMessagePanel()) {
        auto info = std::make_shared<ToastMessagePanel::ToastMessagePopupInfo>();
        info->m_Msg = msg;
        info->m_Time = time;
        popup->Display(info);
    }
}

void PopupPanel::Popup7093Keycode() {
    // PopupBase is enough here because Display is virtual: the version of the popup's real class
    // runs.
    if (PopupBase* popup = Get7093KeycodePanel()) popup->Display();
}

void PopupPanel::PopupCopyright() {
    if (CopyrightPanel* popup = GetCopyrightPanel()) popup->Display();
}

void PopupPanel::PopupBindAccount() {
    if (PopupBase* popup = GetBindAccountPanel()) popup->Display();
}

void PopupPanel::PopupExchangeShardPanel(int32_t charId, Action okAction) {
    if (PopupExchangePanel* popup = GetExchangeShardPanel()) {
        auto info = std::make_shared<PopupExchangePanel::ExchangePopupInfo>();
        info->m_CharId = charId;
        info->m_ExchangeOkHandler = okAction;
        popup->Display(info);
    }
}

void PopupPanel::PopupAgreementze(Action acceptHandler) {
    if (AgreementPanel* popup = GetAgreementPanel()) {
        auto info = std::make_shared<AgreementPanel::AgreementPopupInfo>();
        info->m_AcceptHandler = acceptHandler;
        // The panel asks this hub for its unticked-box confirmation.
        popup->m_ConfirmWithCallback =
            AgreementPanel::ConfirmHandler([hub = engine::Ref<PopupPanel>(this)](const std::string& tips, Action ok) {
                // The panel keeps this callback after the call returns, so it captures a Ref and
                // not the bare this pointer. If the hub has been destroyed by then, Get gives null
                // and the request is dropped.
                if (PopupPanel* h = hub.Get()) h->ConfirmWithCallback(tips, ok);
            });
        // Display comes after the assignment, so the panel already has its callback when it
        // appears. Each request assigns it anew, which ties the panel to the hub that raised it.
        popup->Display(info);
    }
}

// This overrides a PopupHostSeam operation and is also reached through the seam, so the signature
// has to change in both places together. As in the getter, :: picks the popup class over this
// function of the same name.
void PopupPanel::PopupRealNameNevigate(PavikRealNameStatus realNameStatus, const std::string& limitStatus) {
    if (::PopupRealNameNevigate* popup = GetRealNameNevigate()) {
        auto info = std::make_shared<::PopupRealNameNevigate::RealNameNevigateInfo>();
        info->realNameStatus = realNameStatus;
        info->limitStatus = limitStatus;
        popup->Display(info);
    }
}
