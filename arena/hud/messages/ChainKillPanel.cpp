/*
 * Queues the own player's kills and shows them one by one as a banner. The kill event filters and
 * appends records, while a single routine takes them from the front and ends once the queue is
 * empty. The routine handle decides whether a new kill starts that routine or just waits its turn
 * in the queue.
 */
#include "arena/hud/messages/ChainKillPanel.h"

#include <cmath>

#include "arena/room/LobbyManager.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/routine/Wait.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(Zestrun::ChainKillPanel)
BD_REGISTER_TYPE(Zestrun::ChainKillPanel::Record)

namespace Zestrun {

void ChainKillPanel::Record::Reflect(engine::TypeBuilder<Record>& type) {
    type.Field("DiePlayerName", &Record::DiePlayerName)
        .Field("KillerPlayerName", &Record::KillerPlayerName)
        .Field("ChainKillCount", &Record::ChainKillCount);
}

void ChainKillPanel::Reflect(engine::TypeBuilder<ChainKillPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_DisplayRoot", &ChainKillPanel::m_DisplayRoot)
        .Field("m_KillerPlayerName", &ChainKillPanel::m_KillerPlayerName)
        .Field("m_DiePlayerName", &ChainKillPanel::m_DiePlayerName)
        .Field("m_ChainKillCount", &ChainKillPanel::m_ChainKillCount)
        .Field("m_KillCounNumSpriteList", &ChainKillPanel::m_KillCounNumSpriteList);
}

void ChainKillPanel::OnStarted() {
    if (engine::Transform* root = m_DisplayRoot.Get()) root->gameObject()->SetActive(false);
    NetworkManager::I()->OnKillEvent.Add({this, &ChainKillPanel::OnKillEvent});
    m_Listening = true;
}

void ChainKillPanel::OnDestroyed() {
    if (!m_Listening || NetworkManager::IsDestroy()) return;
    if (NetworkManager* net = NetworkManager::Live()) net->OnKillEvent.Remove({this, &ChainKillPanel::OnKillEvent});
    m_Listening = false;
}

void ChainKillPanel::OnKillEvent(uint32_t victim, uint32_t killer, uint32_t gunType) {
    (void)gunType;
    LobbyManager* room = LobbyManager::I();
    if (!room || killer != room->PlayerIndex) return;
    const LobbyManager::LobbyPlayer* dead = room->GetLobbyPlayer(victim);
    const LobbyManager::LobbyPlayer* by = room->GetLobbyPlayer(killer);
    if (!dead || !by) return;
    // The record holds its own copies of the names and the streak, so the banner shows the values
    // from the moment of the kill, whatever happens to the members while it waits.
    m_Records.push_back(Record{dead->m_NickName, by->m_NickName, by->m_ChainKillCount});
    if (m_OnRecordQueued) m_OnRecordQueued(m_Records.back());
    // A running routine picks up the new record in its own loop; a second one would draw over the
    // banner being shown.
    if (!m_ShowPanelRoutine.IsRunning()) m_ShowPanelRoutine = StartRoutine(showPanel());
}

// Dividing by a power of ten moves the wanted digit to the units: for 347, index 1 gives
// floor(34.7) = 34, then 34 % 10 = 4, and index 2 gives 3.
int32_t ChainKillPanel::GetNumSpriteIndex(int32_t num, int32_t numIndex) {
    if (numIndex == 0) return num % 10;
    return static_cast<int32_t>(std::floor(num / std::pow(10.0, numIndex))) % 10;
}

void ChainKillPanel::DrawStreak(int32_t streak) {
    const int32_t n = static_cast<int32_t>(std::to_string(streak).size());
    for (size_t i = 0; i < m_ChainKillCount.size(); ++i) {
        engine::Image* place = m_ChainKillCount[i].Get();
        if (!place) continue;
        const int32_t at = static_cast<int32_t>(i);
        // Places count from the left and decimal positions from the right, hence n - 1 - at.
        // Streak 12 in three places draws 1 and 2, and the third place gets -1, which hides it.
        const int32_t digit = at < n ? GetNumSpriteIndex(streak, n - 1 - at) : -1;
        const bool drawn = digit >= 0 && static_cast<size_t>(digit) < m_KillCounNumSpriteList.size();
        place->gameObject()->SetActive(drawn);
        if (drawn) place->SetSprite(m_KillCounNumSpriteList[static_cast<size_t>(digit)].Get());
    }
}

engine::Routine ChainKillPanel::showPanel() {
    while (!m_Records.empty()) {
        // Copied before the pop, which destroys the list's element, because the values are used
        // after the next yield.
        const Record record = m_Records.front();
        m_Records.pop_front();
        // The banner is hidden at this point, so this frame separates two records that follow each
        // other.
        co_yield nullptr;
        engine::Transform* root = m_DisplayRoot.Get();
        if (root) root->gameObject()->SetActive(true);
        if (m_KillerPlayerName) m_KillerPlayerName->SetText(record.KillerPlayerName);
        if (m_DiePlayerName) m_DiePlayerName->SetText(record.DiePlayerName);
        DrawStreak(record.ChainKillCount);
        co_yield engine::WaitForSeconds{kShowSeconds};
        // The root is fetched again because it may have gone away during the wait.
        if ((root = m_DisplayRoot.Get())) root->gameObject()->SetActive(false);
    }
    // Clears the handle of the routine that is ending.
    m_ShowPanelRoutine = {};
}

}  // namespace Zestrun
