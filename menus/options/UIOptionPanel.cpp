/*
 * Fills the options panel and answers its buttons. OnStarted sets once what depends on the build,
 * such as the version text and the debug button, while OnEnabled renews at each opening what can
 * change, such as the account buttons and the player id. The questionnaire button follows a round
 * trip: it is hidden, the plugin is asked, and OnIsShowQuestionnaireView shows or hides it when
 * the answer event comes. m_Inited keeps the refresh in OnEnabled from running before OnStarted
 * has done its part.
 */
#include "menus/options/UIOptionPanel.h"

#include "backend/platform/ClipboardManager.h"
#include "engine/core/app/Application.h"
#include "engine/core/events/Delegate.h"
#include "campaign/config/GameConfigManager.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIOptionPanel)

void UIOptionPanel::Reflect(engine::TypeBuilder<UIOptionPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CSPhoneNumber", &UIOptionPanel::m_CSPhoneNumber)
        .Field("m_ToggleCS", &UIOptionPanel::m_ToggleCS)
        .Field("m_PhoneNumberText", &UIOptionPanel::m_PhoneNumberText)
        .Field("m_VersionNumberText", &UIOptionPanel::m_VersionNumberText)
        .Field("m_BtnDebug", &UIOptionPanel::m_BtnDebug)
        .Field("m_Keycode", &UIOptionPanel::m_Keycode)
        .Field("m_ChangeName", &UIOptionPanel::m_ChangeName)
        .Field("m_bindAccount", &UIOptionPanel::m_bindAccount)
        .Field("m_questionnaire", &UIOptionPanel::m_questionnaire)
        .Field("m_QQGroup", &UIOptionPanel::m_QQGroup)
        .Field("m_WeGroup", &UIOptionPanel::m_WeGroup)
        .Field("m_BGMNewText", &UIOptionPanel::m_BGMNewText)
        .Field("m_BGMOldText", &UIOptionPanel::m_BGMOldText)
        .Field("m_PavikPlayerID", &UIOptionPanel::m_PavikPlayerID)
        .Field("m_QQNumberText", &UIOptionPanel::m_QQNumberText)
        .Field("m_BindAccountRedPoint", &UIOptionPanel::m_BindAccountRedPoint)
        .Method("OnQuestionnairePressed", &UIOptionPanel::OnQuestionnairePressed)
        .Method("ContactCustomerService", &UIOptionPanel::ContactCustomerService)
        .Method("PopupKeycodePanel", &UIOptionPanel::PopupKeycodePanel)
        .Method("PlayVideo", &UIOptionPanel::PlayVideo)
        .Method("OnBindAccountPressed", &UIOptionPanel::OnBindAccountPressed)
        .Method("DebugMode", &UIOptionPanel::DebugMode)
        .Method("Show", &UIOptionPanel::Show)
        .Method("Hide", &UIOptionPanel::Hide);
}

namespace {

using Target = GameConfig::BuildTarget;

// Takes the object itself. References to game objects are passed with .Get() to reach this
// overload, since the template below would take the reference and call gameObject() on what it
// holds.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C>
void SetShown(const engine::Ref<C>& component, bool shown) {
    if (C* c = component.Get()) c->gameObject()->SetActive(shown);
}
void SetText(const engine::Ref<engine::UIText>& label, std::string text) {
    if (engine::UIText* l = label.Get()) l->SetText(std::move(text));
}

bool IsAppleStore() { return GameConfig::GameBuildTarget == Target::PAVIK_APPLE_STORE; }

}  // namespace

