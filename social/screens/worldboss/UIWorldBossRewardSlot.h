#pragma once
// UIWorldBossRewardSlot — one reward tier of the world boss: its title, the
// reward icons and the get button.
//
// Rules it keeps:
//   - The button shows while the tier is not taken and is interactable only
//     when the tab's points reach the threshold.
//   - A press checks again; a tier not reached or already taken grants
//     nothing. Otherwise the tier is recorded as taken first, then every row
//     is granted in order by its type ("cash" and "goldcoin" as quantities
//     with the reason "WorldBossReward", "char" as a character or its
//     shards with the character-added event, "item" as items). A row whose
//     id names no definition, and a row of any other type, is listed in
//     the confirmation and grants nothing (one warning naming table and
//     row).
//   - The icons are kept and reused; those left over stay hidden.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"

class Inventory;
class ResourceData;
class UIInvItemSlot;
class WorldBossRewardData;

class UIWorldBossRewardSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIWorldBossRewardSlot)
public:
    using RowList = std::vector<std::shared_ptr<WorldBossRewardData>>;

    // --- authored -------------------------------------------------------------
    engine::Ref<engine::UIText> m_SlotTilteText;         // the title
    engine::Ref<engine::ScrollRect> m_ItemRect;          // the reward icons' view
    engine::Ref<engine::Button> m_GetBtn;                // the get button
    engine::Ref<UIInvItemSlot> m_ItemSlotTemplate;       // the icon copied for each row

    // --- state ------------------------------------------------------------------
    std::vector<engine::Ref<UIInvItemSlot>> m_ItemList;  // the icon copies, reused
    int32_t m_Damage = 0;                                // the threshold
    RowList m_WorldBossRewardList;                       // the tier's rows
    bool m_IsTopHit = false;                             // a top-hit tier
    engine::Delegate<void()> m_UpdateList;               // called after a grant

    void SetupPanel(int32_t damage, bool slotType, const RowList& resList, engine::Delegate<void()> callBack);
    void UpdateSlot();
    void SetupList(const RowList& resList);
    void OnGetBtnPress();

    // Whether the tab's points reach the threshold, and whether it is taken.
    bool Reached() const;
    bool IsTaken() const;

    // Grants one row to the profile by its type; false when it granted
    // nothing (unknown type or definition, one warning naming the table and
    // the row).
    static bool GrantRow(Inventory& inv, const WorldBossRewardData& row, bool topHit, size_t index);
};
