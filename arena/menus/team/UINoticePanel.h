#pragma once
// Zestrun::UINoticePanel — the menu's invitation overlay. Shown, it puts the
// first queued invitation (RuntimeDataManager::InviteJoinRoomQueue) on its
// card, or hides itself when none is queued. OK or close takes that
// invitation off the queue and hides the overlay at once; when more are
// queued it fades in again with the next. OK then builds the confirmation
// of the invitation's room (to the LobbyRequestSink).

#include "arena/menus/team/UINoticeInvitePanel.h"
#include "arena/ui/UIFadePanel.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class UINoticePanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UINoticePanel)
public:
    engine::Ref<UINoticeInvitePanel> m_InvitePanel;  // the card

    void SetupPanel();
    void CloseImediatly();

protected:
    void OnEnabled() override;

private:
    void OnInviteOk(pb::InviteJoinWaitingRoom invite);
};

}  // namespace Zestrun
