#pragma once
// UIStageReadyPanel — the last step before a campaign battle, for the
// profile's battle stage: title, passed mark, star quests, party leader and
// number, guest, rewards (doubled in yellow for VIP), the boss model, and
// the start button that hands the stage over to the loading scene.
//
// Rules it keeps:
// - Enabling with a battle stage marks the panel open (m_NeedResume) and
//   redraws it; the close button clears the mark. Redraws need the panel
//   active and enabled and a battle stage.
// - Reward slots: a token slot first while the token event runs for a boss
//   challenge; then one slot per random reward unless an earlier entry has
//   the same non-zero resource type or the same item (two entries without
//   an item are the same: cash and gold coins share one slot).
// - Every redraw starts a new boss routine; an older one still loading sees
//   its record replaced and releases it, so only the latest model stands.
// - The quest rows need three; with fewer, the conditions past the rows are
//   not shown and one error names the panel.
// - Start: a requirement code below 1 shows Popup 25 (-6, -4), 41 (-2) or
//   42 (any other); a party without leader is refused silently; then the
//   StartStage event (stage id and type name only), the end level cleared
//   and "Brawlden_LoadingNextBattle" loaded as the only scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UICharDragBox.h"
#include "progression/widgets/UICharElementType.h"
#include "ui/widgets/UIInvItemSlot.h"

class CharAttrib;
class Inventory;
class RewardItemRec;
class StageInfo;
class Unit;

class UIStageReadyPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIStageReadyPanel)
public:
    static constexpr const char* LoadingSceneName = "Brawlden_LoadingNextBattle";
    static constexpr int QuestRowCount = 3;            // rows the panel expects
    static constexpr int RefusedRequirementText = 25;  // Popup text for -6 and -4
    static constexpr int RefusedKingLevelText = 41;    // Popup text for -2
    static constexpr int RefusedOtherText = 42;        // Popup text for any other failure
    static constexpr int RewardItemTitleText = 217;    // UIText caption of the item rewards
    static constexpr int BossNamePrefixText = 9;       // Extra text before the boss's name
    static constexpr float BossModelTop = 2.4f;        // the model stands at this height minus its body

    struct UIStageQuestGroup {
        BD_REFLECT_RECORD(UIStageQuestGroup)
        engine::Ref<engine::Image> m_StarImage;   // the quest's star
        engine::Ref<engine::UIText> m_QuestDesc;  // its condition
    };

    engine::Ref<engine::UIText> m_StageName;             // stage title
    engine::Ref<engine::GameObject> m_PassedIndicator;   // won at least once
    engine::Ref<UICharDragBox> m_PartyLeaderIcon;        // the party's leader
    engine::Ref<engine::Image> m_PartyIndexImage;        // the party's number
    std::vector<engine::Ref<engine::Sprite>> m_PartyIndexSprite;  // one per party index
    engine::Ref<UICharDragBox> m_GuestIcon;              // the chosen guest
    engine::Ref<engine::GameObject> m_GuestVIPFlash;     // highlight while no guest is chosen
    engine::Ref<engine::GameObject> m_VIPHints;          // shown while rewards are doubled
    engine::Ref<engine::UIText> m_RewardExp;             // experience reward
    engine::Ref<engine::UIText> m_RewardCash;            // cash reward
    engine::Ref<engine::GameObject> m_RewardItemGroup;   // parent of the item slots
    engine::Ref<UIInvItemSlot> m_ItemTemplate;           // item slot template
    engine::Ref<Unit> m_PlayerUnitTemplate;              // body of the boss model
    engine::Ref<UICharElementType> m_BossType;           // the boss's element
    engine::Ref<engine::RectTransform> m_BossModelBase;  // parent of the boss model
    engine::Ref<engine::UIText> m_BossName;              // boss caption
    engine::Ref<engine::UIText> m_RewardItemTitleText;   // caption of the item rewards
    engine::Ref<engine::Sprite> m_EmptyStar;             // quest not achieved
    engine::Ref<engine::Sprite> m_NormalStar;            // quest achieved
    std::vector<UIStageQuestGroup> m_QuestGroup;         // the quest rows

    std::shared_ptr<CharAttrib> m_BossCharAttrib;        // the boss record in use, or null
    bool m_bossCharAttribLoadRes = false;                // this panel loaded its resources
    engine::Ref<engine::GameObject> m_BossUnitTransform; // the boss model shown, or none

    bool m_NeedResume() const { return m_NeedResumeFlag; }

    void RefreshDetails();
    void RefreshPartyGroupDetail();
    void RefreshGuestUnitDetail();
    void RefreshRewardDetail();
    engine::Routine CreateBossModel();
    // The current party's leader, not selected, and the selected party
    // index's picture when the index is within the pictures.
    static void ShowPartyLeader(UICharDragBox* leader, engine::Image* indexImage,
                                const std::vector<engine::Ref<engine::Sprite>>& indexSprites);
    // The guest box cleared and unselected with the VIP flash shown; with
    // a current guest the box shows it and the flash hides.
    static void ShowGuest(UICharDragBox* guest, engine::GameObject* vipFlash);
    // The stage's experience and cash times the VIP multiplier m (yellow
    // from 2), and the VIP hint while m is above 1.
    static void ShowRewardValues(const StageInfo& stage, int32_t m, engine::GameObject* vipHints, engine::UIText* exp,
                                 engine::UIText* cash);
    // False for a party without leader; otherwise logs the StartStage event
    // (stage id and type name) and answers true.
    static bool LeaderAndStartEvent(Inventory& inv, const StageInfo& stage);
    void OnBattleGuestPressed();
    void OnClosePressed();
    // Hides the panel (the scene's close button binds it after OnClosePressed).
    void Hide() { gameObject()->SetActive(false); }
    void StartStage();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void DestroyBossModel();
    void AddRewardSlot(const std::shared_ptr<RewardItemRec>& rec);

    bool m_NeedResumeFlag = false;   // the panel is open
    bool m_QuestRowsReported = false; // the short quest rows were logged
};
