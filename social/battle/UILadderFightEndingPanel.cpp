/*
 * Plays the ladder result after a win: stars light one by one, and a third star leads on to the
 * rank-up. OnStarted sets the stars and rank as they stood before the win, and the end event then
 * starts RewardGainAnimation, which moves the display to the inventory's current values. The same
 * event reports the finished stage to the two analytics helpers. The panel only reads ladderStar
 * and ladderRank; it does not change them.
 */
#include "social/battle/UILadderFightEndingPanel.h"

#include <algorithm>
#include <string>

#include "campaign/driver/BattleLogicControllerAuto.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/routine/Wait.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TrakPluginHelper.h"
#include "social/battle/LadderStageReport.h"

BD_REGISTER_TYPE(UILadderFightEndingPanel)

void UILadderFightEndingPanel::Reflect(engine::TypeBuilder<UILadderFightEndingPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_RankText", &UILadderFightEndingPanel::m_RankText)
        .Field("m_RankUpAnim", &UILadderFightEndingPanel::m_RankUpAnim)
        .Field("m_RankUpEffect", &UILadderFightEndingPanel::m_RankUpEffect)
        .Field("m_StageQuestStar", &UILadderFightEndingPanel::m_StageQuestStar)
        .Field("m_NextBtn", &UILadderFightEndingPanel::m_NextBtn);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void ShowText(const engine::Ref<engine::UIText>& label, bool shown) {
    if (engine::UIText* t = label.Get()) t->gameObject()->SetActive(shown);
}

void RankText(const engine::Ref<engine::UIText>& label, int32_t rank) {
    if (engine::UIText* t = label.Get())
        t->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 46), rank));
}

}  // namespace

void UILadderFightEndingPanel::OnCreated() {
    // m_Subscribed records the driver joined, and OnDestroyed needs it, with a delegate for the
    // same method, to leave the event.
    m_BattleLogicAuto = engine::Ref<BattleLogicControllerAuto>(
        ladder_battle::JoinEnd(engine::Delegate<void(bool)>(this, &UILadderFightEndingPanel::StartEndingAnimation), m_Subscribed));
}

void UILadderFightEndingPanel::OnDestroyed() {
    ladder_battle::LeaveEnd(engine::Delegate<void(bool)>(this, &UILadderFightEndingPanel::StartEndingAnimation), m_Subscribed);
}

void UILadderFightEndingPanel::OnStarted() {
    Inventory* inv = Inventory::mainInstance();
    const int32_t rank = inv ? inv->ladderRank : 0;
    const int32_t star = inv ? inv->ladderStar : 0;
    // One star fewer than now, so the animation has one to add: ladderStar 2 starts with 1 lit,
    // and 0 stays at 0. At rank 1, or without an inventory, three are lit from the start.
    const int64_t shown = rank < 2 ? 3 : std::max<int64_t>(0, int64_t(star) - 1);  // the state before the win
    for (size_t i = 0; i < m_StageQuestStar.size(); ++i) Show(m_StageQuestStar[i], int64_t(i) < shown);
    RankText(m_RankText, rank);
    Show(m_NextBtn, false);
}

void UILadderFightEndingPanel::StartEndingAnimation(bool isPlayerWin) {
    // A loss leaves the panel as it is and reports nothing.
    if (!isPlayerWin) return;
    gameObject()->SetActive(true);
    StartRoutine(RewardGainAnimation());
    const StageInfo* stage = ladder_battle::BattleStage();
    // Without a stage only the reports are skipped; the animation is already under way.
    if (!stage) return;
    const std::string id = std::to_string(stage->stageId);
    const std::string type = ladder_battle::StageTypeName(*stage);
    // The ids travel as text: stage 12 sends "12" as StageId and as Win, and "12;0" as StageStar.
    FlurryPluginHelper::LogEvent(FlurryEventEnum::EndStage,
                                 FlurryPluginHelper::ParamMap{{FlurryEventParaEnum::StageId, id},
                                                              {FlurryEventParaEnum::Win, id},
                                                              {FlurryEventParaEnum::StageStar, id + ";0"}});
    TrakPluginHelper::customEventFlow("Battle" + type + "LevelInfo", id, "1", "");
    TrakPluginHelper::customEventFlow("Battle" + type + "ActivateTimes", id, "0", "");
}

engine::Routine UILadderFightEndingPanel::RewardGainAnimation() {
    co_yield engine::WaitForSeconds{START_WAIT};
    for (size_t i = 0; i < m_StageQuestStar.size(); ++i) {
        // Fetched anew on each pass, because the inventory could change or go away during the
        // wait.
        const Inventory* inv = Inventory::mainInstance();
        // Rank 1 lights every star whatever ladderStar holds.
        const bool lit = inv && (int64_t(i) < inv->ladderStar || inv->ladderRank == 1);
        Show(m_StageQuestStar[i], lit);
        // Unlit stars wait as well, so the time until the button depends on the number of stars in
        // the list and not on how many are lit.
        co_yield engine::WaitForSeconds{STAR_WAIT};
    }
    const Inventory* inv = Inventory::mainInstance();
    // Fewer than three stars means no rank-up, so the button appears at once and the routine ends.
    if (!inv || inv->ladderStar != 3) {
        Show(m_NextBtn, true);
        co_return;
    }
    co_yield engine::WaitForSeconds{RANK_UP_WAIT};
    if (engine::Animator* anim = m_RankUpAnim.Get()) anim->SetEnabled(true);
    ShowText(m_RankText, false);
    // One frame passes with the animator on and the old rank hidden before the new number is
    // written.
    co_yield nullptr;
    inv = Inventory::mainInstance();
    const int32_t rank = inv ? inv->ladderRank : 1;
    ShowText(m_RankText, true);
    Show(m_RankUpEffect, true);
    // A lower number is a better rank: 5 becomes 4, and 1 stays 1. Without an inventory the
    // fallback also shows 1.
    RankText(m_RankText, std::max(1, rank - 1));
    // The stars go out only when a rank was gained. At rank 1 there is none above, so they stay
    // lit.
    if (rank >= 2)
        for (const engine::Ref<engine::GameObject>& star : m_StageQuestStar) Show(star, false);
    Show(m_NextBtn, true);
}
