/*
 * Runs the dots and entry buttons of the events sub-menu on state kept elsewhere: the day markers
 * live in the main inventory, and the feature's own panel class answers whether it runs. A marked
 * entry goes through the shared gates, sets its marker to 0 and then asks the middle panel to show
 * the screen it was handed. The dots are written only on enabling, so a cleared marker shows in
 * them at the next enabling. The top-up entry goes to the popup hub instead and touches no marker.
 */
#include "menus/main/UIExtraMenuPanel.h"

#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "menus/main/UIMiddlePanel.h"
#include "profile/Inventory.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/RewardItemRec.h"
#include "profile/services/ConnectionManager.h"
#include "progression/boxes/UIBossChallengePanelBase.h"
#include "progression/boxes/UIPromoteCharPanelBase.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "shop/popups/UICashLuckyDrawPanelBase.h"
#include "shop/popups/UITokenEventPanelBase.h"
#include "shop/popups/UIWishingPoolPanelBase.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIExtraMenuPanel)

void UIExtraMenuPanel::Reflect(engine::TypeBuilder<UIExtraMenuPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_MiddlePanel", &UIExtraMenuPanel::m_MiddlePanel)
        .Field("m_LuckyDrawHints", &UIExtraMenuPanel::m_LuckyDrawHints)
        .Field("m_WishingPoolHints", &UIExtraMenuPanel::m_WishingPoolHints)
        .Field("m_TokenHints", &UIExtraMenuPanel::m_TokenHints)
        .Field("m_PromoteCharRedAlert", &UIExtraMenuPanel::m_PromoteCharRedAlert)
        .Field("m_BossChallengeHints", &UIExtraMenuPanel::m_BossChallengeHints)
        .Field("m_RmbRewardHints", &UIExtraMenuPanel::m_RmbRewardHints)
        .Field("m_RmbRewardButton", &UIExtraMenuPanel::m_RmbRewardButton)
        .Method("OnBtnRmbReward", &UIExtraMenuPanel::OnBtnRmbReward)
        .Method("OnBtnLuckyDraw", &UIExtraMenuPanel::OnBtnLuckyDraw)
        .Method("OnBtnWishingPool", &UIExtraMenuPanel::OnBtnWishingPool)
        .Method("OnBtnTokenEvent", &UIExtraMenuPanel::OnBtnTokenEvent)
        .Method("OnBtnPromoteChar", &UIExtraMenuPanel::OnBtnPromoteChar)
        .Method("OnBtnBossChanllenge", &UIExtraMenuPanel::OnBtnBossChanllenge);
}

namespace {

constexpr int32_t POPUP_NO_NETWORK = 38;   // no network
constexpr int32_t POPUP_NOT_RUNNING = 36;  // the event does not run
constexpr int32_t POPUP_WISHING_STAGE = 46;  // the stage that unlocks the wishing pool

// Takes null, so a dot or button left unbound is passed over.
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// A feature not visited today (marker at 2 or more) that runs now.
bool Due(const Inventory* inv, IntFlagEnum marker, bool running) {
    // A marker of 1 shows no dot even while the feature runs. A press writes 0, which keeps the
    // dot away until the marker is raised to 2 again.
    return running && inv && inv->GetIntFlag(marker) >= 2;
}

// Without a popup hub the message is dropped, yet the gate that asked for it still refuses.
void Message(int32_t popupIndex) {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, popupIndex));
}

bool Offline() {
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
}

// The network gate and the activity gate; true when the entry may open.
bool PassesGates(bool running) {
    // The first refusal returns, so an offline player sees only the network text even if the
    // feature does not run either.
    if (Offline()) {
        Message(POPUP_NO_NETWORK);
        return false;
    }
    if (!running) {
        Message(POPUP_NOT_RUNNING);
        return false;
    }
    return true;
}

// Runs after the gates have passed and before the screen is asked for. The dirty mark follows the
// write so that the profile counts as changed; without a profile nothing happens.
void ClearMarker(IntFlagEnum marker) {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->SetIntFlag(marker, 0);
        inv->IsDirty(true);
    }
}

}  // namespace

// A null inventory is allowed: Due then hides its five dots, while the top-up pair is still set
// from its own class.
void UIExtraMenuPanel::OnEnabled() {
    const Inventory* inv = Inventory::mainInstance();
    SetShown(m_LuckyDrawHints.Get(), Due(inv, IntFlagEnum::RedAlertLuckyDraw, UICashLuckyDrawPanelBase::IsRunningActivity()));
    SetShown(m_WishingPoolHints.Get(), Due(inv, IntFlagEnum::RedAlertWishingPool, UIWishingPoolPanelBase::IsRunningActivity()));
    SetShown(m_TokenHints.Get(), Due(inv, IntFlagEnum::RedAlertTokenEvent, UITokenEventPanelBase::IsRunningActivity()));
    SetShown(m_PromoteCharRedAlert.Get(), Due(inv, IntFlagEnum::RedAlertPromoteChar, UIPromoteCharPanelBase::IsRunningActivity()));
    SetShown(m_BossChallengeHints.Get(), Due(inv, IntFlagEnum::RedAlertBossChallenge, UIBossChallengePanelBase::IsRunningActivity()));
    SetShown(m_RmbRewardHints.Get(), PopupRmbRewardEventPanel::CanGetReward());
    SetShown(m_RmbRewardButton.Get(), PopupRmbRewardEventPanel::IsRunningActivity());
}

