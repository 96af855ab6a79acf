// The win sequence: the slow-motion close-up, then rewards, stage progress
// with its stars, achievements, the helper's use and the analytics records,
// and finally the win event.
#include <algorithm>
#include <string>

#include "campaign/battle/BattleCameraController.h"
#include "campaign/driver/BattleLogicController.h"
#include "combat/stage/TrapVictim.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/RewardItemRec.h"
#include "profile/records/StageProgress.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/TrakPluginHelper.h"
#include "shop/popups/UITokenEventPanelBase.h"

// The result becomes part of analytics event names, as in "Battle" + name + "LevelInfo", so
// renaming a StageType value also renames the events sent.
std::string BattleLogicController::StageTypeName(StageType type) {
    return engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(type));
}

// Runs as a routine because the sequence waits twice before it hands out anything.
void BattleLogicController::StartWinning() { StartRoutine(WinningProgress()); }

namespace {
// The pointer is borrowed from the stats component's shared record, so use it at once and don't
// store it. It is null when the unit or its stats component is missing.
CharAttrib* RecordOf(Unit* u) {
    auto* stats = u ? u->gameObject()->GetComponent<CharAttribCPN>() : nullptr;
    return stats ? stats->charAttrib.get() : nullptr;
}
// A missing unit, or one whose victim component is not a TrapVictim, counts as not having
// triggered the trap.
bool TriggeredTrap(Unit* u, const char* name) {
    auto* victim = u ? dynamic_cast<TrapVictim*>(u->trapVictimComponent.Get()) : nullptr;
    return victim && victim->QueryTriggeredTrapName(name);
}
}  // namespace

// Judges one star from the team as it stands now and from flags gathered during the battle. With
// an empty team the "all" checks hold and the "any" checks fail. A null entry fails the "all"
// checks, yet it still counts towards the party size.
bool BattleLogicController::CheckStageStarCondition(const StageStarInfo& star) {
    const std::vector<Unit*>& team = m_PlayerTeam.units;
    const int size = static_cast<int>(team.size());
    auto all = [&](auto pred) { return std::all_of(team.begin(), team.end(), pred); };
    auto any = [&](auto pred) { return std::any_of(team.begin(), team.end(), pred); };
    switch (star.starType) {
        case StarTypeEnum::STAGE_FINISH: return true;
        case StarTypeEnum::BOSS_SKILL_LAST_HIT: return m_lastBossKilledBySkill;
        case StarTypeEnum::HELPER_LAST_HIT: return m_lastBossKilledByGuest;
        case StarTypeEnum::ALL_UNIT_ALIVE:
            return all([](Unit* u) { return u && u->stats() && !u->stats()->IsDead(); });
        // Both bounds include the limit itself: with para 3, a team of three meets the GE star as
        // well as the LE star.
        case StarTypeEnum::PARTY_SIZE_GE: return size >= star.para;
        case StarTypeEnum::PARTY_SIZE_LE: return size <= star.para;
        case StarTypeEnum::NO_SKILL_USED: return !m_PlayerSkillUsed;
        case StarTypeEnum::UNIT_TYPE_LIMIT:
            return all([&](Unit* u) {
                CharInfo* info = u ? u->charInfo() : nullptr;
                return info && info->defaultDamageElementType == star.targetElementType;
            });
        // One unit above the limit loses the star: with para 20, levels 18, 20 and 21 fail. A unit
        // without a character record fails it too.
        case StarTypeEnum::UNIT_LEVEL_LIMIT_LE:
            return all([&](Unit* u) {
                CharAttrib* rec = RecordOf(u);
                return rec && rec->level <= star.para;
            });
        case StarTypeEnum::BOSS_CHAIN_DAMAGE: return m_BossMaxChainDamage >= star.para;
        // The fence star is lost as soon as one unit has triggered the trap, while the
        // TRAP_METOR_TRIGGER star below is won by one such unit.
        case StarTypeEnum::TRAP_ELEC_FENCE_NO_DAMAGE:
            return !any([](Unit* u) { return TriggeredTrap(u, StageStarInfo::TRAP_ELEC_FENCE_NAME); });
        // Met once no active map feature holds a TrapArea any more, so a stage that never had one
        // meets it as well.
        case StarTypeEnum::TRAP_ICE_TRAP_ALL_TRIGGER: return !MapFeatureHoldsTrap();
        case StarTypeEnum::TRAP_CANNON_NO_DAMAGE: return !m_playerHittedByCannon;
        case StarTypeEnum::TRAP_BOMBER_NO_DAMAGE: return !m_playerHittedByBomber;
        case StarTypeEnum::TRAP_METOR_TRIGGER:
            return any([](Unit* u) { return TriggeredTrap(u, StageStarInfo::TRAP_METOR_TRIGGER_NAME); });
    }
    // A star type without a case above is not earned.
    return false;
}

