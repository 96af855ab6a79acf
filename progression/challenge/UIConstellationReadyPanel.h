#pragma once
// UIConstellationReadyPanel — the last step before a constellation battle:
// the hard or hell stage of the chosen constellation (hell shows the party
// power it asks for), the party leader and number, the guest, the rewards
// (VIP-multiplied, in yellow from 2), and the start.
//
// Rules it keeps:
// - Everything but closing needs a stage array of at least two stages.
// - Enabling subscribes the party, guest and save events, marks the panel
//   open (m_NeedResume) and selects the hard stage as the battle stage;
//   disabling unsubscribes; closing or destruction clears the mark.
// - Reward icons: one cash icon, one experience icon, then one per random
//   reward item not yet listed. Removed icons leave the group at once.
// - Start: a requirement code below 1 shows Popup 80 (-8, plays used), 79
//   (-7, hell power short), 83 (-6, -4), 41 (-2) or 42 (any other); a party
//   without leader stops silently; then the StartStage event, one play
//   counted and "Brawlden_LoadingNextBattle" loaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UICharDragBox.h"
#include "ui/widgets/UIInvItemSlot.h"

class ResourceData;
class StageInfo;

class UIConstellationReadyPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIConstellationReadyPanel)
public:
    static constexpr const char* LoadingSceneName = "Brawlden_LoadingNextBattle";
    static constexpr int32_t PLAYS_USED_TEXT = 80;       // Popup: -8
    static constexpr int32_t POWER_SHORT_TEXT = 79;      // Popup: -7
    static constexpr int32_t REQUIREMENT_TEXT = 83;      // Popup: -6 and -4
    static constexpr int32_t KING_LEVEL_TEXT = 41;       // Popup: -2
    static constexpr int32_t OTHER_TEXT = 42;            // Popup: any other failure

    engine::Ref<engine::UIText> m_StageName;
    engine::Ref<engine::GameObject> m_PassedIndicator;
    engine::Ref<UICharDragBox> m_PartyLeaderIcon;
    engine::Ref<UICharDragBox> m_GuestIcon;
    engine::Ref<engine::Image> m_PartyIndexImage;
    std::vector<engine::Ref<engine::Sprite>> m_PartyIndexSprite;  // one per party index
    engine::Ref<engine::GameObject> m_GuestVIPFlash;
    engine::Ref<engine::GameObject> m_VIPHints;
    engine::Ref<engine::UIText> m_RewardExp;
    engine::Ref<engine::UIText> m_RewardCash;
    engine::Ref<engine::GameObject> m_RewardItemGroup;  // parent of the reward icons
    engine::Ref<UIInvItemSlot> m_ItemTemplate;          // reward icon template
    engine::Ref<engine::Image> m_HardBtn;
    engine::Ref<engine::Image> m_HellBtn;
    engine::Ref<engine::GameObject> m_ReqPowerGp;       // shown for hell
    engine::Ref<engine::UIText> m_ReqPowerText;         // hell's required power
    engine::Ref<engine::UIText> m_CurrPowerText;        // the party's power
    std::vector<engine::Ref<StageInfo>> m_StageInfo;    // the chosen constellation's stages
    int32_t m_Diffcult = 0;                             // 0 hard, 1 hell
    bool m_NeedResume = false;                          // open before a battle

    void UpdateSelectingStage(int32_t difficult);
    void RefreshDetails();
    void RefreshPartyGroupDetail();
    void RefreshGuestUnitDetail();
    void RefreshRewardDetail();
    void OnBattleGuestPressed();
    void OnClosePressed();
    // Hides the panel (the scene's close button binds it after OnClosePressed).
    void Hide() { gameObject()->SetActive(false); }
    void StartStage();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool HasStages() const { return m_StageInfo.size() >= 2; }
    void AddIcon(const std::shared_ptr<ResourceData>& data);
};
