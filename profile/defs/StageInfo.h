#pragma once
// StageInfo — the authored definition of a stage (campaign stage or
// challenge): its kind, chapter place, scene, requirements, rewards and star
// conditions; StageInfoRes, the id-aligned table from 601; and ChapterInfo
// with ChapterInfoRes from 401, grouping stages by mode with star rewards.

#include <memory>
#include <string>
#include <vector>

#include "assets/campaign/ResourcesLoadedInlineTexture2D.h"
#include "combat/data/DamageType.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Color.h"
#include "profile/defs/IIndexedInfo.h"
#include "profile/records/RewardItemRec.h"

class CharInfo;
class InvItemInfo;

enum class StageType : int32_t {
    Normal = 0,
    BossChallenge = 1,
    TimedBossChallenge = 2,
    CharacterDemonstration = 3,
    FriendChallenge = 4,
    LadderFight = 5,
    DefenseChallenge = 6,
    StarChallenge = 7,
    WorldBossChallenge = 8,
};
void Reflect(engine::EnumBuilder<StageType>& e);

enum class StarTypeEnum : int32_t {
    STAGE_FINISH = 0,
    BOSS_SKILL_LAST_HIT = 1,
    HELPER_LAST_HIT = 2,
    ALL_UNIT_ALIVE = 3,
    PARTY_SIZE_GE = 4,
    PARTY_SIZE_LE = 5,
    NO_SKILL_USED = 6,
    UNIT_TYPE_LIMIT = 7,
    UNIT_LEVEL_LIMIT_LE = 8,
    BOSS_CHAIN_DAMAGE = 9,
    TRAP_ELEC_FENCE_NO_DAMAGE = 10,
    TRAP_ICE_TRAP_ALL_TRIGGER = 11,
    TRAP_CANNON_NO_DAMAGE = 12,
    TRAP_BOMBER_NO_DAMAGE = 13,
    TRAP_METOR_TRIGGER = 14,
};
void Reflect(engine::EnumBuilder<StarTypeEnum>& e);

// One star condition of a stage, tested by the battle at a win.
struct StageStarInfo {
    BD_REFLECT_RECORD(StageStarInfo)

    static constexpr const char* TRAP_ELEC_FENCE_NAME = "Eletric_Fence_Long";
    static constexpr const char* TRAP_METOR_TRIGGER_NAME = "DamageTrap";
    static constexpr const char* TRAP_CANNON_SKILL_NAME = "CannonFireSkill";
    static constexpr const char* TRAP_BOMBER_SKILL_NAME = "mobBoomSkill01";

    StarTypeEnum starType = StarTypeEnum::STAGE_FINISH;                // the condition
    int32_t para = 0;                                                  // its parameter
    DamageElementType targetElementType = DamageElementType::NONE;     // element of UNIT_TYPE_LIMIT

    std::string DisplayName() const;
};

class StageInfo : public engine::Component, public IIndexedInfo {
    BD_REFLECT_OBJECT(StageInfo)
public:
    StageType stageType = StageType::Normal;     // kind of stage
    int32_t stageId = 0;                         // definition id, from 601
    int32_t chapterNameId = 0;                   // chapter key shared by its stages
    int32_t chapterStageNumber = 0;              // number in its chapter or series
    int32_t hardMode = 0;                        // 0 normal, 1 or more hard
    std::shared_ptr<ResourcesLoadedInlineTexture2D> headIconRef;  // head icon
    std::string levelName;                       // scene of the stage
    std::string battleWaveName;                  // scene loaded on top when the programme is elsewhere
    std::string spawnProgrammeGameObjectName;    // object carrying the spawn programme
    engine::Ref<engine::Transform> cameraParticleEffectPrefab;  // effect on the battle camera
    int32_t reqFame = 0;                         // fame needed
    int32_t reqRank = 0;                         // rank needed
    int32_t reqKingLevel = 0;                    // king level needed
    int32_t reqChapterId = 0;                    // a chapter whose lower-mode stages must be won, or 0
    int32_t reqStageId = 0;                      // a stage that must be won first, or 0
    bool oneTimeStage = false;                   // can be won once only
    int32_t reqQuickPlayLimit = 0;               // quick-play count limit
    int32_t rewardPromoteRank = 0;               // rank raised to by a win
    int32_t rewardExp = 0;                       // experience for a win
    int32_t rewardCash = 0;                      // cash for a win
    int32_t rewardGoldcoin = 0;                  // gold coins for a win
    std::vector<std::shared_ptr<RewardItemRec>> rewardRandomItems;  // chest rewards drawn at a win
    int32_t timeLimit = 0;                       // seconds (world boss challenges)
    int32_t winKoCount = 0;                      // not read
    std::vector<int32_t> winBossNameIds;         // not read
    engine::Ref<CharInfo> bossModelInfo;         // boss model shown on screens
    float modelScale = 1;                        // scale of that model
    std::vector<StageStarInfo> stageStarArray;   // star conditions
    DamageElementType recommendElement = DamageElementType::NONE;  // recommended element
    int32_t starStageRecommandBattlePoint = 0;   // team power for a hard star challenge

