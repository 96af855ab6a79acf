/*
 * Runs the waiting room as a set of event handlers over cached state. Enabling resets that state
 * and registers the handlers; disabling removes them again. Friend results change a map and rebind
 * the scroll list, while membership results change a vector and redraw the member places, from
 * which leadership is derived. Matching results drive the realtime connection, whose end report
 * consults the matching flag. Handlers decode their payload before touching any state.
 */
#include "arena/menus/team/UITeamBattlePanel.h"

#include <algorithm>
#include <any>
#include <ranges>

#include "arena/menus/team/LobbyRequestSink.h"
#include "arena/menus/team/UIMainSceneEventHandler.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/ui/UIMainScene.h"
#include "engine/core/app/Log.h"
#include "engine/render/Screen.h"
#include "foundation/events/EventManager.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/PbMessages.h"

BD_REGISTER_TYPE(Zestrun::UITeamBattlePanel)

namespace Zestrun {

// Static because the friend rows read and write it without a pointer to the panel.
engine::Static<uint32_t> UITeamBattlePanel::m_TempSelectedFriendId(0);

namespace {
constexpr uint32_t kListenFriends = 1;     // CmdListenFriendOnlineStatus.Action: follow
constexpr int32_t kTitleText = 2;          // PanelTitle of the waiting room

// The result codes whose handlers the panel registers while shown.
using Handler = void (UITeamBattlePanel::*)(const Pb::RetInfo&);
struct Registration {
    RetCode code;
    Handler handler;
};
// OnEnabled and OnDisabled both walk this table, so an entry added here is registered and removed
// alike. Three codes share one handler, which tells them apart by the result's own code.
constexpr Registration kHandlers[] = {
    {RetCode::FRIEND_ONLINE_LIST, &UITeamBattlePanel::OnFriendStatusUpdate},
    {RetCode::FRIEND_ONLINE, &UITeamBattlePanel::OnFriendStatusUpdate},
    {RetCode::FRIEND_OFFLINE, &UITeamBattlePanel::OnFriendStatusUpdate},
    {RetCode::OTHER_JOIN_WAITING_ROOM_ACK, &UITeamBattlePanel::OnOtherJoinWaitingRoom},
    {RetCode::LEAVE_WAITING_ROOM_ACK, &UITeamBattlePanel::OnLeaveWaitingRoom},
    {RetCode::WAITING_ROOM_START_MATCHING_ACK, &UITeamBattlePanel::OnWaitingRoomStartMatching},
    {RetCode::WAITING_ROOM_STOP_MATCHING_ACK, &UITeamBattlePanel::OnWaitingRoomStopMatching},
};

// References may be unset; such objects are skipped.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The own player as a member: the player record's Id, name and character.
pb::OtherJoinWaitingRoom OwnMember() {
    pb::OtherJoinWaitingRoom own;
    // Without a player record the member is left unfilled, and OwnId gives 0 in the same case.
    if (InventoryNet* inventory = InventoryNet::I(); inventory && inventory->playerInfo) {
        own.set_id(static_cast<uint32_t>(inventory->playerInfo->Id));
        own.set_nickname(inventory->playerInfo->Nickname);
        own.set_charinfoid(static_cast<uint32_t>(inventory->playerInfo->CharInfoId));
    }
    return own;
}

// Uses the same narrowing cast as OwnMember, so the own entry in the member list compares equal to
// this value.
uint32_t OwnId() {
    InventoryNet* inventory = InventoryNet::I();
    return inventory && inventory->playerInfo ? static_cast<uint32_t>(inventory->playerInfo->Id) : 0;
}

std::string OwnName() {
    InventoryNet* inventory = InventoryNet::I();
    return inventory && inventory->playerInfo ? inventory->playerInfo->Nickname : std::string();
}
}  // namespace

void UITeamBattlePanel::Reflect(engine::TypeBuilder<UITeamBattlePanel>& type) {
    type.Base<UIFadePanel>()
        .Field("m_FriendPanel", &UITeamBattlePanel::m_FriendPanel)
        .Field("m_WinInfoPanel", &UITeamBattlePanel::m_WinInfoPanel)
        .Field("m_FriendCount", &UITeamBattlePanel::m_FriendCount)
        .Field("m_SearchObj", &UITeamBattlePanel::m_SearchObj)
        .Field("m_SearchBtn", &UITeamBattlePanel::m_SearchBtn)
        .Field("m_BtnStart", &UITeamBattlePanel::m_BtnStart)
        .Field("m_FriendScrollRect", &UITeamBattlePanel::m_FriendScrollRect)
        .Field("m_WinDescScrollRect", &UITeamBattlePanel::m_WinDescScrollRect)
        .Field("m_PlayerBoxList", &UITeamBattlePanel::m_PlayerBoxList)
        .Method("OnStartGameBtn", &UITeamBattlePanel::OnStartGameBtn)
        .Method("OnInviteBtn", &UITeamBattlePanel::OnInviteBtn)
        .Method("OnCancelBtn", &UITeamBattlePanel::OnCancelBtn);
}

void UITeamBattlePanel::OnEnabled() {
    // Read before the next line overwrites it; OnDisabled puts this value back.
    m_CachedSetting = engine::Screen::sleepTimeout();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);

