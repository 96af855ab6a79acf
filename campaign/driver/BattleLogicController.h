#pragma once
// BattleLogicController — the driver of one campaign battle, on the scene
// object "/BattleLogicController" beside the battle's audio player.
//
// What it keeps:
//   - The state runs INIT (creation), STARTING (before the first frame,
//     while the player team is built), RUNNING, and from there PAUSED and
//     back, PRE_WINNING then WINNING, or PRE_LOSING then LOSING (a revive
//     returns to RUNNING). ENDED is declared and never entered.
//   - A battle ends only through its two routines, the win sequence and the
//     lose sequence; every other subsystem reacts to their events.
//   - The driver owns its team and guest units and destroys them with
//     itself; it holds one resource reference per character record it
//     loaded and gives each back at destruction.
//   - It leaves every event it subscribed to when it is destroyed; the
//     units it made are destroyed first, so nothing calls into a gone driver.
//   - The battle camera and the audio player are optional: without them the
//     calls that would reach them do nothing.
//   - Player-team members are benched (inactive) except the controlled one;
//     the benched ones regenerate in each physics step. A dead member's
//     control lock never keeps the forced switch after its death out.
//   - A paid revive takes its full price or does not happen.
// Its per-frame and per-step work counts in the step profile's Campaign
// section.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/battle/BattleLogicControllerBase.h"
#include "combat/stats/UnitTeam.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class RectTransform;
class Transform;
class UIText;
}  // namespace engine

struct AttackHitData;
class BattleAudioController;
class BattleCameraController;
class BuffInfo;
class CharAttrib;
class ChestSpawned;
class EnemySpawner;
class IAttacked;
class IAttacker;
class LanguageString;
class RewardItemReceived;
struct SkillEvent;
class SkillInfo;
class StageInfo;
struct StageStarInfo;
class SupporterAttrib;
class Unit;
class UnitSpawned;
enum class StageType : int32_t;

class BattleLogicController : public BattleLogicControllerBase {
    BD_REFLECT_OBJECT(BattleLogicController)
public:
    enum class BattleState : int32_t {
        INIT = 0,
        STARTING = 1,
        RUNNING = 2,
        PAUSED = 3,
        PRE_WINNING = 4,
        WINNING = 5,
        PRE_LOSING = 6,
        LOSING = 7,
        ENDED = 8,
    };
    using PlayerSwitchDelegate = engine::Delegate<void(Unit* oldUnit, Unit* nextUnit)>;

    static constexpr int REVIVE_REQ_GOLDCOIN = 20;          // gold coins of one paid revive
    static constexpr int PLAYER_TEAM_MAX_SIZE = 3;          // most team units in a battle
    static constexpr float DIE_TEAMMATE_PROTECT_TIME = 3.0f;  // protection after a forced switch
    static constexpr float FORCE_SWITCH_DELAY = 2.5f;       // game seconds from a death to the forced switch
    static constexpr float REVIVE_PROTECT_TIME = 5.0f;      // protection of revived units
    static constexpr float REVIVE_CONTROL_PROTECT_TIME = 1.5f;  // extra protection of the controlled unit
    static constexpr float FRIEND_CHALLENGE_TIME = 180.0f;  // friend challenge clock
    static constexpr float WIN_SLOW_SCALE = 0.2f;           // time scale of the win close-up
    static constexpr float WIN_SLOW_SECONDS = 1.0f;         // game seconds of the close-up
    static constexpr float WIN_RETURN_SECONDS = 0.5f;       // game seconds after it
    static constexpr float LOSE_WAIT_SECONDS = 3.0f;        // game seconds from the loss to LOSING

    // --- authored on the scene object ------------------------------------
    engine::Ref<Unit> m_PlayerUnitTemplate;                  // copied for each team member
    engine::Ref<Unit> m_GuestUnitTemplate;                   // copied for each guest
    engine::Ref<engine::Transform> m_SwitchPlayerEffectTemplate;  // effect at a switch and a revive
    engine::Ref<LanguageString> m_textRes;                   // the text table template
    engine::Ref<engine::AudioClip> m_BattleStartSound;       // when the battle starts running
    engine::Ref<engine::AudioClip> m_WinningAudioClip;       // when the state becomes WINNING
    engine::Ref<engine::AudioClip> m_LosingAudioClip;        // when the state becomes LOSING
    engine::Ref<engine::AudioClip> m_ClickSound;             // positive button sound
    engine::Ref<engine::AudioClip> m_CancelSound;            // negative button sound
    engine::Ref<BuffInfo> m_ResBuffInfo;                     // buff of revived team units (not in world boss fights)

