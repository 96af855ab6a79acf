/*
 * Runs the clock and the team score of a team battle from two event sources. The room's state
 * change starts a once-a-second routine that reads the time left afresh on each pass, so waiting
 * errors do not add up. The ranking event only triggers a rewrite of the score, which is summed
 * from the room's own data.
 */
#include "arena/hud/hud/UITimeCountPanel.h"

#include <cmath>

#include "arena/room/LobbyManager.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "foundation/text/CompositeFormat.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(Zestrun::UITimeCountPanel)

namespace Zestrun {

void UITimeCountPanel::Reflect(engine::TypeBuilder<UITimeCountPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_TimeCountText", &UITimeCountPanel::m_TimeCountText)
        .Field("m_WinScoreText", &UITimeCountPanel::m_WinScoreText);
}

void UITimeCountPanel::OnStarted() {
    gameObject()->SetActive(false);
    LobbyManager* room = LobbyManager::I();
    if (!room || room->RoomOption->mode() != static_cast<uint32_t>(RoomMode::ROOM_MODE_TEAM_BATTLE)) return;
    room->OnRoomStateChange.Add({this, &UITimeCountPanel::SetupTime});
    NetworkManager::I()->OnRankDataChange.Add({this, &UITimeCountPanel::OnRankDataChange});
    // Records that both handlers were added, so OnDestroyed removes nothing for a panel that left
    // OnStarted early.
    m_Subscribed = true;
}

void UITimeCountPanel::OnDestroyed() {
    if (!m_Subscribed) return;
    if (!NetworkManager::IsDestroy())
        if (NetworkManager* net = NetworkManager::Live()) net->OnRankDataChange.Remove({this, &UITimeCountPanel::OnRankDataChange});
    if (!LobbyManager::IsDestroy())
        if (LobbyManager* room = LobbyManager::I()) room->OnRoomStateChange.Remove({this, &UITimeCountPanel::SetupTime});
    m_Subscribed = false;
}

void UITimeCountPanel::SetupTime(RoomState state) {
    if (state != RoomState::ROOM_STATE_PLAYING) return;
    gameObject()->SetActive(true);
    // A second PLAYING state would otherwise leave two routines writing the same label.
    if (countDownRoutine) StopRoutine(countDownRoutine);
    countDownRoutine = StartRoutine(SecondCountDown());
}

std::string UITimeCountPanel::ClockText(float timeLeft) {
    // NaN fails the comparison and infinity fails isfinite, so neither reaches the integer cast,
    // where it would be undefined. 125.9 becomes 125 and reads "02:05"; minutes do not roll over
    // into hours, so 3600 reads "60:00".
    const int64_t whole = timeLeft > 0 && std::isfinite(timeLeft) ? static_cast<int64_t>(std::floor(timeLeft)) : 0;
    return CompositeFormat::Format("{0:00}:{1:00}", whole / 60, whole % 60);
}

engine::Routine UITimeCountPanel::SecondCountDown() {
    for (;;) {
        const LobbyManager* room = LobbyManager::I();
        const float left = room ? room->TimeLeft() : 0;
        if (m_TimeCountText) m_TimeCountText->SetText(ClockText(left));
        // Tested after the text is written, so the final "00:00" is shown before the routine ends.
        if (!(left > 0)) break;
        co_yield engine::WaitForSecondsRealtime{1};
    }
    countDownRoutine = {};
}

// The message is only a signal: the rows come from the room's RankData, and without one the score
// reads 0/1000.
void UITimeCountPanel::OnRankDataChange(std::shared_ptr<Pb::TopRankInfo> info) {
    (void)info;
    LobbyManager* room = LobbyManager::I();
    if (!room || !m_WinScoreText) return;
    int64_t sum = 0;
    if (room->RankData)
        for (const Pb::RankInfo& row : room->RankData->rankinfos())
            if (room->IsSameTeam(room->PlayerIndex, row.id())) sum += row.score();
    m_WinScoreText->SetText(CompositeFormat::Format("{0}/{1}", sum, WIN_SCORE));
}

}  // namespace Zestrun