// The suffix is appended to the client version to tell builds apart on screen. Only PAVIK_DEFAULT
// looks at showCS: true gives "-PV", false "-PVN". A number that matches no case ends in "-XYZ",
// so a newly added build target shows that until it gets its own case.
std::string UIOptionPanel::EditionSuffix(int buildTarget, bool showCS) {
    switch (static_cast<Target>(buildTarget)) {
        case Target::DEBUG: return "-D";
        case Target::PAVIK_DEFAULT: return showCS ? "-PV" : "-PVN";
        case Target::PAVIK_APPLE_STORE: return "";
        case Target::PAVIK_CHANNEL_4: return "-OP";
        case Target::PAVIK_CHANNEL_8: return "-C8";
        case Target::PAVIK_CHANNEL_16: return "-C16";
        case Target::PAVIK_CHANNEL_64: return "-C64";
        case Target::PAVIK_CHANNEL_128: return "-C128";
        case Target::PAVIK_CHANNEL_256: return "-C256";
        case Target::PAVIK_CHANNEL_2048: return "-C2K";
        case Target::PAVIK_CHANNEL_4096: return "-C4K";
        default: return "-XYZ";
    }
}

void UIOptionPanel::OnStarted() {
    // The button goes away on this build, and PopupKeycodePanel checks the build again for calls
    // that reach it another way.
    if (IsAppleStore()) SetShown(m_Keycode, false);
    SetShown(m_ToggleCS.Get(), GameConfig::ShowOptionCS);
    // True also clears the red dot when binding is not on offer; the refresh at later openings
    // leaves the dot as it is in that case.
    RefreshAccountButtons(true);
    SetShown(m_questionnaire, false);
    // Hidden on every build first; only the DEBUG check further down brings it back.
    SetShown(m_BtnDebug, false);
    SetText(m_PhoneNumberText, m_CSPhoneNumber);
    SetText(m_BGMNewText, TextResLang::get(TextResGroupEnum::UIText, 215));
    SetText(m_BGMOldText, TextResLang::get(TextResGroupEnum::UIText, 216));
    const int target = static_cast<int>(GameConfig::GameBuildTarget);
    SetText(m_VersionNumberText, GameConfig::ClientVersionNumber + EditionSuffix(target, GameConfig::ShowOptionCS));
    if (GameConfig::GameBuildTarget == Target::DEBUG) SetShown(m_BtnDebug, true);
    SetShown(m_QQGroup.Get(), false);
    SetShown(m_WeGroup.Get(), false);
    // Set last, so an enabling that comes before this point leaves the account buttons to the
    // refresh above.
    m_Inited = true;
}

// Fills the profile for testing: resets two counters, updates all normal stages, then adds items
// and currencies. Without a profile it does nothing, and a missing stage or item table skips just
// that part.
void UIOptionPanel::DebugMode() {
    // Hiding the button is not enough, because the method is also registered to be called by name.
    if (GameConfig::GameBuildTarget != Target::DEBUG) return;
    Inventory* profile = Inventory::mainInstance();
    if (!profile) return;
    profile->luckyDrawCount = 0;
    profile->ladderFightCount = 0;
    if (const StageInfoRes* stages = profile->stageInfoRes.Get()) {
        // A copy, so the loop's iterators stay valid even if updateStageProgress changes the
        // array; the item list below is handled the same way.
        const std::vector<engine::Ref<StageInfo>> list = stages->stageInfoArray;
        for (const engine::Ref<StageInfo>& stage : list)
            if (stage && stage->stageType == StageType::Normal)
                profile->updateStageProgress(stage->stageId, true, true, 0, 0, 0, true, true, true, false);
    }
    // Only materials and character shards are filled. The amount passed is the full maxQty, not
    // the gap up to it: holding 30 of 99 still asks for 99 more.
    if (const InvItemInfoRes* items = profile->invItemInfoRes.Get()) {
        const std::vector<engine::Ref<InvItemInfo>> list = items->itemInfoArray;
        for (const engine::Ref<InvItemInfo>& item : list)
            if (item && (item->itemClass == InvItemClass::MATERIAL || item->itemClass == InvItemClass::CHAR_SHARD))
                profile->addInvItemQty(item.Get(), item->maxQty);
    }
    const std::pair<QuantityResourceEnum, int32_t> amounts[] = {
        {QuantityResourceEnum::EXP, 99999999},      {QuantityResourceEnum::CASH, 99999999},
        {QuantityResourceEnum::GOLDCOIN, 99999999}, {QuantityResourceEnum::FC_CRYSTAL, 999999},
        {QuantityResourceEnum::FC_POINT, 999999},   {QuantityResourceEnum::TOKEN, 99999}};
    // These amounts are added to the balance, not set as its new value, so each further call
    // passes them again.
    for (const auto& [kind, amount] : amounts) profile->addQuantityResource(kind, amount, engine::Text("DebugMode"));
}

