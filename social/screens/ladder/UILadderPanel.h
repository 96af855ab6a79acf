#pragma once
// UILadderPanel — the main menu's ladder screen ("LadderPanel"): rank
// badge, stars, leader face, the day's fights, the rank-up reward and the
// rank rewards, the fight button and the battle-ready panel.
//
// Rules it keeps:
//   - The first activation (while the menu prepares its screens, before the
//     screen started) loads nothing; every later activation loads the event.
//   - The reward rows are built once per screen object, on the first
//     successful load; later loads keep them even when the server sends
//     other items.
//   - A load applies, in order: the first event (rank 40), at most one
//     rank-up (three stars below rank 1, with the rank-up gold), then an
//     event change: the rank rewards only when the new event directly
//     follows the stored one, and the decay once for each event that went
//     by, capped at rank 40; a lower server event is taken over without
//     rewards or decay. The stars survive an event change.
//   - Event ids, the elapsed count and the decay are computed in 64 bits:
//     server values near the 32-bit limit never wrap into a negative rank.
//   - Everything granted in one load shows in one confirmation (Popup 71, or
//     Popup 72 when the rank rewards came).
//   - A failed load shows the retry overlay and changes nothing; a reply
//     without a running event shows the not-opened overlay. The fight
//     button shows only after a good load with fights left.
//   - The input block raised for a request is released on every outcome.
//   - The fight button reopens a held rival without asking while the
//     profile still names it; a rival whose friend code is no 32-bit
//     decimal number is offered once and asked for again on the next press.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

class FriendAttrib;
class Inventory;
class LadderAgent;
class LadderDetailData;
class ResourceData;
class UICharLadderRankImage;
class UIFaceIcon;
class UILadderBattlePanel;
class UILadderRewardItemSlot;

class UILadderPanel : public engine::Component {
    BD_REFLECT_OBJECT(UILadderPanel)
public:
    static constexpr int32_t RANK_UP_STAR_REQ = 3;  // stars that become a rank-up at the next load
    static constexpr float RETRY_SECONDS = 2.0f;    // delay of the retry overlay's reload

    using ResourceList = std::vector<std::shared_ptr<ResourceData>>;

    // The rewards of one rank threshold.
    class LadderRankRewardGroup {
    public:
        int32_t m_Rank = 0;             // the threshold
        ResourceList m_RewardItemList;  // its rewards in the server's order

        int64_t CompareTo(const LadderRankRewardGroup& other) const { return int64_t(m_Rank) - other.m_Rank; }
    };

    // What one event load granted and the confirmation's title text (Popup index).
    struct LoadGrant {
        int32_t titleIndex = 71;  // Popup 71, or 72 with the rank rewards
        ResourceList granted;     // in the order granted
    };

    // --- authored -------------------------------------------------------------
    engine::Ref<engine::GameObject> m_RetryConnectionPanel;  // overlay of a failed load (its button retries)
    engine::Ref<engine::GameObject> m_NotOpenedPanel;        // overlay when no event runs
    engine::Ref<engine::GameObject> m_FightBtn;              // the fight button
    engine::Ref<engine::UIText> m_DetailText;                // fights left "{0}/{1}"
    engine::Ref<engine::UIText> m_RankText;                  // stars to go
    engine::Ref<engine::UIText> m_RankUpRewardText;          // the rank-up gold
    engine::Ref<engine::GameObject> m_RankUpRewardGroup;     // the rank-up reward display
    engine::Ref<UIFaceIcon> m_UnitFace;                      // the party leader's face
    engine::Ref<UICharLadderRankImage> m_LadderRankImg;      // the rank badge
    std::vector<engine::Ref<engine::GameObject>> m_StarArray;  // the star images in order
    engine::Ref<engine::GameObject> m_RewardItemSlotParent;  // container of the reward rows
    engine::Ref<UILadderRewardItemSlot> m_RewardItemSlotTemplate;  // the row copied for each group
    engine::Ref<UILadderBattlePanel> m_BattleReadyPanel;     // the battle-ready panel

    // --- state ------------------------------------------------------------------
    std::shared_ptr<std::vector<LadderRankRewardGroup>> m_RewardItemGroup;  // made at start; filled once
    bool m_Inited = false;                                   // the screen started
    engine::Event<> replyHandled;                            // an event reply was handled, whatever its outcome

    // Loads the ladder event and refreshes the screen (also called by name).
    void ReloadDisplay();
    // The retry overlay's button: reloads after RETRY_SECONDS.
    void RetryConnection();
    // Refreshes what depends on the profile only.
    void ReloadClientDisplay();
    // The fight button.
    void OnGoFightBtnPressed();

    // The event reply: success flag and the agent that read it.
    void OnLadderReply(bool success, const LadderAgent& agent);
    // The rival reply: success flag and the records read (none without a list).
    void OnEnemyReply(bool success, const std::vector<std::shared_ptr<FriendAttrib>>* enemies);
    // Applies a running event to the profile (first event, rank-up, event
    // change) with the reward groups as they are; grants through the
    // offline manager when there is one. What was granted, in order.
    static LoadGrant ApplyEvent(Inventory& inv, const LadderDetailData& detail,
                                const std::vector<LadderRankRewardGroup>& groups);
    // The groups of the agent's items: a new group wherever the rank
    // changes, then sorted by ascending rank.
    static std::vector<LadderRankRewardGroup> GroupItems(const LadderAgent& agent);

protected:
    void OnStarted() override;
    void OnEnabled() override;

private:
    void BuildRewardRows(const LadderAgent& agent);
    void ShowFightsLeft(const LadderDetailData& detail, const Inventory& inv);
    static void BlockInput();
    static void ReleaseInput();
};
