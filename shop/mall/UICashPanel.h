#pragma once
// UICashPanel — the cash page: the catalogue's five cash packs ("cash1" to
// "cash5"), bought with goldcoin after a confirmation.
//
// Before its first frame the page makes one agent per pack and shows the
// first-purchase marker of the fifth pack while that pack was never bought.
// BuyItemmall (index 0 to 4; other indexes do nothing) confirms what the pack
// brings; its OK holds the top bar's three counters (pause 7), buys, and
// then: on Ok refreshes the marker, lets the goldcoin counter run again
// (resume 2) and one frame later (so the confirmation that ran the purchase
// has closed) shows the result; on a refusal shows the status and puts the
// top bar's counters back to the profile's values.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "profile/shop/ItemmallAgent.h"

class ResourceData;

class UICashPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICashPanel)
public:
    static constexpr int32_t PACK_COUNT = 5;   // packs "cash1" to "cash5"
    static constexpr int32_t TOP_BAR_PAUSE = 7;   // face, goldcoin and cash counters held during a purchase
    static constexpr int32_t TOP_BAR_RESUME = 2;  // the goldcoin counter runs again after it

    std::array<std::optional<ItemmallAgent>, PACK_COUNT> m_ItemmallAgentList;  // the packs 1 to 5; made before the first frame
    engine::Ref<engine::GameObject> m_BigSlotFirstBuyImage;  // the fifth pack's first-purchase marker

    void UpdateDisplay();
    void BuyItemmall(int32_t index);

    void OnStarted() override;

private:
    void BuyConfirmed(ItemmallAgent agent);
    engine::Routine ShowResultNextFrame(std::vector<std::shared_ptr<ResourceData>> granted);
};
