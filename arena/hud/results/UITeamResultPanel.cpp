/*
 * Builds both team lists once per opening and afterwards only switches between them. ShowPanel
 * joins the room's member map with its ranking, sums and sorts the teams, decides the winner and
 * picks the first tab. The toggle callbacks then go through SetupPanel, which draws from the
 * stored lists, so scores that change in the room later do not appear until ShowPanel runs again.
 */
#include "arena/hud/results/UITeamResultPanel.h"

#include <algorithm>
#include <string>

#include "arena/hud/results/ResultReward.h"
#include "arena/hud/results/UITeamResultSlot.h"
#include "arena/room/LobbyManager.h"
#include "arena/runtime/InventoryNet.h"

BD_REGISTER_TYPE(Zestrun::UITeamResultPanel)

namespace Zestrun {

void UITeamResultPanel::Reflect(engine::TypeBuilder<UITeamResultPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CurScoreText", &UITeamResultPanel::m_CurScoreText)
        .Field("m_DeadCountText", &UITeamResultPanel::m_DeadCountText)
        .Field("m_KillCountText", &UITeamResultPanel::m_KillCountText)
        .Field("m_RewardCountText", &UITeamResultPanel::m_RewardCountText)
        .Field("m_TeamScoreText", &UITeamResultPanel::m_TeamScoreText)
        .Field("m_ScrollRect", &UITeamResultPanel::m_ScrollRect)
        .Field("m_LoseTitle", &UITeamResultPanel::m_LoseTitle)
        .Field("m_WinTitle", &UITeamResultPanel::m_WinTitle)
        .Field("m_LoseBg", &UITeamResultPanel::m_LoseBg)
        .Field("m_WinBg", &UITeamResultPanel::m_WinBg)
        .Field("m_PanelToggle", &UITeamResultPanel::m_PanelToggle)
        .Field("m_PanelObj", &UITeamResultPanel::m_PanelObj)
        .Method("ShowPanel", &UITeamResultPanel::ShowPanel)
        .Method("OnWinToggle", &UITeamResultPanel::OnWinToggle)
        .Method("OnLoseToggle", &UITeamResultPanel::OnLoseToggle)
        .Method("OnQuitBtnPress", &UITeamResultPanel::OnQuitBtnPress)
        .Method("OnRejoinBtnPress", &UITeamResultPanel::OnRejoinBtnPress);
}

void UITeamResultPanel::OnStarted() {
    if (m_PanelObj) m_PanelObj->SetActive(false);
}

void UITeamResultPanel::ShowPanel(bool isDouble) {
    m_IsDouble = isDouble;
    if (m_PanelObj) m_PanelObj->SetActive(true);
    // Everything kept from an earlier opening is reset, since the loop below appends to the lists
    // and adds to the totals.
    m_TeamARankList.clear();
    m_TeamBRankList.clear();
    m_TeamAScore = m_TeamBScore = 0;
    m_CurRank.reset();
    LobbyManager* room = LobbyManager::I();
    if (room) {
        std::vector<Pb::RankInfo> left;
        // A working copy: matched entries are erased from it so none is used twice, while the
        // room's ranking stays untouched.
        if (room->RankData) left.assign(room->RankData->rankinfos().begin(), room->RankData->rankinfos().end());
        for (const auto& [index, member] : room->m_LobbyPlayerMap) {
            Pb::RankInfo entry;
            const auto found = std::find_if(left.begin(), left.end(), [&](const Pb::RankInfo& e) { return e.id() == index; });
            if (found != left.end()) {
                // Copied before the erase, which invalidates found.
                entry = *found;
                left.erase(found);
            } else {
                entry.set_id(index);
                entry.set_name(member ? member->m_NickName : std::string());
                entry.set_score(0);
            }
            // The own entry is copied here, before the branches below move it into a list.
            if (index == room->PlayerIndex) m_CurRank = entry;
            // Scores are clamped to 32 bits, so the totals cannot overflow.
            const int64_t score = ClampTo32(entry.score());
            // Teams are relative to the own player: with PlayerIndex 2, member 5 joins team A only
            // if IsSameTeam(2, 5) holds.
            if (room->IsSameTeam(room->PlayerIndex, index)) {
                m_TeamAScore += score;
                m_TeamARankList.push_back(std::move(entry));
            } else {
                m_TeamBScore += score;
                m_TeamBRankList.push_back(std::move(entry));
            }
        }
    }
    // A 300 to 300 result counts as a win; without a room both totals are 0, so the Win tab opens
    // with empty lists.
    m_IsTeamAWin = m_TeamAScore >= m_TeamBScore;
    // The comparison must stay strict, as std::sort requires; the order among equal scores is not
    // fixed.
    const auto byScore = [](const Pb::RankInfo& a, const Pb::RankInfo& b) { return a.score() > b.score(); };
    std::sort(m_TeamARankList.begin(), m_TeamARankList.end(), byScore);
    std::sort(m_TeamBRankList.begin(), m_TeamBRankList.end(), byScore);
    if (m_WinTitle) m_WinTitle->SetActive(m_IsTeamAWin);
    if (m_LoseTitle) m_LoseTitle->SetActive(!m_IsTeamAWin);
    m_PanelType = m_IsTeamAWin ? PanelType::Win : PanelType::Lose;
    // Comes after the lists, totals and winner are ready, because the toggle may call SetupPanel
    // at once.
    CheckToggle();
    SetupPanel(m_PanelType);
}

void UITeamResultPanel::CheckToggle() {
    const auto index = static_cast<size_t>(m_PanelType);
    if (index < m_PanelToggle.size())
        if (engine::Toggle* toggle = m_PanelToggle[index].Get()) toggle->SetIsOn(true);
}

void UITeamResultPanel::OnWinToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Win);
}
void UITeamResultPanel::OnLoseToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Lose);
}

