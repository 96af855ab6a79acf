#pragma once
// Zestrun::UINoticeInvitePanel — the invitation card of the notice overlay:
// the inviter's character picture and Text 12 formatted with the inviter's
// name (the name is an argument, never read as a format); OK hands the
// invitation to the OK callback, close calls the close callback.

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class UINoticeInvitePanel : public engine::Component {
    BD_REFLECT_OBJECT(UINoticeInvitePanel)
public:
    engine::Ref<engine::Image> m_HeadIcon;
    engine::Ref<engine::UIText> m_Msg;
    engine::Delegate<void(pb::InviteJoinWaitingRoom)> m_OkCallback;
    engine::Delegate<void()> m_CloseCallback;
    pb::InviteJoinWaitingRoom m_InviteJoinWaitingRoom;  // the invitation shown

    void Setup(const pb::InviteJoinWaitingRoom& invite);
    void OnBtnOk();
    void OnBtnClose();
};

}  // namespace Zestrun