    if (LoopVerticalScrollRect* wins = m_WinDescScrollRect.Get())
        wins->SetupScrollRect(std::vector<std::string>{}, {}, false, false);
    Show(m_FriendPanel, true);
    Show(m_WinInfoPanel, false);
    ShowSearch(false);

    // State left from an earlier showing is cleared before any handler is registered, so the first
    // result meets an empty room.
    m_CachedRoommates.clear();
    m_WaitingRoomId = 0;
    m_IsLeader = false;
    m_IsMatching = false;
    m_StartMatchingId = 0;
    *m_TempSelectedFriendId = 0;
    m_CachedOnlineInfos.clear();
    // Runs after the selection and the cache are cleared, so the list and the count start out
    // empty too.
    RebindFriends();

    NetworkManager::I()->OnDisconnectd.Add(engine::Delegate<void()>(this, &UITeamBattlePanel::OnKcpDisconnected));

    EventManager* hub = EventManager::I();
    // The handlers are in place before the follow request is built below, so they precede any
    // answer to it.
    for (const Registration& r : kHandlers) hub->AddHandler(r.code, EventManager::RetInfoCallback(this, r.handler));
    hub->AddHandler(UIMainSceneEventHandler::kJoinWaitingRoomKey,
                    EventManager::ObjectCallback(this, &UITeamBattlePanel::OnJoinWaitingRoom));

    pb::CmdListenFriendOnlineStatus listen;
    listen.set_action(kListenFriends);
    LobbyRequestSink::Drop(listen);
}

// Undoes OnEnabled. Each removal builds a callback from the same object and method as the
// registration, so the two must be kept identical.
void UITeamBattlePanel::OnDisabled() {
    engine::Screen::SetSleepTimeout(m_CachedSetting);
    // The panel can be disabled during shutdown, when the singletons may already be gone; they are
    // checked before being used.
    if (!EventManager::IsDestroy()) {
        EventManager* hub = EventManager::I();
        for (const Registration& r : kHandlers)
            hub->RemoveHandler(r.code, EventManager::RetInfoCallback(this, r.handler));
        hub->RemoveHandler(UIMainSceneEventHandler::kJoinWaitingRoomKey,
                           EventManager::ObjectCallback(this, &UITeamBattlePanel::OnJoinWaitingRoom));
    }
    if (!NetworkManager::IsDestroy())
        if (NetworkManager* network = NetworkManager::Live())
            network->OnDisconnectd.Remove(engine::Delegate<void()>(this, &UITeamBattlePanel::OnKcpDisconnected));
}

void UITeamBattlePanel::FadeInFinish() {
    if (UIMainScene* scene = UIMainScene::Instance())
        if (UITopBarObj* bar = scene->m_TopBarObj.Get())
            bar->SetupTopBar(true, TextResLang::get(TextResGroupEnum::PanelTitle, kTitleText).value_or(""), false);
}

void UITeamBattlePanel::FadeOutStart() {
    // A visible matching indicator is what marks a search to be cancelled here. OnCancelWait is
    // called directly, without OnCancelBtn's leader check, because a member who leaves must stop
    // as well.
    if (m_SearchObj && m_SearchObj->activeSelf()) OnCancelWait();
}

