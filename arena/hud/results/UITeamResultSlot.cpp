/*
 * Draws a team result row in two separate steps: SetupSlot writes what the entry itself holds, and
 * SetWinBg, called from the panel's row callback, adds the marks that depend on the open tab.
 */
#include "arena/hud/results/UITeamResultSlot.h"

#include "arena/hud/results/ResultRow.h"

BD_REGISTER_TYPE(Zestrun::UITeamResultSlot)

namespace Zestrun {

void UITeamResultSlot::Reflect(engine::TypeBuilder<UITeamResultSlot>& type) {
    type.Base<UIScrollItemSlotBase>()
        .Field("m_PlayerName", &UITeamResultSlot::m_PlayerName)
        .Field("m_RankingScore", &UITeamResultSlot::m_RankingScore)
        .Field("m_LikeBtn", &UITeamResultSlot::m_LikeBtn)
        .Field("m_MvpIcon", &UITeamResultSlot::m_MvpIcon)
        .Field("m_LoseBg", &UITeamResultSlot::m_LoseBg)
        .Field("m_PlayerIcon", &UITeamResultSlot::m_PlayerIcon)
        .Method("OnLikeBtnPress", &UITeamResultSlot::OnLikeBtnPress);
}

void UITeamResultSlot::SetupSlot(std::any slotData) {
    UIScrollItemSlotBase::SetupSlot(slotData);
    if (const auto* entry = std::any_cast<Pb::RankInfo>(&m_SlotData))
        FillResultRow(*entry, "cyan", m_PlayerName.Get(), m_RankingScore.Get(), m_LikeBtn.Get(), m_PlayerIcon.Get(),
                      true);
}

void UITeamResultSlot::SetWinBg(bool isWin) {
    // Index 0 is the best score only because the panel sorts its lists first. Both marks are set
    // either way, so a reused row loses its old ones.
    if (m_MvpIcon) m_MvpIcon->SetActive(isWin && Index() == 0);
    if (m_LoseBg) m_LoseBg->SetActive(!isWin);
}

}  // namespace Zestrun
