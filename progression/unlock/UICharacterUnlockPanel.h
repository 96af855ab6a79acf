#pragma once
// UICharacterUnlockPanel — below the cards of the unlock detail: the shards
// the player has and needs, unlocking with shards or goldcoin, and up to
// three places where the character or its shards come from.
//
// Every refresh starts from the reset state with the selected id kept: all
// groups hidden and every stage button removed. Removed buttons leave
// m_DropStageParent at once (deactivated and unparented before their
// destruction), so a refresh in the same frame counts and lists only its
// own. The source groups fill three slots in a fixed order; the stage group
// costs two, the shop group shows only when nothing else did.
//
// The free shards by rewarded video: every ten watched videos at
// NewRobotVideo pay the shards of the next character of adFreeRobotList,
// strictly in list order, whichever character the panel shows. The video's
// reward raises the profile's counter by one (Inventory::addAdMobGiftCounter),
// then refreshes the panel; nothing else raises it.
//
// After each refresh the walk reporter gets (MenuWalkReport)
//   unlock: <charInfoId> shards=<have>/<need> crystal=<price>
//           groups=<shown group names in table order, or -> stages=<stage ids, or -> target=<id or none>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UICharacterUnlockPanelBase.h"

class CharInfo;
class Inventory;
class StageInfo;
class UICharacterUnlockGroup;
class UIStageBtn;
class UIStagePanel;

class UICharacterUnlockPanel : public engine::Component, public UICharacterUnlockPanelBase {
    BD_REFLECT_OBJECT(UICharacterUnlockPanel)
public:
    static constexpr int32_t SLOTS = 3;                // source slots
    static constexpr int32_t STAGE_GROUP_COST = 2;     // slots the stage group takes
    static constexpr int32_t VIDEOS_PER_GIFT = 10;     // watched videos per free-shard gift
    static constexpr int32_t AD_FREE_SEEN_TEXT = 160;  // UIText: "{0}/{1}" videos watched
    static constexpr const char* AD_PLACE_NAME = "NewRobotVideo";
    static constexpr const char* AD_FREE_REASON = "NewRobotVideoAd";
    static constexpr const char* UNLOCK_REASON = "UnlockCharacter";

    engine::Ref<engine::UIText> m_ShardCount;   // have "/" need
    engine::Ref<engine::UIText> m_ShardName;    // the shard item's name
    engine::Ref<engine::UIText> m_CrystalCost;  // the goldcoin price
    engine::Ref<UIStageBtn> m_StageBtnTemplate;         // copied per drop stage
    engine::Ref<engine::Transform> m_DropStageParent;   // the stage buttons' container
    engine::Ref<engine::GameObject> m_ShardUnlockGroup;
    engine::Ref<engine::GameObject> m_NotImplementedGroup;
    engine::Ref<engine::GameObject> m_CrystalUnlockGroup;
    engine::Ref<engine::GameObject> m_LuckyDrawGroup;
    engine::Ref<engine::GameObject> m_LadderGroup;
    engine::Ref<engine::GameObject> m_FriendChallengeGroup;
    engine::Ref<engine::GameObject> m_ConstellationGroup;
    engine::Ref<engine::GameObject> m_StageGroup;
    engine::Ref<engine::GameObject> m_GachaUnlockGroup;
    engine::Ref<engine::GameObject> m_ShopUnlockGroup;
    engine::Ref<engine::GameObject> m_LimitExchangeGroup;
    engine::Ref<engine::GameObject> m_AdFreeUnlockGroup;
    engine::Ref<engine::UIText> m_AdFreeSeenCountTxt;
    engine::Ref<engine::GameObject> m_WorldBossUnlockGroup;
    engine::Ref<UICharacterUnlockGroup> m_CharacterUnlockGroup;  // the group that owns the panel
    engine::Ref<UIStagePanel> m_StagePanel;                      // the stage screen
    engine::Ref<engine::Button> m_BossChallengeBtn;              // opens the boss challenge screen
    engine::Ref<engine::Button> m_StageInfoBtn;                  // opens the stage screen
    engine::Ref<StageInfo> m_TargetStage;                        // where go-to-stage leads, or none
    int32_t m_SelectedCharInfoId = 0;                            // 0: none

    // Shard item ids of the free-shard gifts, index-aligned with adFreeRobotList.
    std::array<int32_t, 29> adFreeShardList = {
        4153, 4133, 4141, 4040, 4107, 4143, 4071, 4082, 4069, 4059, 4193, 4232, 4203, 4195, 4119,
        4216, 4224, 4199, 4220, 4205, 4222, 4228, 4208, 4230, 4238, 4234, 4236, 4240, 4244};

    void ResetPanel();
    void RefreshPanel();
    void SetSelectedCharInfo(int32_t charInfoId);
    void UnlockCharacter();
    void OnGoStagePressed();
    void OnAdFreePressed();
    void OnChangeMenu();
    void OnItemChanged(int32_t itemId);

    // The source groups in table order with their names, for the reporter and tests.
    std::vector<std::pair<const char*, engine::GameObject*>> SourceGroups() const;
    // The stage buttons now under m_DropStageParent, in child order.
    std::vector<UIStageBtn*> StageButtons() const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppPause(bool paused) override;

    // The shards for d: the owned shard quantity and what unlocking or the
    // next rarity needs (the main menu's unlock lesson asks the same).
    static void Shards(const CharInfo& d, const Inventory& inv, int32_t& have, int32_t& need);

private:
    // The free-shard condition for d: on the list, gifts left, a video ready and the rule allowing a display.
    bool AdFreeShown(const CharInfo& d, Inventory& inv);
    bool LuckyDrawHolds(const CharInfo& d) const;
    static bool WorldBossHolds(const CharInfo& d);
    void ShowShardCount(int32_t have, int32_t need);
    void Report(const CharInfo* d, int32_t have, int32_t need) const;
    bool m_Subscribed = false;
};
