/*
 * Passes ranking updates on to the leaderboard rows, first from the room's stored ranking in
 * OnStarted and later through network events. m_Subscribed records whether OnStarted got as far as
 * listening, so OnDestroyed unsubscribes only then.
 */
#include "arena/hud/ranking/RankPanel.h"

#include "arena/hud/ranking/RankEvents.h"
#include "arena/room/LobbyManager.h"
#include "engine/core/object/GameObject.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(Zestrun::RankPanel)

namespace Zestrun {

void RankPanel::Reflect(engine::TypeBuilder<RankPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_RankSlots", &RankPanel::m_RankSlots)
        .Field("m_MyRankSlot", &RankPanel::m_MyRankSlot);
}

void RankPanel::OnStarted() {
    LobbyManager* room = LobbyManager::I();
    // Without a room the panel still listens and starts with empty rows.
    if (room && room->RoomOption->mode() == static_cast<uint32_t>(RoomMode::ROOM_MODE_TEAM_BATTLE)) {
        gameObject()->SetActive(false);
        return;
    }
    ListenToRanks(this);
    m_Subscribed = true;
    OnRankDataChange(room ? room->RankData : nullptr);
    if (m_MyRankSlot) m_MyRankSlot->Setup(-1, nullptr);
}

void RankPanel::OnDestroyed() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    StopListeningToRanks(this);
}

void RankPanel::OnRankDataChange(std::shared_ptr<Pb::TopRankInfo> info) {
    for (size_t i = 0; i < m_RankSlots.size(); ++i) {
        RankSlot* slot = m_RankSlots[i].Get();
        if (!slot) continue;
        const bool has = info && static_cast<size_t>(info->rankinfos_size()) > i;
        // The pointer refers into info, which may be released after this call; the row keeps its
        // own copy of the entry.
        slot->Setup(static_cast<int32_t>(i), has ? &info->rankinfos(static_cast<int>(i)) : nullptr);
    }
}

void RankPanel::OnMyRankDataChange(int32_t myRank, std::shared_ptr<Pb::RankInfo> rankInfo) {
    if (m_MyRankSlot) m_MyRankSlot->Setup(myRank, rankInfo.get());
}

}  // namespace Zestrun