void UITeamBattlePanel::OnFriendStatusUpdate(const Pb::RetInfo& retInfo) {
    const auto code = static_cast<RetCode>(retInfo.retcode());
    switch (code) {
        case RetCode::FRIEND_ONLINE_LIST: {
            pb::OnlineInfoList list;
            // Decoding comes before the clear, so a bad payload keeps the old list.
            if (!LobbyResult(code, retInfo, list)) return;
            engine::Log::Info(LobbyResultName(code) + ": " + PbMessages::ToJson(list));
            m_CachedOnlineInfos.clear();
            for (pb::OnlineInfo& info : *list.mutable_onlineinfos()) {
                // The Id is read before the record is moved, and the lookup comes before the move,
                // so a duplicate is never moved from. With Ids 7, 8, 7 the third entry is skipped
                // and the first 7 stays.
                const uint32_t id = info.id();
                if (!m_CachedOnlineInfos.contains(id)) m_CachedOnlineInfos.emplace(id, FriendRecord(std::move(info)));
            }
            break;
        }
        case RetCode::FRIEND_ONLINE: {
            pb::OnlineInfo info;
            if (!LobbyResult(code, retInfo, info)) return;
            engine::Log::Info(LobbyResultName(code) + ": " + PbMessages::ToJson(info));
            // Copied out first: in the call below, the key would otherwise be read from a record
            // that may already have been moved.
            const uint32_t id = info.id();
            // This puts a new handle in the map and leaves the old block untouched, so a row still
            // holding the old handle shows the old data until the rebind.
            m_CachedOnlineInfos.insert_or_assign(id, FriendRecord(std::move(info)));
            break;
        }
        case RetCode::FRIEND_OFFLINE: {
            pb::OfflineInfo info;
            if (!LobbyResult(code, retInfo, info)) return;
            engine::Log::Info(LobbyResultName(code) + ": " + PbMessages::ToJson(info));
            // Dropping the selection keeps OnInviteBtn from building an invitation for a friend
            // who has gone offline. It must happen before the rebind, which redraws rows by the
            // selected Id.
            if (info.id() == *m_TempSelectedFriendId) *m_TempSelectedFriendId = 0;
            m_CachedOnlineInfos.erase(info.id());
            break;
        }
        default: return;  // registered for 5, 6 and 7 only
    }
    // Reached only after a successful decode, since the failing paths return above.
    RebindFriends();
}

// The count is updated even when no scroll list is set.
void UITeamBattlePanel::RebindFriends() {
    if (m_FriendCount) m_FriendCount->SetText(std::to_string(m_CachedOnlineInfos.size()));
    LoopVerticalScrollRect* list = m_FriendScrollRect.Get();
    if (!list) return;
    // Set before the list is bound, so that rows set up during the binding already get their
    // refresh callback.
    list->OnSetupItemStart = LoopScrollRect::SlotAction(this, &UITeamBattlePanel::OnSetupFriendCell);
    // The rows get handles of the cached records: a replaced or removed
    // record lives on in a row that still shows it.
    const auto records = std::views::values(m_CachedOnlineInfos);
    list->SetupScrollRect(&records, {}, false, true);
}

// Closes the loop for a press: the row changes the shared selection, calls this delegate, and
// RefreshFriendList redraws the rows.
void UITeamBattlePanel::OnSetupFriendCell(UIScrollItemSlotBase* cell) {
    if (cell) cell->OnRefreshScrollList = engine::Delegate<void()>(this, &UITeamBattlePanel::RefreshFriendList);
}

// Only the selection has changed here, so the rows are redrawn without binding the records or
// updating the count again.
void UITeamBattlePanel::RefreshFriendList() {
    if (LoopVerticalScrollRect* list = m_FriendScrollRect.Get()) list->RefreshCells();
}

void UITeamBattlePanel::OnInviteBtn() {
    // 0 means that no friend is selected, so there is no one to invite.
    if (*m_TempSelectedFriendId == 0) return;
    pb::CmdInviteJoinWaitingRoom invite;
    invite.set_targetid(*m_TempSelectedFriendId);
    LobbyRequestSink::Drop(invite);
}

void UITeamBattlePanel::OnJoinWaitingRoom(const std::any& value) {
    // The event value is type-erased, and the cast succeeds only for exactly this type.
    const auto* retInfo = std::any_cast<pb::RetInfo>(&value);
    if (!retInfo) {
        engine::Log::Warning("OnJoinWaitingRoom: the event carries no lobby result; ignored");
        return;
    }
    pb::JoinWaitingRoom join;
    if (!LobbyResult(RetCode::JOIN_WAITING_ROOM_ACK, *retInfo, join)) return;
    m_WaitingRoomId = join.waitingroomid();
    // Order matters, because the first member counts as leader. With others 3 and 9 and own Id 5
    // the list becomes 3, 9, 5 and 3 leads; with no others the own player is first and leads.
    m_CachedRoommates.assign(join.others().begin(), join.others().end());
    m_CachedRoommates.push_back(OwnMember());
    SetupTeamPlayerSlot();
}

void UITeamBattlePanel::OnOtherJoinWaitingRoom(const Pb::RetInfo& retInfo) {
    pb::OtherJoinWaitingRoom other;
    if (!LobbyResult(RetCode::OTHER_JOIN_WAITING_ROOM_ACK, retInfo, other)) return;
    // A newcomer goes to the end, so the leader of a room that has members stays the same.
    m_CachedRoommates.push_back(std::move(other));
    SetupTeamPlayerSlot();
}

