#pragma once
// UIPromoteCharPanel — the characters the setting server promotes
// (ConnectionManager::NetPromoteCharDataList, in Index order): a row of
// cards from a position that wraps around the list both ways, a live
// model of the first, its hint picture, trying it in the demonstration
// stage with strong fixed values, and unlocking it for goldcoin.
//
// Rules it keeps:
// - Without a list (or an empty one) the display stays as it is and
//   every lookup is none: ShowCharDetail, GoTryUse and CrystalUnlock do
//   nothing (no position is taken modulo a count of 0).
// - A record whose CharInfoId names no definition hides its card; as the
//   first record it shows no model, no price, no unlock button, and trying
//   and unlocking do nothing; each such id is warned about once.
// - Unlocking takes the price in goldcoin even for an owned character,
//   which then gets the shards of its initial rarity (reward popup first).
//
// After each display the walk reporter gets (MenuWalkReport)
//   promote: <count> first=<charInfoId> cost=<goldcoin> hint=<on|off>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UIPromoteCharPanelBase.h"

class CharInfo;
class PromoteCharData;
class UICardPanel;
class UICharModelRTLoader;

class UIPromoteCharPanel : public engine::Component, public UIPromoteCharPanelBase {
    BD_REFLECT_OBJECT(UIPromoteCharPanel)
public:
    using SelectedTargetChangedEvent = engine::BoundEvent<int32_t>;
    static constexpr const char* UNLOCK_REASON = "UnlockCharacter";

    std::vector<engine::Ref<UICardPanel>> m_CardArray;  // the cards, slot 0 first
    engine::Ref<UICharModelRTLoader> m_ModelLoader;     // the model of slot 0
    engine::Ref<engine::RawImage> m_HintsIcon;          // the current record's hint picture
    engine::Ref<engine::UIText> m_CrystalCost;          // slot 0's goldcoin price
    engine::Ref<engine::GameObject> m_CrystalBuyButton; // shown while the price is above 0
    SelectedTargetChangedEvent showDetailEvent;         // slot 0's definition id, to the detail view
    bool m_Inited = false;
    int32_t m_CharArrayIndex = 0;  // position of slot 0 in the list

    int32_t m_MaxIndex() const;  // the list's count (0 without one)
    // The definition of the record at (slot + m_CharArrayIndex) mod the count; none without a list or definition.
    CharInfo* GetTargetCharInfo(int32_t slot);
    CharInfo* m_TargetInfo() { return GetTargetCharInfo(0); }
    // The record at m_CharArrayIndex mod the count; none without a list.
    std::shared_ptr<PromoteCharData> m_TargetPromoteData() const;

    void ReloadDisplay();
    void NextCharInfo();
    void PrevCharInfo();
    void ShowCharDetail();
    void GoTryUse();
    void CrystalUnlock();

    void OnStarted() override;
    void OnEnabled() override;

private:
    const std::vector<std::shared_ptr<PromoteCharData>>* List() const;
    std::set<int32_t> m_WarnedIds;  // ids without a definition already logged
};
