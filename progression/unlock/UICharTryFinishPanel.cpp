/*
 * Fills and shows a character card when a demonstration battle ends, and sells that character for
 * goldcoin. OnStarted subscribes to the battle driver and the profile and then hides the object;
 * OnDemoEnd passes the first demonstration character to SetCardDetail and turns the object on.
 * SetCardDetail leaves the definition in m_CharInfo, which is what UnlockCharacter buys. A
 * purchase hooks LeaveBattle to the closing of the reveal panel, and OnDestroyed takes back the
 * subscriptions that m_BattleLogic and the hook flags record.
 */
#include "progression/unlock/UICharTryFinishPanel.h"

#include <memory>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/cards/UICardGetEffectPanel.h"
#include "progression/widgets/UICharElementType.h"
#include "progression/widgets/UICharRareStarBar.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UICharTryFinishPanel)

void UICharTryFinishPanel::Reflect(engine::TypeBuilder<UICharTryFinishPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CharCG", &UICharTryFinishPanel::m_CharCG)
        .Field("m_CharName", &UICharTryFinishPanel::m_CharName)
        .Field("m_RareBar", &UICharTryFinishPanel::m_RareBar)
        .Field("m_TypeIcon", &UICharTryFinishPanel::m_TypeIcon)
        .Field("m_CurrentCrystal", &UICharTryFinishPanel::m_CurrentCrystal)
        .Field("m_CostCrystal", &UICharTryFinishPanel::m_CostCrystal)
        .Field("m_CardGetEffectPanel", &UICharTryFinishPanel::m_CardGetEffectPanel)
        .Method("UnlockCharacter", &UICharTryFinishPanel::UnlockCharacter);
}

namespace {

void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

int32_t Goldcoin(const Inventory& inv) { return inv.getQuantityResource(QuantityResourceEnum::GOLDCOIN); }

}  // namespace

void UICharTryFinishPanel::OnStarted() {
    if (BattleLogicController* driver = BattleLogicController::findInstance()) {
        // Keeping the driver lets OnDestroyed unsubscribe from the same one it subscribed to,
        // without a second search.
        m_BattleLogic = driver;
        driver->battleWinEvent.Add({this, &UICharTryFinishPanel::OnDemoEnd});
        // Winning and losing share one handler, because the offer doesn't depend on how the try
        // went.
        driver->battleLoseEvent.Add({this, &UICharTryFinishPanel::OnDemoEnd});
    }
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->quantityResourceChanged.Add(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UICharTryFinishPanel::QuantityResourceChanged));
        // Set only when the subscription was really made, so each Remove in OnDestroyed has its
        // Add.
        m_ProfileHooked = true;
    }
    // Hiding comes last and undoes no subscription, so the end of the battle still reaches
    // OnDemoEnd while the object is off.
    gameObject()->SetActive(false);  // hidden until a demonstration ends
}

void UICharTryFinishPanel::OnDestroyed() {
    if (BattleLogicController* driver = m_BattleLogic.Get()) {
        driver->battleWinEvent.Remove({this, &UICharTryFinishPanel::OnDemoEnd});
        driver->battleLoseEvent.Remove({this, &UICharTryFinishPanel::OnDemoEnd});
    }
    m_BattleLogic = nullptr;
    // This hook exists only after a purchase, unlike the two battle events above.
    if (m_ExitHooked)
        if (UICardGetEffectPanel* reveal = m_CardGetEffectPanel.Get())
            reveal->onPanelClosed.Remove({this, &UICharTryFinishPanel::LeaveBattle});
    m_ExitHooked = false;
    if (m_ProfileHooked)
        if (Inventory* inv = Inventory::mainInstance())
            inv->quantityResourceChanged.Remove(
                engine::Delegate<void(QuantityResourceEnum)>(this, &UICharTryFinishPanel::QuantityResourceChanged));
    m_ProfileHooked = false;
}

