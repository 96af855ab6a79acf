/*
 * Runs the revive offer from the lost battle to the player's choice. The driver's lose event calls
 * ShowResPanel, which filters out stages without a revive, sets the cost lines and activates the
 * object; UpdateButton then picks the buttons. The active flag of the ordinary cost line is the
 * shared state between those two, so it has to be set first. Both revive handlers pass the request
 * to the driver and hide the panel afterwards.
 */
#include "campaign/hud/UIResPanel.h"

#include "campaign/driver/BattleLogicController.h"
#include "engine/core/app/StepProfile.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"

BD_REGISTER_TYPE(UIResPanel)

void UIResPanel::Reflect(engine::TypeBuilder<UIResPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_NormalGroup", &UIResPanel::m_NormalGroup)
        .Field("m_CrystalCostText", &UIResPanel::m_CrystalCostText)
        .Field("m_CrystalCostText_WorldBoss", &UIResPanel::m_CrystalCostText_WorldBoss)
        .Field("m_BtnDefaultConfirmRevive", &UIResPanel::m_BtnDefaultConfirmRevive)
        .Field("m_BtnTarvoConfirmRevive", &UIResPanel::m_BtnTarvoConfirmRevive)
        .Field("m_BtnTarvoFreeRevive", &UIResPanel::m_BtnTarvoFreeRevive)
        .Method("ShowResPanel", &UIResPanel::ShowResPanel)
        .Method("UpdateButton", &UIResPanel::UpdateButton)
        .Method("ConfirmPayToRes", &UIResPanel::ConfirmPayToRes)
        .Method("OnBtnTarvoFreeRevive", &UIResPanel::OnBtnTarvoFreeRevive);
}

namespace {
using S = BattleLogicController::BattleState;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
bool Shown(engine::GameObject* go) { return go && go->activeSelf(); }
}  // namespace

void UIResPanel::OnStarted() {
    engine::StepProfile::Scope hud(engine::StepProfile::Hud);
    m_BattleLogic = BattleLogicController::findInstance();
    if (BattleLogicController* d = m_BattleLogic.Get()) {
        d->battleLoseEvent.Add(engine::Delegate<void()>(this, &UIResPanel::ShowResPanel));
        // Kept apart from the public m_BattleLogic, so OnDestroyed removes the delegate from the
        // very driver it was added to.
        m_Subscribed = d;
    }
    gameObject()->SetActive(false);
}

void UIResPanel::OnDestroyed() {
    if (BattleLogicController* d = m_Subscribed.Get())
        d->battleLoseEvent.Remove(engine::Delegate<void()>(this, &UIResPanel::ShowResPanel));
    m_Subscribed = nullptr;
}

void UIResPanel::OnAppPause(bool paused) {
    // Video availability may have changed while the application was away. The cost line's own flag
    // is read, so this also works while the panel is hidden.
    if (!paused) UpdateButton();
}

void UIResPanel::ShowResPanel() {
    engine::StepProfile::Scope hud(engine::StepProfile::Hud);
    Inventory* inv = Inventory::mainInstance();
    BattleLogicController* d = m_BattleLogic.Get();
    if (!inv || !d) return;
    const auto first = static_cast<size_t>(Inventory::TutorLesson::FIRST_ENTER_GAME);
    // The size test comes first because the flag list may be shorter than the lesson's index; a
    // missing flag counts as a lesson not done.
    if (inv->tutorFlags.size() <= first || inv->tutorFlags[first] == 0) return;
    StageInfo* stage = inv->battleStageInfo.Get();
    // Without a stage record the battle counts as Normal and passes the stage checks below.
    const StageType type = stage ? stage->stageType : StageType::Normal;
    const bool worldBoss = type == StageType::WorldBossChallenge;
    if (type == StageType::CharacterDemonstration) return;
    if (type == StageType::FriendChallenge && d->m_TimeLimitSecond <= 0) return;
    if (worldBoss && (d->m_TimeLimitSecond <= 0 || d->m_WorldBossReviveCount > 0)) return;
    if (d->m_StageMissionFailed) return;

    Show(m_NormalGroup.Get(), true);
    // Having exactly the required coins is enough, matching the test in ConfirmPayToRes. With
    // fewer, both cost lines hide but the panel still opens.
    const bool affordable = inv->goldcoin >= BattleLogicController::REVIVE_REQ_GOLDCOIN;
    Show(m_CrystalCostText.Get(), affordable && !worldBoss);
    Show(m_CrystalCostText_WorldBoss.Get(), affordable && worldBoss);
    gameObject()->SetActive(true);
    // Must follow the cost lines, since UpdateButton reads m_CrystalCostText to decide on the
    // video.
    UpdateButton();
}

void UIResPanel::UpdateButton() {
    MobManager* adverts = MobManager::Instance();
    const bool video = Shown(m_CrystalCostText.Get()) && adverts &&
                       adverts->Mob()->canShowVideoAd(MobBase::ShowPlace::StageVideoRevive);
    Show(m_BtnDefaultConfirmRevive.Get(), !video);
    Show(m_BtnTarvoConfirmRevive.Get(), video);
    Show(m_BtnTarvoFreeRevive.Get(), video);
}

void UIResPanel::HideIfRevived() {
    BattleLogicController* d = m_BattleLogic.Get();
    // The driver's state tells whether the revive happened: while it is still LOSING, the offer
    // stays open for another try.
    if (d && d->m_GameState != S::LOSING) gameObject()->SetActive(false);
}

void UIResPanel::ConfirmPayToRes() {
    Inventory* inv = Inventory::mainInstance();
    BattleLogicController* d = m_BattleLogic.Get();
    // The coins are checked again here, because the confirm button also shows when the player
    // can't afford the revive.
    if (!inv || !d || inv->goldcoin < BattleLogicController::REVIVE_REQ_GOLDCOIN) return;
    d->PayCrystalToRes();
    HideIfRevived();
}

void UIResPanel::OnBtnTarvoFreeRevive() {
    if (MobManager* adverts = MobManager::Instance()) {
        // The callback holds a Ref instead of the raw pointer, so a panel destroyed before the
        // callback runs is noticed as null and nothing is done.
        engine::Ref<UIResPanel> self = this;
        adverts->Mob()->showVideoAd(MobBase::ShowPlace::StageVideoRevive, [self] {
            UIResPanel* panel = self.Get();
            BattleLogicController* d = panel ? panel->m_BattleLogic.Get() : nullptr;
            if (!d) return;
            d->TarvoVideoToRes();
            panel->gameObject()->SetActive(false);
        });
    }
    UpdateButton();
}