// The state is PRE_WINNING through the slow close-up and the camera's return, then WINNING while
// results are booked. Everything after the second wait runs without another yield, so the bookings
// and the win event happen in one go.
engine::Routine BattleLogicController::WinningProgress() {
    m_GameState = BattleState::PRE_WINNING;
    // The whole spawner tree stops before the first wait, so that it adds no enemies during the
    // close-up.
    SetSpawnersEnabled(false);
    ClearAiTargets(false);
    if (BattleCameraController* cam = m_CameraControl.Get()) {
        // A camera routine still running could move the zoom away from the close-up. The returning
        // flag is cleared along with it, since the return it stood for has been stopped.
        cam->StopAllRoutines();
        cam->m_IsCameraReturning = false;
        cam->ApplyCameraByZoomSetting(cam->m_MinZoomSetting);
    }
    engine::Time::SetTimeScale(WIN_SLOW_SCALE);
    co_yield engine::WaitForSeconds{WIN_SLOW_SECONDS};
    // The time scale is global, so normal speed comes back before the camera returns and the
    // results follow.
    engine::Time::SetTimeScale(1);
    // The camera is looked up again because it may have gone during the wait.
    if (BattleCameraController* cam = m_CameraControl.Get()) cam->ReturnToDefaultZoomLevel();
    co_yield engine::WaitForSeconds{WIN_RETURN_SECONDS};
    m_GameState = BattleState::WINNING;
    PlaySfx(m_WinningAudioClip.Get());

    // Profile and stage are fetched only after the last wait, so neither pointer is held across a
    // yield.
    Inventory* inv = Inventory::mainInstance();
    StageInfo* stage = Stage();
    const StageType type = CurStageType();
    // Other stage types skip the whole reward block: their star count stays 0, but they still
    // reach the closing analytics and the win event.
    const bool rewarded = type == StageType::Normal || type == StageType::BossChallenge ||
                          type == StageType::TimedBossChallenge || type == StageType::DefenseChallenge ||
                          type == StageType::StarChallenge;
    // For these two types the helper's use count is not reduced below.
    const bool ownResults = type == StageType::FriendChallenge || type == StageType::WorldBossChallenge;
    int starCount = 0;
    if (rewarded && inv && stage) {
        // One modifier scales both gains: with a modifier of 2, a stage worth 120 experience and
        // 50 cash gives 240 and 100.
        const int modifier = inv->vipStageRewardModifier();
        m_ExpGain = stage->rewardExp * modifier;
        m_CashGain = stage->rewardCash * modifier;

        // At least three flags, because updateStageProgress below reads flags[0] to flags[2]. A
        // stage with two stars leaves the third flag false; a fourth star would be counted in
        // starCount but not passed on.
        std::vector<bool> flags(std::max<size_t>(stage->stageStarArray.size(), 3), false);
        for (size_t i = 0; i < stage->stageStarArray.size(); ++i) flags[i] = CheckStageStarCondition(stage->stageStarArray[i]);
        starCount = static_cast<int>(std::count(flags.begin(), flags.end(), true));

        std::vector<Inventory::RewardRecQtyPair> rewards;
        // A constellation stage gives one draw whatever the chest count. Elsewhere each destroyed
        // chest gives a draw, up to two: 0 chests give 0, 1 gives 1 and 5 give 2.
        const int draws = StageInfo::IsConstellationStage(stage) ? 1 : std::min(m_ChestDieCount, 2);
        for (int i = 0; i < draws; ++i) {
            std::shared_ptr<RewardItemRec> rec = RewardItemRec::randomRewardItem(stage->rewardRandomItems);
            // An empty draw ends the drawing; rewards drawn before it are kept.
            if (!rec) break;
            rewards.emplace_back(rec, rec->qtyMin);
        }
        // While the event runs, a boss or timed boss challenge adds one token on top of the chest
        // draws, even when no chest was destroyed.
        if (UITokenEventPanelBase::IsRunningActivity() &&
            (StageInfo::IsBossChallengeStage(stage) || StageInfo::IsTimedBossChallengeStage(stage))) {
            auto token = std::make_shared<RewardItemRec>();
            token->resourceType = QuantityResourceEnum::TOKEN;
            token->qtyMin = 1;
            rewards.emplace_back(token, 1);
        }
        m_RewardItemReceived = inv->gainStageReward(stage, &rewards);
        inv->updateStageProgress(stage->stageId, true, true, static_cast<int32_t>(m_TimeLimitSecond), m_MobKillCount,
                                 m_BossMaxChainDamage, flags[0], flags[1], flags[2], false);

        using BT = TrakPluginHelper::BattleType;
        // A Normal stage matches none of the lines below, so it stays None and sends no round
        // record.
        BT battle = BT::None;
        if (type == StageType::BossChallenge) battle = BT::BossChallenge;
        if (type == StageType::TimedBossChallenge) battle = BT::TimedBossChallenge;
        if (type == StageType::DefenseChallenge) battle = BT::DefenseChallenge;
        if (type == StageType::StarChallenge) battle = BT::StarChallenge;
        if (battle != BT::None) TrakPluginHelper::roundflow(battle, 0, 0, true);

        const std::string id = std::to_string(stage->stageId);
        // Read after updateStageProgress, so that this win is already in the count and a winCount
        // of 1 marks the first pass.
        std::shared_ptr<StageProgress> progress = inv->getStageProcess(stage->stageId);
        if (progress && progress->winCount == 1) {
            FlurryPluginHelper::LogEvent(FlurryEventEnum::FirstPassStage,
                                         {{FlurryEventParaEnum::StageId, id}, {FlurryEventParaEnum::StageType, StageTypeName(type)}});
            TrakPluginHelper::customEventFlow("Battle" + StageTypeName(type) + "LevelInfoFirstPass", id, "", "");
        }
        if (OfflineManager* offline = OfflineManager::Instance()) {
            // Each unit reports for itself: two units of the same element add 1 to that element's
            // achievement twice.
            for (Unit* u : m_PlayerTeam.units) {
                CharInfo* info = u ? u->charInfo() : nullptr;
                if (!info) continue;
                offline->UpdateAchievement(AchievementTypeEnum::UnitElementTypeStagePass,
                                           static_cast<int32_t>(info->defaultDamageElementType), 1);
                offline->UpdateAchievement(AchievementTypeEnum::UnitKingdomTypeStagePass, info->kingdomNameId, 1);
            }
        }
    }
    // Stands outside the reward block, so stage types without rewards use up the helper too. An
    // empty id means there is no helper to charge.
    if (!ownResults && inv && !m_HelperCharUniqueId.empty()) inv->reduceHelperAttribUseCount(m_HelperCharUniqueId);
    // Sent for every stage type. The star entry joins id and count, so stage 12 with two stars
    // gives "12;2", and the Win entry carries the stage id itself.
    if (stage) {
        const std::string id = std::to_string(stage->stageId);
        FlurryPluginHelper::LogEvent(FlurryEventEnum::EndStage, {{FlurryEventParaEnum::StageId, id},
                                                                 {FlurryEventParaEnum::Win, id},
                                                                 {FlurryEventParaEnum::StageStar, id + ";" + std::to_string(starCount)}});
        TrakPluginHelper::customEventFlow("Battle" + StageTypeName(type) + "LevelInfo", id, "1", "");
        TrakPluginHelper::customEventFlow("Battle" + StageTypeName(type) + "ActivateTimes", id,
                                          std::to_string(m_ReviveCount), "");
    }
    // Invoked last, so that listeners find the gains, received items and stage progress already
    // updated.
    battleWinEvent.Invoke();
}
