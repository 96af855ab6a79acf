/*
 * Draws one friend row from the record held in its type-erased slot data and turns a press into a
 * selection. The selected Id is a static of UITeamBattlePanel shared by the rows, so a row keeps
 * no selected flag of its own and compares Ids each time it is drawn.
 */
#include "arena/menus/team/UITeamBattleFriendSlot.h"

#include "arena/menus/team/TeamHeadIcon.h"
#include "arena/menus/team/UITeamBattlePanel.h"
#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::UITeamBattleFriendSlot)

namespace Zestrun {

namespace {
constexpr int32_t kOnlineText = 15;   // Text: the friend is free
constexpr int32_t kOtherStateText = 16;  // Text: any other state
}  // namespace

void UITeamBattleFriendSlot::Reflect(engine::TypeBuilder<UITeamBattleFriendSlot>& type) {
    type.Base<UIScrollItemSlotBase>()
        .Field("m_PlayerName", &UITeamBattleFriendSlot::m_PlayerName)
        .Field("m_HeadIcon", &UITeamBattleFriendSlot::m_HeadIcon)
        .Field("m_GrayBg", &UITeamBattleFriendSlot::m_GrayBg)
        .Field("m_GrayIconBg", &UITeamBattleFriendSlot::m_GrayIconBg)
        .Field("m_PlayerState", &UITeamBattleFriendSlot::m_PlayerState)
        .Method("OnBtnClick", &UITeamBattleFriendSlot::OnBtnClick);
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so the handle is
// tried first and the plain record second. The result points into m_SlotData or the block it
// shares, so don't keep it past the next binding.
const pb::OnlineInfo* UITeamBattleFriendSlot::Info() const {
    if (const auto* record = std::any_cast<FriendRecord>(&m_SlotData)) return record->get();
    return std::any_cast<pb::OnlineInfo>(&m_SlotData);
}

void UITeamBattleFriendSlot::SetupSlot(std::any slotData) {
    // The base call comes first because Info() reads m_SlotData, not the parameter, which has been
    // moved from.
    UIScrollItemSlotBase::SetupSlot(std::move(slotData));
    const pb::OnlineInfo* info = Info();
    if (!info) return;
    if (m_PlayerName) m_PlayerName->SetText(info->nickname());
    if (m_HeadIcon) m_HeadIcon->SetSprite(TeamHeadIcon(info->charinfoid()));
    const bool selected = info->id() == *UITeamBattlePanel::m_TempSelectedFriendId;
    if (m_GrayBg) m_GrayBg->SetActive(!selected);
    if (m_PlayerState)
        m_PlayerState->SetText(
            TextResLang::get(TextResGroupEnum::Text, info->onlinestate() != 0 ? kOtherStateText : kOnlineText)
                .value_or(""));
}

void UITeamBattleFriendSlot::OnBtnClick() {
    const pb::OnlineInfo* info = Info();
    // Pressing the selected row again changes nothing, so no redraw is requested.
    if (!info || info->id() == *UITeamBattlePanel::m_TempSelectedFriendId) return;
    *UITeamBattlePanel::m_TempSelectedFriendId = info->id();
    // The whole list is redrawn, since the row selected before must get its grey background back
    // as well as this one losing it.
    if (OnRefreshScrollList) OnRefreshScrollList();
}

}  // namespace Zestrun