// Renaming is hidden only for an account known to be offline only; with no profile yet the button
// stays visible. The flag matters only when binding is not on offer, where it decides whether the
// red dot is cleared or left alone.
void UIOptionPanel::RefreshAccountButtons(bool hideDotWithoutBind) {
    const Inventory* profile = Inventory::mainInstance();
    SetShown(m_ChangeName, !(profile && profile->isOnlyOfflineAccount()));
    ConnectionManager* connection = ConnectionManager::Registered();
    // Binding needs a registered connection, its button data and a value above 0; if one is
    // missing the button is hidden. The tests run in this order so that neither pointer is
    // followed while null.
    const bool bind = connection && connection->BindAccountButtonData &&
                      connection->BindAccountButtonData->EnableBindButton > 0;
    SetShown(m_bindAccount, bind);
    // While binding is on offer, the dot mirrors the stored setting at every refresh.
    if (bind) SetShown(m_BindAccountRedPoint.Get(), GameConfigManager::I()->FristOpenBindAccountPanel->Value());
    else if (hideDotWithoutBind) SetShown(m_BindAccountRedPoint.Get(), false);
}

void UIOptionPanel::OnEnabled() {
    if (m_Inited) RefreshAccountButtons(false);
    // Hidden again at each opening, so an answer from an earlier one does not linger while the new
    // one is awaited.
    SetShown(m_questionnaire, false);
    // With no login id the label is emptied, which also removes an id shown before.
    SetText(m_PavikPlayerID, PavikPluginMsgManager::LoginUserId().value_or(""));
    // Subscribing comes before asking; an answer raised during the call itself would otherwise be
    // missed.
    PavikPluginMsgManager::OnIsShowQuestionnaireEvent->Add(
        engine::Delegate<void(bool)>(this, &UIOptionPanel::OnIsShowQuestionnaireView));
    PavikPlugin::isShowQuestionnaireView();
}

void UIOptionPanel::OnDisabled() {
    // Undoes the subscription made on enabling. Without it an answer could still reach the closed
    // panel, and each reopening would add the handler once more.
    PavikPluginMsgManager::OnIsShowQuestionnaireEvent->Remove(
        engine::Delegate<void(bool)>(this, &UIOptionPanel::OnIsShowQuestionnaireView));
}

void UIOptionPanel::OnIsShowQuestionnaireView(bool success) { SetShown(m_questionnaire, success); }

void UIOptionPanel::OnQuestionnairePressed() {
    const Inventory* profile = Inventory::mainInstance();
    if (!profile) return;
    // The profile values are read at the moment of the press, so the plugin gets the current ones.
    PavikPlugin::showQuestionnaireView(profile->kingLevel, profile->goldcoin, profile->m_consecutiveLogin);
}

// The tel scheme asks the platform to handle the number as a phone call; it is the same string
// that OnStarted puts on the phone label.
void UIOptionPanel::ContactCustomerService() { engine::Application::OpenURL("tel://" + m_CSPhoneNumber); }

void UIOptionPanel::PopupKeycodePanel() {
    PopupPanel* popups = PopupPanel::Instance();
    if (!popups) return;
    // The store build gets a plain message in place of the code entry popup.
    if (IsAppleStore()) popups->Confirm(TextResLang::get(TextResGroupEnum::Popup, 23));
    else popups->PopupKeycode();
}

void UIOptionPanel::OnBindAccountPressed() {
    if (PopupPanel* popups = PopupPanel::Instance()) popups->PopupBindAccount();
}

// Copies the label's text exactly as it stands, so any words shown around the number are copied
// too; a null label leaves the clipboard alone.
void UIOptionPanel::CopyQQNumToClipboard(engine::UIText* label) {
    if (label) ClipboardManager::CopyToClipboard(label->text());
}
