#pragma once
// UIFriendRequestSelectBox — one pending friend request: the sender's name
// (as sent, without the ban-word test) and face (the character definition
// of the sender's leader; an id outside the table leaves it blank), with
// accept and reject buttons.
//
// Accept: NET_SUCCESS and NET_ALREADY_FRIEND destroy the row and confirm
// with Popup 56; NET_MAX_FRIEND shows Popup 58 and NET_TARGET_MAX_FRIEND
// Popup 57, the row staying; anything else keeps the row silently. Reject:
// NET_SUCCESS destroys the row. The manager has already moved the request
// out of its list and raises its events after the row's callback.

#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "social/friends/FriendNetCode.h"
#include "social/friends/FriendRequestAttrib.h"
#include "ui/widgets/UIFaceIcon.h"

class UIFriendRequestSelectBox : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendRequestSelectBox)
public:
    static constexpr int32_t kAcceptedText = 56;       // Popup: now friends
    static constexpr int32_t kTargetFullText = 57;     // Popup: the sender's friend list is full
    static constexpr int32_t kOwnListFullText = 58;    // Popup: the player's friend list is full

    engine::Ref<engine::UIText> m_NameText;
    engine::Ref<UIFaceIcon> m_FaceIcon;
    std::shared_ptr<FriendRequestAttrib> m_TargetAttrib;  // the request shown

    void SetFriendAttrib(std::shared_ptr<FriendRequestAttrib> request);
    void RequestAccept();
    void RequestReject();

    // Shows the definition of a face id on the icon (blank for an id
    // outside the profile's character table).
    static void ShowFace(UIFaceIcon* face, int32_t charInfoId);

private:
    void OnAccepted(FriendNetCode code);
    void OnRejected(FriendNetCode code);
    void DestroyRow();
};