void UITeamResultPanel::SetupPanel(PanelType type) {
    m_PanelType = type;
    const bool win = type == PanelType::Win;
    if (m_WinBg) m_WinBg->SetActive(win);
    if (m_LoseBg) m_LoseBg->SetActive(!win);
    if (m_TeamScoreText) m_TeamScoreText->SetText(std::to_string(m_TeamAScore));
    ShowOwnResult(m_CurRank ? &*m_CurRank : nullptr, InventoryNet::kTeamBattleTopScoreKey, m_IsDouble,
                  m_RewardCountText.Get(), m_CurScoreText.Get());
    if (!m_ScrollRect) return;
    // The scroll view keeps the callback, so it holds a Ref and checks it on each call instead of
    // relying on a raw this.
    engine::Ref<UITeamResultPanel> self(this);
    // Set before SetupScrollRect so rows built by that call are covered. The tab is read when the
    // callback runs, so later rows follow the tab open at that time.
    m_ScrollRect->OnSetupItemFinish = [self](UIScrollItemSlotBase* row) {
        auto* slot = dynamic_cast<UITeamResultSlot*>(row);
        if (UITeamResultPanel* panel = self.Get(); panel && slot) slot->SetWinBg(panel->m_PanelType == PanelType::Win);
    };
    // If team A lost, the Win tab compares false with true and shows team B, while the Lose tab
    // compares false with false and shows team A.
    const bool showsTeamA = m_IsTeamAWin == win;
    m_ScrollRect->SetupScrollRect(showsTeamA ? m_TeamARankList : m_TeamBRankList, {}, false, true);
}

void UITeamResultPanel::OnQuitBtnPress() {
    CreditOwnReward(m_IsDouble);
    if (m_PanelObj) m_PanelObj->SetActive(false);
}

void UITeamResultPanel::OnRejoinBtnPress() { OnQuitBtnPress(); }

}  // namespace Zestrun
