/*
 * Reports a lost stage to two logging helpers when the panel starts. The stage comes from the
 * profile, and without one nothing is sent. Every stage type is logged by id, while the three
 * challenge types mapped below also send a round result.
 */
#include "campaign/hud/UILosingPanel.h"

#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TrakPluginHelper.h"

BD_REGISTER_TYPE(UILosingPanel)

void UILosingPanel::Reflect(engine::TypeBuilder<UILosingPanel>& type) { type.Base<engine::Component>(); }

void UILosingPanel::OnStarted() {
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = inv ? inv->battleStageInfo.Get() : nullptr;
    // Hiding does not end the method: a friend challenge goes on to the log calls below.
    if (stage && stage->stageType == StageType::FriendChallenge) gameObject()->SetActive(false);
    if (!stage) return;
    const std::string id = std::to_string(stage->stageId);
    FlurryPluginHelper::LogEvent(FlurryEventEnum::EndStage,
                                 {{FlurryEventParaEnum::StageId, id}, {FlurryEventParaEnum::Lose, id}});
    using BT = TrakPluginHelper::BattleType;
    BT battle = BT::None;
    if (stage->stageType == StageType::DefenseChallenge) battle = BT::DefenseChallenge;
    if (stage->stageType == StageType::TimedBossChallenge) battle = BT::TimedBossChallenge;
    if (stage->stageType == StageType::BossChallenge) battle = BT::BossChallenge;
    // Other stage types keep None and skip this call, but still reach the event below.
    if (battle != BT::None) TrakPluginHelper::roundflow(battle, 0, 0, false);
    const std::string type = BattleLogicController::StageTypeName(stage->stageType);
    TrakPluginHelper::customEventFlow("Battle" + type + "LevelInfo", id, "0", "");
}