void UICharTryFinishPanel::QuantityResourceChanged(QuantityResourceEnum type) {
    const Inventory* inv = Inventory::mainInstance();
    // The event names only the kind of resource, not an amount, so the balance is read again from
    // the profile. Other kinds leave the label alone.
    if (type == QuantityResourceEnum::GOLDCOIN && inv) SetText(m_CurrentCrystal, std::to_string(Goldcoin(*inv)));
}

void UICharTryFinishPanel::OnDemoEnd() {
    Inventory* inv = Inventory::mainInstance();
    // The driver's events come at the end of other battles too; the stage type is what keeps the
    // panel hidden there.
    if (!inv || !m_BattleLogic || inv->battleStageType() != StageType::CharacterDemonstration) return;
    // front() on an empty list is undefined, so emptiness is tested first, then the entry itself.
    if (inv->battleDemonstrationCharArray.empty() || !inv->battleDemonstrationCharArray.front()) return;
    SetCardDetail(inv->battleDemonstrationCharArray.front()->charInfo.Get());
    // Off and on again: shown, with its authored animation from the start.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    if (CharInfo* d = m_CharInfo.Get())
        MenuWalkReport::Say("tryfinish: " + std::to_string(d->charInfoId) + " goldcoin=" + std::to_string(Goldcoin(*inv)) +
                            " cost=" + std::to_string(d->crystalUnlockCost));
}

void UICharTryFinishPanel::SetCardDetail(CharInfo* d) {
    // Stored before the null check on purpose of order: a null definition clears the previous one,
    // and UnlockCharacter then refuses.
    m_CharInfo = d;
    if (!d) return;
    if (engine::RawImage* art = m_CharCG.Get()) {
        art->SetTexture(d->cardGraphic());
        // The UV rect selects the part of the texture that is drawn, so it has to come from the
        // same definition as the texture.
        if (d->cardGraphicRef) art->SetUVRect(d->cardGraphicRef->uvRect);
    }
    SetText(m_CharName, d->DisplayName());
    if (UICharRareStarBar* bar = m_RareBar.Get()) {
        // The stars show the rarity a new character starts with, out of the highest it can reach.
        bar->m_RareStar(d->initRare);
        bar->m_MaxRareStar(d->maxRare);
    }
    if (UICharElementType* icon = m_TypeIcon.Get()) icon->SetByElementType(d->defaultDamageElementType);
    if (const Inventory* inv = Inventory::mainInstance()) SetText(m_CurrentCrystal, std::to_string(Goldcoin(*inv)));
    SetText(m_CostCrystal, std::to_string(d->crystalUnlockCost));
}

void UICharTryFinishPanel::UnlockCharacter() {
    Inventory* inv = Inventory::mainInstance();
    CharInfo* d = m_CharInfo.Get();
    // An owned character is refused before any goldcoin is taken, so pressing again after a
    // purchase costs nothing. UIPromoteCharPanel::CrystalUnlock differs: it sells to owners as
    // well. A price below 1 is not for sale.
    if (!inv || !d || inv->getCharAttrib(d->charInfoId) || d->crystalUnlockCost < 1) return;
    if (Goldcoin(*inv) < d->crystalUnlockCost) return;
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, d->crystalUnlockCost, UNLOCK_REASON);
    if (!inv->addCharAttrib(d, -1, -1, 1, true)) return;
    UICardGetEffectPanel* reveal = m_CardGetEffectPanel.Get();
    // Hooked only after the character was added, so closing the reveal leaves the battle only once
    // something was bought. The flag keeps LeaveBattle from being added twice.
    if (reveal && !m_ExitHooked) {
        reveal->onPanelClosed.Add({this, &UICharTryFinishPanel::LeaveBattle});
        m_ExitHooked = true;
    }
}

void UICharTryFinishPanel::LeaveBattle() {
    if (m_Left) return;  // a later close of the reveal leaves nothing more
    // Set before ExitGame, so a close raised while the battle is being left returns at the check
    // above.
    m_Left = true;
    if (BattleLogicController* driver = BattleLogicController::findInstance()) driver->ExitGame();
}
