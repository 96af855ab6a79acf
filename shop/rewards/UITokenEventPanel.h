#pragma once
// UITokenEventPanel — the token event screen: the event character's model,
// the time left, the player's tokens, and the two exchanges.
//
// The character is the first reward that is no box prize and whose resource
// is a character; its CostToken is charged (reason "TOKEN_EXCHANGE_CHAR").
// An owned character turns into its shards, shown first in the reward popup.
// A reward whose Rare lies beyond the steps the character lists is taken at
// the highest listed step, with one warning.
//
// The box charges the largest CostToken of the box prizes (the cost shown is
// the last box prize's) and grants the first prize whose BoxChance is at
// least r, r drawn from 0 to the weight sum - 1, each passed prize taking
// its weight off r (reason "TOKEN_EXCHANGE_BOX"). Short tokens show the
// not-enough object and take nothing; without a character or box prizes
// the buttons do nothing.
//
// Every showing reloads the display, the first one included (at OnStarted,
// which runs after that showing's OnEnabled). The clock counts down on
// unscaled time while the screen is shown and stops at the first frame that
// finds no time left.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"
#include "shop/popups/UITokenEventPanelBase.h"

class TokenEventItemData;
class UICharModelRTLoader;

class UITokenEventPanel : public engine::Component, public UITokenEventPanelBase {
    BD_REFLECT_OBJECT(UITokenEventPanel)
public:
    using Rewards = std::vector<std::shared_ptr<TokenEventItemData>>;

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void OnExchangeCharPressed();
    void OnExchangeBoxPressed();
    void ShowTokenHints();
    void ReloadDisplay();
    void ReloadQtyDisplay();
    void QuantityResourceChanged(QuantityResourceEnum kind);
    engine::Routine EnuClockCount(float seconds);

    // The box prize a draw of r grants: the first whose BoxChance is at
    // least r, r less each passed prize's weight; null when none is.
    static const TokenEventItemData* PickBoxPrize(const Rewards& rewards, int32_t r);
    // The time-left text of s seconds.
    static std::string TimeLeftText(float seconds);

    engine::Ref<engine::UIText> m_ModelName;
    engine::Ref<engine::UIText> m_EventTimeLeft;
    engine::Ref<engine::UIText> m_TokenCount;
    engine::Ref<engine::UIText> m_ModelTokenCost;
    engine::Ref<engine::UIText> m_BoxTokenCost;
    engine::Ref<UICharModelRTLoader> m_ModelLoader;
    std::vector<engine::Ref<engine::RawImage>> m_TokenIcon;
    engine::Ref<engine::GameObject> m_NotEnoughtTokenPopup;
    bool m_Inited = false;

private:
    engine::RoutineHandle m_Clock;
    bool m_ClockRunning = false;
};