void UIExtraMenuPanel::OnBtnRmbReward() {
    if (!PassesGates(PopupRmbRewardEventPanel::IsRunningActivity())) return;
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupRmbRewardEventPanel();
}

void UIExtraMenuPanel::OnBtnLuckyDraw(UIFadePanel* panel) {
    if (!PassesGates(UICashLuckyDrawPanelBase::IsRunningActivity())) return;
    ClearMarker(IntFlagEnum::RedAlertLuckyDraw);
    if (UIMiddlePanel* middle = m_MiddlePanel.Get()) middle->ShowPanel(panel);
}

void UIExtraMenuPanel::OnBtnTokenEvent(UIFadePanel* panel) {
    if (!PassesGates(UITokenEventPanelBase::IsRunningActivity())) return;
    ClearMarker(IntFlagEnum::RedAlertTokenEvent);
    if (UIMiddlePanel* middle = m_MiddlePanel.Get()) middle->ShowPanel(panel);
}

void UIExtraMenuPanel::OnBtnPromoteChar(UIFadePanel* panel) {
    if (!PassesGates(UIPromoteCharPanelBase::IsRunningActivity())) return;
    ClearMarker(IntFlagEnum::RedAlertPromoteChar);
    if (UIMiddlePanel* middle = m_MiddlePanel.Get()) middle->ShowPanelWithCleanStack(panel);
}

void UIExtraMenuPanel::OnBtnBossChanllenge(UIFadePanel* panel) {
    // The boss challenge is gated on the server data, not on its activity.
    const ConnectionManager* connection = ConnectionManager::Registered();
    // An online player without loaded server data gets the not-running message here. The dot in
    // OnEnabled asks the activity instead, so dot and gate follow different conditions.
    if (!PassesGates(connection && connection->loadServerDataOk)) return;
    ClearMarker(IntFlagEnum::RedAlertBossChallenge);
    if (UIMiddlePanel* middle = m_MiddlePanel.Get()) middle->ShowPanel(panel);
}

// Walks the whole table and keeps the best match so far, so the table need not be sorted. Chapter
// counts before stage number: of the dropping stages 3-1, 2-5 and 2-4 the result is 2-4. Without a
// profile or a table it gives null.
StageInfo* UIExtraMenuPanel::WishingStage(int32_t itemId) {
    const Inventory* inv = Inventory::mainInstance();
    const StageInfoRes* stages = inv ? inv->stageInfoRes.Get() : nullptr;
    if (!stages) return nullptr;
    StageInfo* best = nullptr;
    for (const engine::Ref<StageInfo>& ref : stages->stageInfoArray) {
        StageInfo* stage = ref.Get();
        // Holes in the table and stages of other types drop out before their rewards are read.
        if (!stage || stage->stageType != StageType::Normal) continue;
        bool drops = false;
        // Reward rows and their item references may be null; once a row matches, the flag stays
        // set for the rest.
        for (const std::shared_ptr<RewardItemRec>& reward : stage->rewardRandomItems)
            drops = drops || (reward && reward->itemInfo && reward->itemInfo->itemId == itemId);
        if (!drops) continue;
        // Chapter order; on a full tie the stage met first stays.
        if (!best || stage->chapterNameId < best->chapterNameId ||
            (stage->chapterNameId == best->chapterNameId && stage->chapterStageNumber < best->chapterStageNumber))
            best = stage;
    }
    return best;
}

void UIExtraMenuPanel::OnBtnWishingPool(UIFadePanel* panel) {
    if (!PassesGates(UIWishingPoolPanelBase::IsRunningActivity())) return;
    // Cleared before the stage is looked up, so the dot goes at the next enabling even when the
    // pool stays closed for want of a passed stage.
    ClearMarker(IntFlagEnum::RedAlertWishingPool);
    // The event flag picks the item, and through it the stage that unlocks the pool.
    const int32_t item = GameConfig::HasNewsYearEvent ? GameConfig::WISHING_RED_POCKET_ITEMID : GameConfig::WISHING_STONE_ITEMID;
    StageInfo* stage = WishingStage(item);
    // The player gets no popup in this case; only the log tells of it.
    if (!stage) {
        engine::Log::Error("WishingPoolStoneItemId stage drop not exist");
        return;
    }
    Inventory* inv = Inventory::mainInstance();
    // A result above 0 opens the pool; any other falls through to the message that names the
    // stage.
    if (inv && inv->isStageRequirementPass(stage) > 0) {
        if (UIMiddlePanel* middle = m_MiddlePanel.Get()) middle->ShowPanel(panel);
        return;
    }
    if (PopupPanel* hub = PopupPanel::Instance())
        hub->Confirm(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, POPUP_WISHING_STAGE), stage->DisplayName()));
}
