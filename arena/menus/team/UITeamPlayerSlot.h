#pragma once
// Zestrun::UITeamPlayerSlot — one member place of the waiting room: a
// member's picture and name (with the own-player frame for the own player),
// or the empty place's plus mark.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class UITeamPlayerSlot : public engine::Component {
    BD_REFLECT_OBJECT(UITeamPlayerSlot)
public:
    engine::Ref<engine::GameObject> m_CurBg;       // own-player frame
    engine::Ref<engine::GameObject> m_SearchIcon;  // matching mark (always hidden here)
    engine::Ref<engine::GameObject> m_PlusIcon;    // empty-place mark
    engine::Ref<engine::GameObject> m_NormalBg;    // a member's background
    engine::Ref<engine::Image> m_PlayerIcon;       // the member's character picture
    engine::Ref<engine::UIText> m_PlayerName;      // the member's name

    // `other` null: an empty place.
    void SetupSlot(bool isCur, const pb::OtherJoinWaitingRoom* other);
};

}  // namespace Zestrun
