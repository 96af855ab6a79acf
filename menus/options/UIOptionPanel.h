#pragma once
// UIOptionPanel — the main menu's options screen: the version label with
// the edition's suffix, the customer-service block and its dial button,
// the gift-code, rename, bind-account and questionnaire buttons, and the
// publisher SDK's login user id.
//
// Before the first frame it sets itself up once (edition, customer
// service, account buttons, captions). Each enabling after that refreshes
// the account buttons; every enabling hides the questionnaire button and
// asks the SDK whether one may be shown: the button appears when the SDK
// answers yes, at whatever later frame that is, while the screen is
// enabled. The rename and bind-account buttons' clicks are bound in the
// scene (the rename screen, PopupPanel::PopupBindAccount).

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class UIOptionPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIOptionPanel)
public:
    std::string m_CSPhoneNumber;                       // customer-service number shown and dialled (scene value)
    engine::Ref<engine::GameObject> m_ToggleCS;        // the customer-service block
    engine::Ref<engine::UIText> m_PhoneNumberText;     // shows m_CSPhoneNumber
    engine::Ref<engine::UIText> m_VersionNumberText;   // version label with the edition suffix
    engine::Ref<engine::Button> m_BtnDebug;            // shown only in the debug edition
    engine::Ref<engine::Button> m_Keycode;             // gift-code entry
    engine::Ref<engine::Button> m_ChangeName;          // rename (players with a server account)
    engine::Ref<engine::Button> m_bindAccount;         // bind account (server switch)
    engine::Ref<engine::Button> m_questionnaire;       // the SDK's questionnaire
    engine::Ref<engine::GameObject> m_QQGroup;         // contact groups, always hidden
    engine::Ref<engine::GameObject> m_WeGroup;
    engine::Ref<engine::UIText> m_BGMNewText;          // caption of the new tune
    engine::Ref<engine::UIText> m_BGMOldText;          // caption of the old tune
    engine::Ref<engine::UIText> m_PavikPlayerID;       // the SDK's login user id
    engine::Ref<engine::UIText> m_QQNumberText;        // a contact number label (not written)
    engine::Ref<engine::GameObject> m_BindAccountRedPoint;  // attention dot of the bind button
    bool m_Inited = false;                             // the first-frame set-up is done

    // The suffix the version label gets in an edition (GameConfig::BuildTarget
    // value); `showCS` picks between the default edition's two suffixes.
    static std::string EditionSuffix(int buildTarget, bool showCS);

    void OnIsShowQuestionnaireView(bool success);
    void OnQuestionnairePressed();
    // Opens "tel://" followed by m_CSPhoneNumber (engine::Application::OpenURL).
    void ContactCustomerService();
    // The Apple store edition shows Popup text 23; every other opens the gift-code popup.
    void PopupKeycodePanel();
    // Copies the label's text, and nothing else, to the device clipboard.
    void CopyQQNumToClipboard(engine::UIText* label);
    void PlayVideo() {}
    // The bind-account button: the bind-account popup (PopupPanel::PopupBindAccount).
    void OnBindAccountPressed();
    // The debug button (debug edition only: GameConfig::GameBuildTarget 1,
    // else nothing): clears the lucky-draw and ladder fight counts, wins
    // every Normal stage with its three quests, fills every material and
    // character shard to its largest stack, then adds EXP, CASH, GOLDCOIN
    // (99999999 each), FC_CRYSTAL, FC_POINT (999999 each) and TOKEN (99999)
    // with the reason "DebugMode", in that order.
    void DebugMode();
    // Opening and closing the screen (its buttons in the scene).
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void RefreshAccountButtons(bool hideDotWithoutBind);
};