void UITeamBattlePanel::OnLeaveWaitingRoom(const Pb::RetInfo& retInfo) {
    pb::LeaveWaitingRoom leave;
    if (!LobbyResult(RetCode::LEAVE_WAITING_ROOM_ACK, retInfo, leave)) return;
    if (leave.isleader()) {
        m_CachedRoommates.clear();
        if (UIMainScene* scene = UIMainScene::Instance()) scene->BackToLastPanel();
        // The room is over and the panel is being left, so the member places are not redrawn.
        return;
    }
    // An Id that is not in the list removes nothing. From 3, 5, 9 a leave of 5 gives 3, 9, and the
    // redraw moves 9 up one place.
    std::erase_if(m_CachedRoommates,
                  [&](const pb::OtherJoinWaitingRoom& member) { return member.id() == leave.targetid(); });
    SetupTeamPlayerSlot();
}

// Call this after every change to m_CachedRoommates: it derives m_IsLeader again as well as
// drawing the places, and the start, cancel and search buttons depend on that flag.
void UITeamBattlePanel::SetupTeamPlayerSlot() {
    const uint32_t own = OwnId();
    m_IsLeader = !m_CachedRoommates.empty() && m_CachedRoommates.front().id() == own;
    ShowStartButton(m_IsLeader);
    for (size_t i = 0; i < m_PlayerBoxList.size(); ++i) {
        UITeamPlayerSlot* slot = m_PlayerBoxList[i].Get();
        if (!slot) continue;
        // Places beyond the member count get null and are drawn empty; members beyond the last
        // place are not drawn. With four places and three members, the last place is empty.
        const pb::OtherJoinWaitingRoom* member = i < m_CachedRoommates.size() ? &m_CachedRoommates[i] : nullptr;
        slot->SetupSlot(member && member->id() == own, member);
    }
}

void UITeamBattlePanel::OnWaitingRoomStartMatching(const Pb::RetInfo& retInfo) {
    pb::WaitingRoomStartMatchingResult result;
    if (!LobbyResult(RetCode::WAITING_ROOM_START_MATCHING_ACK, retInfo, result)) return;
    // Set before connecting, so that an end reported during the attempt already counts as matching
    // and connects again.
    m_IsMatching = true;
    *RuntimeDataManager::WaitingRoomStartMatchingResult = result;
    // Kept so that OnWaitingRoomStopMatching can recognise the stop that belongs to this run.
    m_StartMatchingId = result.startmatchingid();
    ShowStartButton(false);
    ShowSearch(true);
    ConnectTeamMatch();
}

void UITeamBattlePanel::OnWaitingRoomStopMatching(const Pb::RetInfo& retInfo) {
    pb::WaitingRoomStopMatchingResult result;
    if (!LobbyResult(RetCode::WAITING_ROOM_STOP_MATCHING_ACK, retInfo, result)) return;
    // A late stop for an earlier run must not end the current one: with 8 running, a stop for 7 is
    // ignored.
    if (result.startmatchingid() != m_StartMatchingId) return;
    ShowStartButton(m_IsLeader);
    m_IsMatching = false;
    ShowSearch(false);
    NetworkManager::I()->Disconnect();
}

// Ends the search locally. m_StartMatchingId is kept and the start button stays as it is, so a
// later stop result for the same run still passes the Id check and shows the button to the leader.
void UITeamBattlePanel::OnCancelWait() {
    m_IsMatching = false;
    NetworkManager::I()->Disconnect();
    ShowSearch(false);
}

void UITeamBattlePanel::OnCancelBtn() {
    if (m_IsLeader) OnCancelWait();
}

void UITeamBattlePanel::OnStartGameBtn() {}

void UITeamBattlePanel::OnKcpDisconnected() {
    // Without this check, a deliberate disconnect would start the connection again.
    if (m_IsMatching) ConnectTeamMatch();
}

// The first connection and each reconnection go through here, so they use the same name and mode;
// the name is empty without a player record.
void UITeamBattlePanel::ConnectTeamMatch() { NetworkManager::I()->Connect(OwnName(), RoomMode::ROOM_MODE_TEAM_BATTLE); }

void UITeamBattlePanel::ShowStartButton(bool on) {
    // Hides the button's whole object instead of only disabling it.
    if (m_BtnStart) m_BtnStart->gameObject()->SetActive(on);
}

void UITeamBattlePanel::ShowSearch(bool on) {
    Show(m_SearchObj, on);
    // Leadership is sampled only when the indicator is shown, so m_IsLeader must be up to date by
    // then.
    if (on && m_SearchBtn) m_SearchBtn->SetInteractable(m_IsLeader);
}

}  // namespace Zestrun
