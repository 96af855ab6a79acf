#pragma once
// Zestrun::UITeamBattleFriendSlot — a row of the waiting room's online
// friends (record pb::OnlineInfo): name, character picture, a grey
// background unless it is the selected friend, and the state text (Text 15
// online, Text 16 for any other OnlineState). A press selects the friend
// when it is not selected yet and redraws the list.

#include <any>

#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class UITeamBattleFriendSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UITeamBattleFriendSlot)
public:
    engine::Ref<engine::UIText> m_PlayerName;
    engine::Ref<engine::Image> m_HeadIcon;
    engine::Ref<engine::GameObject> m_GrayBg;
    engine::Ref<engine::GameObject> m_GrayIconBg;
    engine::Ref<engine::UIText> m_PlayerState;

    // A record other than a pb::OnlineInfo shows as an empty row.
    void SetupSlot(std::any slotData) override;
    void OnBtnClick();

    // The friend shown, null before a record was set.
    const pb::OnlineInfo* Info() const { return std::any_cast<pb::OnlineInfo>(&m_SlotData); }
};

}  // namespace Zestrun
