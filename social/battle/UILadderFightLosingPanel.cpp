/*
 * Shows the lose panel when the driver reports a loss, then sends the lost stage to the two
 * reporting helpers. OnDestroyed builds the same object-and-method delegate as OnCreated, so the
 * two must stay alike for the leave to match the join.
 */
#include "social/battle/UILadderFightLosingPanel.h"

#include <string>

#include "campaign/driver/BattleLogicControllerAuto.h"
#include "engine/core/events/Delegate.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TrakPluginHelper.h"
#include "social/battle/LadderStageReport.h"

BD_REGISTER_TYPE(UILadderFightLosingPanel)

void UILadderFightLosingPanel::Reflect(engine::TypeBuilder<UILadderFightLosingPanel>& type) {
    type.Base<engine::Component>();
}

void UILadderFightLosingPanel::OnCreated() {
    m_BattleLogicAuto = engine::Ref<BattleLogicControllerAuto>(
        ladder_battle::JoinEnd(engine::Delegate<void(bool)>(this, &UILadderFightLosingPanel::StartEndingAnimation), m_Subscribed));
}

void UILadderFightLosingPanel::OnDestroyed() {
    ladder_battle::LeaveEnd(engine::Delegate<void(bool)>(this, &UILadderFightLosingPanel::StartEndingAnimation), m_Subscribed);
}

// The event was joined in OnCreated, so the hidden panel can still be called and shown.
void UILadderFightLosingPanel::OnStarted() { gameObject()->SetActive(false); }

void UILadderFightLosingPanel::StartEndingAnimation(bool isPlayerWin) {
    if (isPlayerWin) return;
    gameObject()->SetActive(true);
    const StageInfo* stage = ladder_battle::BattleStage();
    // The panel is already visible here, so without a stage just the reports are left out.
    if (!stage) return;
    const std::string id = std::to_string(stage->stageId);
    // A loss in stage 12 sends "12" under both StageId and Lose.
    FlurryPluginHelper::LogEvent(FlurryEventEnum::EndStage,
                                 FlurryPluginHelper::ParamMap{{FlurryEventParaEnum::StageId, id},
                                                              {FlurryEventParaEnum::Lose, id}});
    TrakPluginHelper::customEventFlow("Battle" + ladder_battle::StageTypeName(*stage) + "LevelInfo", id, "0", "");
}
