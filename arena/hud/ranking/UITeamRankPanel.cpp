/*
 * Sums the ranking into two team totals and shows the leading player of each team. OnStarted
 * subscribes and then calls both handlers itself, so the panel has content before the first
 * network event; later events run the same handlers. OnRankDataChange does the team split and
 * leaves each team's best player to ShowBest. m_Subscribed ties the unsubscribing in OnDestroyed
 * to a subscription that really took place.
 */
#include "arena/hud/ranking/UITeamRankPanel.h"

#include <string>

#include "arena/hud/ranking/HeadIcon.h"
#include "arena/hud/ranking/RankEvents.h"
#include "arena/room/LobbyManager.h"
#include "engine/core/object/GameObject.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(Zestrun::UITeamRankPanel)

namespace Zestrun {
namespace {

// One team's best player: name, score and face, or "---" and no face.
void ShowBest(const Pb::RankInfo* best, engine::UIText* name, engine::UIText* score, engine::Image* icon) {
    if (name) name->SetText(best ? best->name() : std::string("---"));
    if (score) score->SetText(best ? std::to_string(best->score()) : std::string("---"));
    if (!icon) return;
    // The whole icon object is hidden, not just its picture. If a best player exists but no face
    // is found, the icon is shown with the picture it already had.
    icon->gameObject()->SetActive(best != nullptr);
    if (best)
        if (engine::Sprite* face = HeadIconOf(best->id())) icon->SetSprite(face);
}

}  // namespace

void UITeamRankPanel::Reflect(engine::TypeBuilder<UITeamRankPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CurTeamScoreText", &UITeamRankPanel::m_CurTeamScoreText)
        .Field("m_EnemyTeamScoreText", &UITeamRankPanel::m_EnemyTeamScoreText)
        .Field("m_PlayerNameText_Cur", &UITeamRankPanel::m_PlayerNameText_Cur)
        .Field("m_PlayerNameText_Enemy", &UITeamRankPanel::m_PlayerNameText_Enemy)
        .Field("m_PlayerScoreText_Cur", &UITeamRankPanel::m_PlayerScoreText_Cur)
        .Field("m_PlayerScoreText_Enemy", &UITeamRankPanel::m_PlayerScoreText_Enemy)
        .Field("m_CurScoreText", &UITeamRankPanel::m_CurScoreText)
        .Field("m_CurTeamTopIcon", &UITeamRankPanel::m_CurTeamTopIcon)
        .Field("m_EnemyTeamTopIcon", &UITeamRankPanel::m_EnemyTeamTopIcon);
}

void UITeamRankPanel::OnStarted() {
    LobbyManager* room = LobbyManager::I();
    // A missing room is treated like free-for-all, which also lets the code below use room without
    // another check.
    if (!room || room->RoomOption->mode() == static_cast<uint32_t>(RoomMode::ROOM_MODE_FREE_FOR_ALL)) {
        gameObject()->SetActive(false);
        return;
    }
    ListenToRanks(this);
    m_Subscribed = true;
    OnRankDataChange(room->RankData);
    // A null entry makes the own score read "0"; the rank argument is ignored by this panel.
    OnMyRankDataChange(-1, nullptr);
}

void UITeamRankPanel::OnDestroyed() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    StopListeningToRanks(this);
}

void UITeamRankPanel::OnRankDataChange(std::shared_ptr<Pb::TopRankInfo> info) {
    LobbyManager* room = LobbyManager::I();
    int64_t own = 0, other = 0;
    // Both pointers refer into info, which the by-value shared_ptr keeps alive until ShowBest has
    // read them.
    const Pb::RankInfo* ownBest = nullptr;
    const Pb::RankInfo* otherBest = nullptr;
    // Without a room the teams cannot be told apart, so the totals stay 0 and both best players
    // stay empty. For entries own 30, other 50, own 20, the totals become 50 and 50, and the own
    // best is the entry with 30.
    if (info && room)
        for (const Pb::RankInfo& entry : info->rankinfos()) {
            // Scores come from the server: the sums wrap in unsigned
            // arithmetic instead of overflowing.
            if (room->IsSameTeam(entry.id(), room->PlayerIndex)) {
                own = static_cast<int64_t>(static_cast<uint64_t>(own) + static_cast<uint64_t>(entry.score()));
                // Takes the first entry met and compares no scores, so the result relies on the
                // order of the ranking.
                if (!ownBest) ownBest = &entry;
            } else {
                other = static_cast<int64_t>(static_cast<uint64_t>(other) + static_cast<uint64_t>(entry.score()));
                if (!otherBest) otherBest = &entry;
            }
        }
    if (m_CurTeamScoreText) m_CurTeamScoreText->SetText(std::to_string(own));
    if (m_EnemyTeamScoreText) m_EnemyTeamScoreText->SetText(std::to_string(other));
    ShowBest(ownBest, m_PlayerNameText_Cur.Get(), m_PlayerScoreText_Cur.Get(), m_CurTeamTopIcon.Get());
    ShowBest(otherBest, m_PlayerNameText_Enemy.Get(), m_PlayerScoreText_Enemy.Get(), m_EnemyTeamTopIcon.Get());
}

void UITeamRankPanel::OnMyRankDataChange(int32_t myRank, std::shared_ptr<Pb::RankInfo> rankInfo) {
    (void)myRank;
    if (m_CurScoreText) m_CurScoreText->SetText(rankInfo ? std::to_string(rankInfo->score()) : std::string("0"));
}

}  // namespace Zestrun
