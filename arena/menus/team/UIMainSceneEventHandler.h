#pragma once
// Zestrun::UIMainSceneEventHandler — the menu scene's listener of the lobby
// service, on the navigator. While shown it answers:
//   INVITE_JOIN_WAITIG_ROOM_ACK  queues the invitation in the run-time data
//                                (one per inviter: a repeat is dropped) and
//                                shows the "NoticePanel" overlay;
//   JOIN_WAITING_ROOM_ACK        switches to "TeamBattlePanel", then raises
//                                "OnJoinWaitingRoom" with the same result
//                                (the switch registers that key's handler;
//                                a refused switch leaves the join unseen);
//   FAIL_POPUP                   action 1 shows the arena confirm popup
//                                with text Param1 of "Popup" (centred, no
//                                handler); an index the table lacks shows
//                                its missing-text form with a warning.
// A payload that is not the result's message is logged and dropped, the
// screen unchanged.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "foundation/protocol/PbForward.h"

namespace Zestrun {

class UIMainSceneEventHandler : public engine::Component {
    BD_REFLECT_OBJECT(UIMainSceneEventHandler)
public:
    // The string key of the join event the waiting room listens to.
    static constexpr const char* kJoinWaitingRoomKey = "OnJoinWaitingRoom";

    void OnInviteJoinWaitingRoom(const Pb::RetInfo& retInfo);
    void OnJoinWaitingRoom(const Pb::RetInfo& retInfo);
    void OnFailPopup(const Pb::RetInfo& retInfo);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Zestrun