    // --- battle state ----------------------------------------------------------
    BattleState m_GameState = BattleState::INIT;             // current state
    engine::Ref<Unit> m_ControlUnit;                         // the controlled member; none before the first switch
    bool m_HaveSuperTransform = false;                       // a member can super-transform
    UnitTeam m_PlayerTeam;                                   // team units in creation order
    std::shared_ptr<SupporterAttrib> m_TeamSupporter;        // the battle's supporter, or none
    engine::Ref<EnemySpawner> m_EnemySpawnerRoot;            // the stage's root spawner (authored, optional)
    std::vector<engine::Ref<Unit>> m_GuestUnits;             // allied guests
    engine::Routine m_PlayerTeamCreationEnumerator;          // the running team creation; empty when done
    std::vector<std::shared_ptr<CharAttrib>> m_CharAttribToFree;  // records holding one resource reference
    engine::Ref<BattleCameraController> m_CameraControl;     // the battle camera, or none
    engine::Ref<BattleAudioController> m_AudioControl;       // the music and effect player, or none
    engine::Ref<engine::RectTransform> m_UnitRadarRoot;      // parent of the radar markers (authored)
    int32_t m_CrystalKillCount = 0;                          // crystals destroyed
    int32_t m_MobKillCount = 0;                              // units killed while a unit is controlled
    int32_t m_ExpGain = 0;                                   // experience shown as won
    int32_t m_CashGain = 0;                                  // cash shown as won
    int32_t m_ReviveCount = 0;                               // revives in this battle
    bool m_IsBossKilled = false;                             // a boss died while RUNNING
    engine::Ref<Unit> m_checkingUnitKilled;                  // the first dead boss, watched for its last hit
    bool m_lastBossKilledBySkill = false;                    // its last hit came from an MP skill
    bool m_lastBossKilledByGuest = false;                    // its last hit came from a unit not the player's
    bool m_playerHittedByCannon = false;                     // a team unit was hit by "CannonFireSkill"
    bool m_playerHittedByBomber = false;                     // a team unit was hit by "mobBoomSkill01"
    bool m_PlayerSkillUsed = false;                          // a team unit used an MP skill
    int32_t m_BossMaxChainDamage = 0;                        // highest chain damage dealt to a boss
    std::string m_HelperCharUniqueId;                        // the last guest added by AddGuestUnit; empty: none
    int32_t m_ChestDieCount = 0;                             // chests destroyed
    std::optional<std::vector<std::shared_ptr<RewardItemReceived>>> m_RewardItemReceived;  // granted by the win
    float m_TimeLimitSecond = 0;                             // the battle clock in seconds
    bool m_StageMissionSuccess = false;                      // the spawner's last enemy died
    bool m_StageMissionFailed = false;                       // every defense base was destroyed

    engine::Event<Unit*, Unit*> controlUnitChangedEvent;     // after each switch (old, new)
    engine::Event<UnitSpawned*> bossSpawnEvent;              // a boss appeared
    engine::Event<> enemyDieEvent;                           // a spawned enemy died
    engine::Event<> playerMakeDamageEvent;                   // a team unit dealt damage
    engine::Event<> playerBeingHitEvent;                     // a team unit was hit
    engine::Event<> battleStartEvent;                        // the battle first became RUNNING
    engine::Event<> battleWinEvent;                          // the win sequence did its bookkeeping
    engine::Event<> battleLoseEvent;                         // the state became LOSING
    engine::Event<> battleBossWarningEndEvent;               // the boss warning ended

    int32_t m_WorldBossPoint = 0;                            // world boss points of this battle
    engine::Ref<engine::UIText> m_WorldBossPointText;        // shows them (authored)
    engine::Ref<BuffInfo> m_BestUnitBuffInfo;                // buff of the world boss best units
    engine::Ref<BuffInfo> m_SecUnitBuffInfo;                 // buff of the world boss second units
    bool isBossSpawn = false;                                // the boss warning has ended
    int32_t m_WorldBossReviveCount = 0;                      // successful revives

    // The driver on the scene object "/BattleLogicController", or none.
    static BattleLogicController* findInstance();

    const UnitTeam& PlayerTeamList() const { return m_PlayerTeam; }
    const std::vector<engine::Ref<Unit>>& GuestTeamList() const { return m_GuestUnits; }