    int32_t InfoId() const override { return stageId; }
    engine::Texture2D* headIcon() const { return headIconRef ? headIconRef->getResLoaded() : nullptr; }
    std::string DisplayName() const;
    engine::Color DisplayColor() const;
    static bool IsBossChallengeStage(const StageInfo* s) { return s && s->stageType == StageType::BossChallenge; }
    static bool IsTimedBossChallengeStage(const StageInfo* s) { return s && s->stageType == StageType::TimedBossChallenge; }
    static bool IsConstellationStage(const StageInfo* s) { return s && s->stageType == StageType::StarChallenge; }
    static bool IsWorldBossStage(const StageInfo* s) { return s && s->stageType == StageType::WorldBossChallenge; }
};

class ItemCharSupporterPackage;

// The authored try-out table of stages (not read).
class StageTryUseInfoRes : public engine::Component {
    BD_REFLECT_OBJECT(StageTryUseInfoRes)
public:
    struct TryUseData {
        BD_REFLECT_RECORD(TryUseData)
        int32_t stageId = 0;
        int32_t reqVipLevel = 0;
        bool isShareUseTemplate = false;
        engine::Ref<ItemCharSupporterPackage> itemCharSupporterPackage;
    };
    std::vector<TryUseData> tryUseDataArray;
};

class StageInfoRes : public engine::Component, public IIndexedInfoRes {
    BD_REFLECT_OBJECT(StageInfoRes)
public:
    static constexpr int32_t FIRST_STAGE_ID = 601;

    int32_t firstStageId = FIRST_STAGE_ID;             // id of entry 0
    engine::Ref<StageTryUseInfoRes> stageTryUseInfoRes;  // try-out table (not read)
    std::vector<engine::Ref<StageInfo>> stageInfoArray;  // id-aligned; holes are null
    engine::Ref<InvItemInfo> m_NeedUpdateItemInfo;     // not read
    engine::Ref<InvItemInfo> m_ChangeItemInfo;         // not read

    StageInfo* getStage(int32_t id) const { return IndexedLookup(stageInfoArray, firstStageId, id); }
    int32_t getFirstInfoId() const override { return firstStageId; }
    void setFirstInfoId(int32_t id) override { firstStageId = id; }
    std::vector<IIndexedInfo*> getInfoArray() const override { return IndexedArray(stageInfoArray); }
    void setInfoArray(const std::vector<IIndexedInfo*>& infos) override { stageInfoArray = IndexedFrom<StageInfo>(infos); }
    IIndexedInfo* getInfo(int32_t infoId) const override { return getStage(infoId); }
    void sortStageInfoArray() { SortInfoArray(*this); }
};

class ChapterInfo : public engine::Component, public IIndexedInfo {
    BD_REFLECT_OBJECT(ChapterInfo)
public:
    struct ChapterModeGroup {
        BD_REFLECT_RECORD(ChapterModeGroup)
        int32_t hardMode = 0;                                         // the mode, as on stages
        std::vector<engine::Ref<StageInfo>> stageInfoArray;           // its stages in play order
        std::vector<std::shared_ptr<RewardItemRec>> starRewardItems;  // star rewards by index 0..2
    };

    int32_t chapterId = 0;                        // definition id, from 401
    int32_t chapterMapNameId = 0;                 // map name text (group Map)
    int32_t chapterNameId = 0;                    // chapter name text (group Chapter)
    std::vector<ChapterModeGroup> stageModeArray; // stages and rewards by mode

    int32_t InfoId() const override { return chapterId; }
    // The first group of the mode with a reward at the index; null when none.
    std::shared_ptr<RewardItemRec> GetRewardItem(int32_t mode, int32_t index) const;
};

class ChapterInfoRes : public engine::Component, public IIndexedInfoRes {
    BD_REFLECT_OBJECT(ChapterInfoRes)
public:
    static constexpr int32_t FIRST_CHAPTER_ID = 401;

    int32_t firstChapterId = FIRST_CHAPTER_ID;             // id of entry 0
    std::vector<engine::Ref<ChapterInfo>> chapterInfoArray;  // id-aligned; holes are null

    ChapterInfo* getChapter(int32_t id) const { return IndexedLookup(chapterInfoArray, firstChapterId, id); }
    int32_t getFirstInfoId() const override { return firstChapterId; }
    void setFirstInfoId(int32_t id) override { firstChapterId = id; }
    std::vector<IIndexedInfo*> getInfoArray() const override { return IndexedArray(chapterInfoArray); }
    void setInfoArray(const std::vector<IIndexedInfo*>& infos) override { chapterInfoArray = IndexedFrom<ChapterInfo>(infos); }
    IIndexedInfo* getInfo(int32_t infoId) const override { return getChapter(infoId); }
    void sortChapterInfoArray() { SortInfoArray(*this); }
};
