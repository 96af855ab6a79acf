/*
 * Lays out one row of the ranking list in two steps: SetupSlot hands the item to the base, reads
 * it back as a ranking entry and fills the shared parts, then SetupRanking sets the place mark
 * from the row's index.
 */
#include "arena/hud/results/UIResultRankingSlot.h"

#include <string>

#include "arena/hud/results/ResultRow.h"

BD_REGISTER_TYPE(Zestrun::UIResultRankingSlot)

namespace Zestrun {

void UIResultRankingSlot::Reflect(engine::TypeBuilder<UIResultRankingSlot>& type) {
    type.Base<UIScrollItemSlotBase>()
        .Field("m_No1_Icon", &UIResultRankingSlot::m_No1_Icon)
        .Field("m_No2_Icon", &UIResultRankingSlot::m_No2_Icon)
        .Field("m_No3_Icon", &UIResultRankingSlot::m_No3_Icon)
        .Field("m_OtherIcon", &UIResultRankingSlot::m_OtherIcon)
        .Field("m_RankingNum", &UIResultRankingSlot::m_RankingNum)
        .Field("m_PlayerName", &UIResultRankingSlot::m_PlayerName)
        .Field("m_RankingScore", &UIResultRankingSlot::m_RankingScore)
        .Field("m_LikeBtn", &UIResultRankingSlot::m_LikeBtn)
        .Field("m_PlayerIcon", &UIResultRankingSlot::m_PlayerIcon)
        .Method("OnLikeBtnPress", &UIResultRankingSlot::OnLikeBtnPress)
        .Method("OnShareBtnPress", &UIResultRankingSlot::OnShareBtnPress);
}

void UIResultRankingSlot::SetupSlot(std::any slotData) {
    UIScrollItemSlotBase::SetupSlot(slotData);
    // The pointer form of any_cast gives null for another type instead of throwing.
    const auto* entry = std::any_cast<Pb::RankInfo>(&m_SlotData);
    if (!entry) return;
    FillResultRow(*entry, "orange", m_PlayerName.Get(), m_RankingScore.Get(), m_LikeBtn.Get(), m_PlayerIcon.Get(),
                  false);
    SetupRanking();
}

void UIResultRankingSlot::SetupRanking() {
    // The place comes from the list position, not from the entry, so the list must arrive in
    // ranking order.
    const int32_t index = Index();
    if (m_No1_Icon) m_No1_Icon->SetActive(index == 0);
    if (m_No2_Icon) m_No2_Icon->SetActive(index == 1);
    if (m_No3_Icon) m_No3_Icon->SetActive(index == 2);
    if (m_OtherIcon) m_OtherIcon->SetActive(index > 2);
    // Widened before adding so the largest index cannot overflow; index 3 reads "4", and the first
    // three places clear the number.
    if (m_RankingNum) m_RankingNum->SetText(index > 2 ? std::to_string(int64_t{index} + 1) : std::string());
}

}  // namespace Zestrun
