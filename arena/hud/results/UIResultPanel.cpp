/*
 * Drives the free-for-all result from the room's ranking data. ShowPanel opens the view, and both
 * it and the tab callbacks end in SetupPanel, which works out the own place afresh and refills the
 * list. m_PanelType and m_IsDouble carry the tab and the doubling from one call to the next, so a
 * tab change or a quit uses the flag given to the last ShowPanel that passed the mode check.
 */
#include "arena/hud/results/UIResultPanel.h"

#include <string>

#include "arena/hud/results/ResultReward.h"
#include "arena/room/LobbyManager.h"
#include "arena/runtime/InventoryNet.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(Zestrun::UIResultPanel)

namespace Zestrun {

void UIResultPanel::Reflect(engine::TypeBuilder<UIResultPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CurScoreText", &UIResultPanel::m_CurScoreText)
        .Field("m_DeadCountText", &UIResultPanel::m_DeadCountText)
        .Field("m_KillCountText", &UIResultPanel::m_KillCountText)
        .Field("m_RewardCountText", &UIResultPanel::m_RewardCountText)
        .Field("m_Rank1_Obj", &UIResultPanel::m_Rank1_Obj)
        .Field("m_Rank2_Obj", &UIResultPanel::m_Rank2_Obj)
        .Field("m_Rank3_Obj", &UIResultPanel::m_Rank3_Obj)
        .Field("m_OtherRankObj", &UIResultPanel::m_OtherRankObj)
        .Field("m_OtherRankText", &UIResultPanel::m_OtherRankText)
        .Field("m_ScrollRect", &UIResultPanel::m_ScrollRect)
        .Field("m_PanelToggle", &UIResultPanel::m_PanelToggle)
        .Field("m_PanelObj", &UIResultPanel::m_PanelObj)
        .Method("ShowPanel", &UIResultPanel::ShowPanel)
        .Method("OnCurRankingToggle", &UIResultPanel::OnCurRankingToggle)
        .Method("OnHistoryToggle", &UIResultPanel::OnHistoryToggle)
        .Method("OnWeekendToggle", &UIResultPanel::OnWeekendToggle)
        .Method("OnQuitBtnPress", &UIResultPanel::OnQuitBtnPress)
        .Method("OnRejoinBtnPress", &UIResultPanel::OnRejoinBtnPress);
}

void UIResultPanel::OnStarted() {
    if (m_PanelObj) m_PanelObj->SetActive(false);
}

void UIResultPanel::ShowPanel(bool isDouble) {
    const LobbyManager* room = LobbyManager::I();
    // Without a room the mode check is skipped, so the panel still opens, with an empty list.
    if (room && room->RoomOption->mode() != static_cast<uint32_t>(RoomMode::ROOM_MODE_FREE_FOR_ALL)) return;
    if (m_PanelObj) m_PanelObj->SetActive(true);
    // Set before the toggle is touched, because a toggle callback may run SetupPanel, which reads
    // this flag.
    m_IsDouble = isDouble;
    CheckToggle();
    // Called directly as well, so the fill does not depend on the toggle reporting a change.
    SetupPanel(m_PanelType);
}

void UIResultPanel::CheckToggle() {
    // As size_t a negative value becomes huge, so the one comparison below rejects both ends.
    const auto index = static_cast<size_t>(m_PanelType);
    if (index < m_PanelToggle.size())
        if (engine::Toggle* toggle = m_PanelToggle[index].Get()) toggle->SetIsOn(true);
}

void UIResultPanel::OnCurRankingToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::CurRanking);
}
void UIResultPanel::OnHistoryToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::History);
}
void UIResultPanel::OnWeekendToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Weekend);
}

void UIResultPanel::SetupPanel(PanelType type) {
    m_PanelType = type;
    const LobbyManager* room = LobbyManager::I();
    std::vector<Pb::RankInfo> entries;
    if (room && room->RankData) entries.assign(room->RankData->rankinfos().begin(), room->RankData->rankinfos().end());
    // Starting past the end marks "not found": with five entries and no own one, place stays 5 and
    // the number reads "6".
    size_t place = entries.size();
    // The body may use room unchecked, since entries is only filled when room is set.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].id() == room->PlayerIndex) {
            place = i;
            break;
        }
    if (m_Rank1_Obj) m_Rank1_Obj->SetActive(place == 0);
    if (m_Rank2_Obj) m_Rank2_Obj->SetActive(place == 1);
    if (m_Rank3_Obj) m_Rank3_Obj->SetActive(place == 2);
    if (m_OtherRankObj) m_OtherRankObj->SetActive(place > 2);
    if (m_OtherRankText) m_OtherRankText->SetText(std::to_string(place + 1));
    // The pointer leads into entries, so this call has to come before the clear below.
    ShowOwnResult(place < entries.size() ? &entries[place] : nullptr, InventoryNet::kFreeForAllTopScoreKey, m_IsDouble,
                  m_RewardCountText.Get(), m_CurScoreText.Get());
    if (type != PanelType::CurRanking) entries.clear();
    if (m_ScrollRect) m_ScrollRect->SetupScrollRect(entries, {}, false, true);
}

void UIResultPanel::OnQuitBtnPress() {
    CreditOwnReward(m_IsDouble);
    if (m_PanelObj) m_PanelObj->SetActive(false);
}

void UIResultPanel::OnRejoinBtnPress() { OnQuitBtnPress(); }

}  // namespace Zestrun