    // --- set-up and team -------------------------------------------------------
    engine::Routine CreateTeamMembers();
    engine::Routine CreateGuestUnit();
    engine::Routine CreateFriendGuestUnit();
    engine::Routine AddGuestUnit(std::shared_ptr<CharAttrib> invCharAttrib, engine::Vector3 unitPos);
    void ForceAddGuestUnit(std::shared_ptr<CharAttrib> invCharAttrib);
    void SwitchGuestUnit();
    void DestroyTeamMember();
    void SetupWorldBossPoint(int addPoint);
    void UpdateBossChainDamage(int damage);
    void OnZoomButtonPressed();
    void PlayButtonPositiveSound();
    void PlayButtonNegativeSound();

    // --- control switching and events ------------------------------------------
    bool SwitchControlPlayer(int index);
    bool SwitchControlPlayer(int index, bool ignoreDyinyFinish);
    bool SwitchNextControlPlayer(int increment);
    void OnSwitchNextControlPlayer(int increment);
    void ForceSwitchPlayer();
    void OnEnemyDie(UnitSpawned* unitSpawned);
    void OnLastEnemyDie(UnitSpawned* unitSpawned, bool lastUnitDieFlag);
    void OnBossSpawn(UnitSpawned* unitSpawned);
    void OnChestDie(ChestSpawned* chestSpawned);
    void OnDefenseBaseAllDie();
    void BossWarningEnd();
    void OnPlayerKill(IAttacked* victim);
    void OnPlayerMakeDamage(int damage);
    void OnPlayerBeingHit(IAttacker* attacker, const AttackHitData* hitData, SkillInfo* skill, int skillLevel,
                          const SkillEvent* skillEvent);
    void OnPlayerDie(IAttacker* killer);
    void OnPlayerSkillUsed(SkillInfo* skill, float coolDown);
    void OnCrystalDead();
    void SetLastBossKilledBySkill(IAttacker* attacker, const AttackHitData* hitData, SkillInfo* skill,
                                  int skillLevel, const SkillEvent* skillEvent);

    // --- win ---------------------------------------------------------------------
    engine::Routine WinningProgress();
    bool CheckStageStarCondition(const StageStarInfo& stageStarInfo);

    // --- defeat, revive, pause, exits ---------------------------------------------
    engine::Routine LosingProgress();
    bool ResAllUnit();
    void PayCrystalToRes();
    void TarvoVideoToRes();
    void PauseGame(bool pause);
    void JustGoWin();
    void ReplayGame();
    void PlayNextStageGame();
    void ExitGame();
    void ExitToShopPage();
    void ExitToSummonPage();
    void ExitToFriendChallengePage();
    void ExitToWorldBossChallengePage();
    void CleanUpExitGame();

    // The StageType value's name ("Normal", "BossChallenge", ...).
    static std::string StageTypeName(StageType type);

    // Name of the loading scene every exit loads.
    static constexpr const char* LOADING_SCENE = "Brawlden_LoadingNextBattle";

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    // The stage being played and its kind (Normal without a profile).
    static StageInfo* Stage();
    static StageType CurStageType();
    void StartPoint(engine::Transform*& position, engine::Transform*& facing) const;
    // Steps the record's resource load to its end, one step per frame;
    // `loaded` stays false when it failed or runs elsewhere (logged).
    engine::Routine LoadCharRes(std::shared_ptr<CharAttrib> record, bool* loaded);
    void HookTeamUnit(Unit* unit);
    // A guest copy of the record placed at `at`, hooked and listed; none
    // (logged) without a guest template.
    Unit* PlaceGuest(const std::shared_ptr<CharAttrib>& record, const engine::Vector3& at,
                     const engine::Quaternion& rotation);
    void UnhookSpawner();
    void StartWinning();
    void StartLosing();
    void SetSpawnersEnabled(bool enabled);
    static void ClearAiTargets(bool willFindTarget);
    void AttachSwitchEffect(Unit* unit);
    void PlaySfx(engine::AudioClip* clip);
    void StoreTransition(const std::string& panel, const std::string& param);
    void RunTeamCreationStep();
    void RunClock();

    // The spawner root's part (BattleLogicControllerSpawner.cpp).
    void FindSpawnerRoot();
    void HookSpawner();
    void EnableSpawnerAndMusic();
    static Unit* SpawnedUnit(UnitSpawned* unitSpawned);
    // An active map feature of the spawner root still holds a trap area.
    bool MapFeatureHoldsTrap() const;
    void UnhookUnit(Unit* unit);

    std::vector<engine::Ref<Unit>> m_HookedUnits;  // team and guest units this driver subscribed to
    engine::Ref<UISceneBattle> m_HookedInput;      // the input hub subscribed to at creation
    engine::Ref<EnemySpawner> m_HookedSpawner;     // the root spawner subscribed to before the first frame
};
void Reflect(engine::EnumBuilder<BattleLogicController::BattleState>& e);
