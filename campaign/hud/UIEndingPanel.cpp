/*
 * Fills the end-of-battle bar once from the profile and the driver's result, then keeps only the
 * currency texts up to date. OnStarted hands party members to the upgrade slots, decides which
 * buttons show, writes the currencies and joins the profile's resource event. The profile joined
 * is kept in m_Subscribed, so that OnDestroyed leaves the same one. Without a profile the slots
 * are still emptied and the buttons hidden, but no event is joined.
 */
#include "campaign/hud/UIEndingPanel.h"

#include <memory>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "engine/core/app/StepProfile.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"

BD_REGISTER_TYPE(UIEndingPanel)

void UIEndingPanel::Reflect(engine::TypeBuilder<UIEndingPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CrystalCount", &UIEndingPanel::m_CrystalCount)
        .Field("m_CashCount", &UIEndingPanel::m_CashCount)
        .Field("m_BtnRetryStage", &UIEndingPanel::m_BtnRetryStage)
        .Field("m_BtnNextStage", &UIEndingPanel::m_BtnNextStage)
        .Field("m_BtnBPIncrease", &UIEndingPanel::m_BtnBPIncrease)
        .Field("m_QuickUpgradeSlot", &UIEndingPanel::m_QuickUpgradeSlot)
        .Field("textRes", &UIEndingPanel::textRes);
}

namespace {
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UIEndingPanel::OnStarted() {
    engine::StepProfile::Scope hud(engine::StepProfile::Hud);
    TextResLang::findTextResInstance(textRes.Get());
    Inventory* inv = Inventory::mainInstance();
    BattleLogicController* d = BattleLogicController::findInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    // Without a driver the battle counts as not won, so neither the next-stage button nor the
    // advert appears.
    const bool won = d && d->m_GameState == BattleLogicController::BattleState::WINNING;

    size_t slot = 0;
    if (inv) {
        if (std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup()) {
            for (const engine::Text& id : {party->m_LeaderCharUniqueId, party->m_MemberOneCharUniqueId,
                                           party->m_MemberTwoCharUniqueId}) {
                if (slot >= m_QuickUpgradeSlot.size()) break;
                std::shared_ptr<CharAttrib> member = id ? inv->getCharAttrib(id) : nullptr;
                // The slot index moves on only for a member that was found, so gaps close up: with
                // no leader, member one takes slot 0 and member two slot 1. A slot whose widget is
                // missing still uses up its place.
                if (!member) continue;
                if (UIBattleQuickUpgradeSlot* s = m_QuickUpgradeSlot[slot].Get()) s->SetCharAttrib(member);
                ++slot;
            }
        }
    }
    // Continues from the first place left over and clears it and those after it; with two members
    // and three slots, only slot 2 is emptied.
    for (; slot < m_QuickUpgradeSlot.size(); ++slot)
        if (UIBattleQuickUpgradeSlot* s = m_QuickUpgradeSlot[slot].Get()) s->SetCharAttrib(nullptr);

    StageInfo* next = won && inv && stage ? inv->getNextStageEnabled(stage) : nullptr;
    Show(m_BtnRetryStage.Get(), inv && stage && inv->isStageRequirementPass(stage) >= 1 &&
                                    !StageInfo::IsConstellationStage(stage));
    // The lookup may give nothing or the stage just played; in both cases there is no next stage
    // to offer.
    Show(m_BtnNextStage.Get(), next && next != stage);
    Show(m_BtnBPIncrease.Get(), false);

    if (inv) {
        // Called once by hand because the event reports only later changes. The argument has no
        // effect, since the handler rewrites both texts for any resource.
        QuantityResourceChanged(QuantityResourceEnum::GOLDCOIN);
        inv->quantityResourceChanged.Add(engine::Delegate<void(QuantityResourceEnum)>(this, &UIEndingPanel::QuantityResourceChanged));
        m_Subscribed = inv;
    }
    if (won)
        if (MobManager* adverts = MobManager::Instance()) adverts->Mob()->showFullScreenAd(MobBase::ShowPlace::WinStage);
}

void UIEndingPanel::OnDestroyed() {
    if (Inventory* inv = m_Subscribed.Get())
        inv->quantityResourceChanged.Remove(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIEndingPanel::QuantityResourceChanged));
    m_Subscribed = nullptr;
}

void UIEndingPanel::QuantityResourceChanged(QuantityResourceEnum) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (engine::UIText* t = m_CrystalCount.Get()) t->SetText(std::to_string(inv->goldcoin));
    if (engine::UIText* t = m_CashCount.Get()) t->SetText(std::to_string(inv->cash));
}
