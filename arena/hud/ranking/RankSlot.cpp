/*
 * Fills one leaderboard row and opens its details popup while the row is held. Setup writes the
 * widgets and keeps a copy of the entry in m_RankInfo, which OnPointerDown later uses to find the
 * player. Widgets that are not set are skipped one by one.
 */
#include "arena/hud/ranking/RankSlot.h"

#include <string>

#include "arena/hud/ranking/HeadIcon.h"
#include "arena/room/LobbyManager.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/ZestrunTextResLang.h"

BD_REGISTER_TYPE(Zestrun::RankSlot)

namespace Zestrun {

void RankSlot::Reflect(engine::TypeBuilder<RankSlot>& type) {
    type.Base<engine::Component>()
        .Field("m_RankText", &RankSlot::m_RankText)
        .Field("m_NameText", &RankSlot::m_NameText)
        .Field("m_ScoreText", &RankSlot::m_ScoreText)
        .Field("m_HeadIcon", &RankSlot::m_HeadIcon)
        .Field("m_RankIcon", &RankSlot::m_RankIcon)
        .Field("m_PopupInfo", &RankSlot::m_PopupInfo)
        .Field("m_DeadCountText", &RankSlot::m_DeadCountText);
}

void RankSlot::Setup(int32_t rank, const Pb::RankInfo* rankInfo) {
    // Copied because the caller's entry may be gone by the time the row is pressed.
    if (rankInfo)
        m_RankInfo = *rankInfo;
    else
        m_RankInfo.reset();
    // Widened to 64 bits so that adding 1 to the largest rank cannot overflow.
    if (m_RankText) m_RankText->SetText(rank < 0 ? std::string("-") : std::to_string(int64_t{rank} + 1));
    if (m_NameText) m_NameText->SetText(rankInfo ? rankInfo->name() : std::string("-"));
    if (m_ScoreText) m_ScoreText->SetText(rankInfo ? std::to_string(rankInfo->score()) : std::string("-"));
    if (m_HeadIcon) {
        m_HeadIcon->SetEnabled(rankInfo != nullptr);
        if (rankInfo)
            if (engine::Sprite* face = HeadIconOf(rankInfo->id())) m_HeadIcon->SetSprite(face);
    }
    // With an entry, rank 1 shows mark 1 and rank 5 shows mark 3; without an entry, rank 1 also
    // shows mark 3.
    const int32_t shown = rankInfo && rank >= 0 && rank < kOtherMark ? rank : kOtherMark;
    // The marks are scene data: a shorter array sets the marks it has.
    for (size_t i = 0; i < m_RankIcon.size(); ++i)
        if (engine::Image* mark = m_RankIcon[i].Get()) mark->gameObject()->SetActive(static_cast<int32_t>(i) == shown);
}

void RankSlot::OnPointerDown(engine::PointerEventData& data) {
    (void)data;
    if (!m_RankInfo) return;
    LobbyManager* room = LobbyManager::I();
    // Looked up at each press, so the popup has the counts of that moment; they are not refreshed
    // while it is held open.
    const LobbyManager::LobbyPlayer* player = room ? room->GetLobbyPlayer(m_RankInfo->id()) : nullptr;
    if (!player) return;
    if (m_PopupInfo) m_PopupInfo->SetActive(true);
    if (m_DeadCountText) {
        const std::string deaths = TextResLang::get(TextResGroupEnum::Text, 6).value_or("");
        const std::string lost = TextResLang::get(TextResGroupEnum::Text, 7).value_or("");
        m_DeadCountText->SetText(CompositeFormat::Format(deaths, player->m_DieCount) + "\n" +
                                 CompositeFormat::Format(lost, player->m_LoseScore));
    }
}

void RankSlot::OnPointerUp(engine::PointerEventData& data) {
    (void)data;
    // Does not look at m_RankInfo: a ranking update may have cleared the entry while the row was
    // held, and the popup must still close.
    if (m_PopupInfo) m_PopupInfo->SetActive(false);
}

}  // namespace Zestrun
