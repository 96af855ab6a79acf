#pragma once
// UIFriendDetailPanel — the detail window of one friend: name (shown as it
// is, without the ban-word test), friend code, the three party slots, the
// helper, and a hint that the friend has not uploaded a party yet.
//
// Removal asks first (ConfirmOk, Popup 54). NET_SUCCESS or NET_NOT_FRIEND
// confirm with Popup 55 and close the window; any other result shows
// nothing and leaves it open. The list follows through the manager's
// friend-list event, which only a success raises, so a friend the server
// no longer had stays listed until the next load. A delete press with no
// friend shown does nothing. Every authored part is optional.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "progression/boxes/UICharDragBox.h"
#include "social/friends/FriendNetCode.h"
#include "social/screens/friends/UIFriendUnitAttribSlot.h"

class FriendAttrib;

class UIFriendDetailPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendDetailPanel)
public:
    static constexpr int32_t kAskRemoveText = 54;  // Popup: remove this friend?
    static constexpr int32_t kRemovedText = 55;    // Popup: the friend was removed

    engine::Ref<engine::UIText> m_FriendName;
    engine::Ref<engine::UIText> m_FriendCode;
    engine::Ref<UIFriendUnitAttribSlot> m_LeaderSlot;
    engine::Ref<UIFriendUnitAttribSlot> m_MemberOneSlot;
    engine::Ref<UIFriendUnitAttribSlot> m_MemberTwoSlot;
    engine::Ref<UICharDragBox> m_HelperSlot;
    engine::Ref<engine::GameObject> m_UpdateHints;  // shown for a friend without a party leader

    std::shared_ptr<FriendAttrib> m_TargetAttrib;   // the friend shown

    void SetFriendAttrib(std::shared_ptr<FriendAttrib> friendAttrib);
    void OnDelFriendPressed();

private:
    void OnRemoveConfirmed();
    void OnRemoved(FriendNetCode code);
    void Report() const;
};
