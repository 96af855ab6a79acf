#pragma once
// Zestrun::UITeamBattlePanel — the team waiting room: its members (the
// first is the leader), the online friends to invite, and the matching the
// leader's room runs, all fed by lobby-service results on the event hub.
//
// Each showing starts empty: no members, no friends, no selection; the
// screen's sleep time-out is kept and set to never sleep until the panel
// hides; the request to follow the friends' online state is built. While
// shown it answers results 5, 6, 7 (online friends: the list replaced
// keeping the first entry of each Id, one added or replaced, one removed
// with the selection it held), 11 (a member joins), 12 (a member leaves; a
// leave with IsLeader ends the room and goes back), 13 (matching starts:
// the realtime connection in team mode), 14 (matching stops, only the
// running one), and the "OnJoinWaitingRoom" key (the room's members, then
// the own player). A payload that is not the result's message is logged
// and dropped, the panel unchanged.
//
// Matching: an end of the realtime connection while matching connects
// again in team mode (without limit, once per end report); every path that
// ends matching clears it before disconnecting, so no end report
// reconnects it. Leaving the panel while matching stops it.
// Requests (the friends' state, an invitation) go to the LobbyRequestSink.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "arena/ui/UIFadePanel.h"
#include "arena/menus/team/UITeamBattleFriendSlot.h"
#include "arena/menus/team/UITeamPlayerSlot.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace Zestrun {

class UITeamBattlePanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UITeamBattlePanel)
public:
    engine::Ref<engine::GameObject> m_FriendPanel;                 // online-friends area
    engine::Ref<engine::GameObject> m_WinInfoPanel;                // win information area
    engine::Ref<engine::UIText> m_FriendCount;                     // number of online friends
    engine::Ref<engine::GameObject> m_SearchObj;                   // matching indicator
    engine::Ref<engine::Button> m_SearchBtn;                       // the indicator's button (leader only)
    engine::Ref<engine::Button> m_BtnStart;                        // start button (leader only)
    engine::Ref<LoopVerticalScrollRect> m_FriendScrollRect;        // online friends
    engine::Ref<LoopVerticalScrollRect> m_WinDescScrollRect;       // win descriptions (bound empty)
    std::vector<engine::Ref<UITeamPlayerSlot>> m_PlayerBoxList;    // member places

    static engine::Static<uint32_t> m_TempSelectedFriendId;        // selected friend; 0 for none

    std::map<uint32_t, FriendRecord> m_CachedOnlineInfos;          // online friends by Id (never null)
    std::vector<pb::OtherJoinWaitingRoom> m_CachedRoommates;       // members in room order
    uint32_t m_WaitingRoomId = 0;
    bool m_IsLeader = false;                                       // the own player is the first member
    bool m_IsMatching = false;
    uint32_t m_StartMatchingId = 0;                                // the running matching
    int32_t m_CachedSetting = 0;                                   // sleep time-out to restore

    // --- lobby results ----------------------------------------------------
    void OnFriendStatusUpdate(const Pb::RetInfo& retInfo);
    void OnOtherJoinWaitingRoom(const Pb::RetInfo& retInfo);
    void OnLeaveWaitingRoom(const Pb::RetInfo& retInfo);
    void OnWaitingRoomStartMatching(const Pb::RetInfo& retInfo);
    void OnWaitingRoomStopMatching(const Pb::RetInfo& retInfo);
    // The "OnJoinWaitingRoom" key: a pb::RetInfo of JOIN_WAITING_ROOM_ACK.
    void OnJoinWaitingRoom(const std::any& value);
    // The realtime client's OnDisconnectd.
    void OnKcpDisconnected();

    // --- buttons ------------------------------------------------------------
    void OnStartGameBtn();  // does nothing: how a leader starts matching is not given
    void OnInviteBtn();
    void OnCancelBtn();

    void OnCancelWait();
    void SetupTeamPlayerSlot();

    void FadeOutStart() override;
    void FadeInFinish() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void RebindFriends();
    void RefreshFriendList();
    void OnSetupFriendCell(UIScrollItemSlotBase* cell);
    void ShowStartButton(bool on);
    void ShowSearch(bool on);
    void ConnectTeamMatch();
};

}  // namespace Zestrun
