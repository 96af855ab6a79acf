#pragma once
// PopupPanel — the campaign scene's popup hub.
//
// One hub sits on the root of a scene's popup layer with its author's list
// of popup templates. At creation it makes one hidden copy of each template
// under itself and registers the copy under the template's object name;
// from then on screens raise popups only through the hub's operations,
// which build a fresh record of the popup's class and ask the popup to
// display it. There is no queue and no stacking: a shown popup decides by
// itself (CanDisplay) whether a new request replaces its content or is
// dropped, and the hub keeps no record.
//
// While it is the registered hub it is also the PopupHostSeam host, so the
// plug-in manager below this library can open the limit notice.
//
// What a scene gets wrong is reported, never followed blindly:
//   - a template whose name is already registered is copied like the rest
//     but left out of the name map, with an error naming it; the templates
//     after it still register;
//   - a null template is skipped with an error;
//   - an operation whose popup name this hub does not hold returns none and
//     warns once per hub and name;
//   - a name registered with a popup of another class than the operation
//     needs is an error, and the operation returns none.
//
// The buy-cash operation clicks the top bar's cash button in the channel-4
// build; a scene that binds that button back to the operation would recurse
// without end, so a call made inside that click shows "BuyPanel" instead.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "profile/services/pavik/PavikRealNameStatus.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/offline/EggPoolData.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/shop/ItemmallStatus.h"
#include "ui/base/PopupBase.h"
#include "shop/popups/PopupBuyPanel.h"
#include "ui/popups/ConfirmPanel.h"

class AgreementPanel;
class CopyrightPanel;
class DrawEggEffectPanel;
class DrawEggListPanel;
class KingLevelBuyPanel;
class PopupBlockInputPanel;
class PopupBuyPanel;
class PopupExchangePanel;
class PopupFreeLoginGiftPanel;
class PopupGoodiesGoldcoinPanel;
class PopupKeycodePanel;
class PopupRealNameNevigate;
class PopupRmbRewardEventPanel;
class PopupWishingPoolRealPrizePanel;
class ResourceData;
class ToastMessagePanel;

class PopupPanel : public engine::Component, public PopupHostSeam {
    BD_REFLECT_OBJECT(PopupPanel)
public:
    using Action = PopupHostSeam::Action;
    using ResourceList = PopupHostSeam::ResourceList;

    std::vector<engine::Ref<PopupBase>> m_PopupPanelList;        // the templates; after creation the live copies, same order
    std::map<std::string, engine::Ref<PopupBase>> m_PopupDict;   // the live popups by exact name

    // The registered hub of the loaded scene, or null once it is destroyed.
    static PopupPanel* Instance();

    // --- lookups: the popup registered under exactly that name ----------
    ConfirmPanel* GetConfirmPanel();
    PopupBuyPanel* GetBuyPanel();
    DrawEggListPanel* GetDrawEggListPanel();
    DrawEggEffectPanel* GetDrawEggEffectPanel();
    PopupKeycodePanel* GetKeycodePanel();
    PopupBlockInputPanel* GetBlockInputPanel();
    PopupWishingPoolRealPrizePanel* GetWinshingPoolRealPrizePanel();
    ::PopupRmbRewardEventPanel* GetRmbRewardEventPanel();
    PopupFreeLoginGiftPanel* GetFreeLoginGiftPanel();
    KingLevelBuyPanel* GetKingLevelBuyPanel();
    ::PopupGoodiesGoldcoinPanel* GetGoodiesGoldcoinPanel();
    ToastMessagePanel* GetToastMessagePanel();
    PopupBase* Get7093KeycodePanel();
    CopyrightPanel* GetCopyrightPanel();
    PopupBase* GetBindAccountPanel();
    PopupExchangePanel* GetExchangeShardPanel();
    AgreementPanel* GetAgreementPanel();
    ::PopupRealNameNevigate* GetRealNameNevigate();

    // True while any registered popup is displayed (list order, first hit).
    bool IsAnyPopupDispay();

    // --- popup operations ------------------------------------------------
    ConfirmPanel* Confirm(const std::string& tips) override;
    ConfirmPanel* ConfirmWithCallback(const std::string& tips, Action okHandler);
    ConfirmPanel* ConfirmOk(const std::string& tips, Action okHandler) override;
    ConfirmPanel* ConfirmCustom(const std::string& tips, const std::string& btnText, Action okHandler);
    ConfirmPanel* ConfirmGotResources(ResourceList resources) override;
    ConfirmPanel* ConfirmRewardGetResources(ResourceList resources) override;
    ConfirmPanel* ConfirmCustomGetResources(const std::string& titleText, ResourceList resources);
    ConfirmPanel* ConfirmBuyResources(ResourceList resources, Action okHandler);
    ConfirmPanel* ConfirmBuy(const std::string& tips, Action buyHandler, ConfirmPanel::TitleType titleType,
                             const std::string& title, int32_t fontSize);
    void ConfirmExit();
    PopupBase* ConfirmItemmallStatus(ItemmallStatus status, ResourceList resources) override;
    void PopupNotImplemented();
    PopupBuyPanel* PopupBuyCash() override;
    void PopupGoodiesGoldcoinPanel(Action closeHandler);
    DrawEggListPanel* PopupDrawEggListPanel();
    DrawEggEffectPanel* PopupDrawEggEffectPanel(std::vector<std::shared_ptr<EggPoolData>> resourceDataList,
                                                Action button1Handler, Action button2Handler,
                                                engine::Delegate<int()> button1ReqGoldcoinHandler,
                                                engine::Delegate<int()> button2ReqGoldcoinHandler,
                                                Action closeHandler);
    void PopupKeycode();
    void PopupBlockInput(bool darken, bool showWaitPanel);
    void HideBlockInput();
    void PopupWishingPoolRealPrize(engine::Texture2D* prizeTexture,
                                   engine::Delegate<void(std::string, std::string, std::string, std::string)> okHandler);
    void PopupRmbRewardEventPanel();
    void PopupFreeLoginGift();
    void PopupKingLevelBuy(const std::string& tips, Action okHandler);
    void ToastMessage(const std::string& msg, float time);
    void Popup7093Keycode();
    void PopupCopyright();
    void PopupBindAccount();
    void PopupExchangeShardPanel(int32_t charId, Action okAction);
    void PopupAgreementze(Action acceptHandler);
    void PopupRealNameNevigate(PavikRealNameStatus realNameStatus, const std::string& limitStatus) override;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The popup registered under `name` as a T; none (with the warning or
    // error the header describes) otherwise.
    template <class T>
    T* Lookup(const char* name);
    PopupBase* Find(const char* name);
    void WrongClass(const char* name, PopupBase* popup, const char* wanted);
    ConfirmPanel* ShowConfirm(std::shared_ptr<ConfirmPanel::ConfirmPopupInfo> info);

    std::set<std::string> m_WarnedNames;  // names already warned about as missing
    bool m_InCashClick = false;           // inside the cash button's click raised by PopupBuyCash

    static engine::Static<engine::Ref<PopupPanel>> s_CurInstance;  // the registered hub
};
