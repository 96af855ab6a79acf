/*
 * Shows one pending friend request and sends the player's answer to the friend manager. Each
 * answer travels with a callback that finds the row again through a Ref and passes the result code
 * to OnAccepted or OnRejected. Those either destroy the row or leave it with its request, so the
 * same button can be pressed again.
 */
#include "social/screens/friends/UIFriendRequestSelectBox.h"

#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/FriendScreens.h"

BD_REGISTER_TYPE(UIFriendRequestSelectBox)

void UIFriendRequestSelectBox::Reflect(engine::TypeBuilder<UIFriendRequestSelectBox>& type) {
    type.Base<engine::Component>()
        .Field("m_NameText", &UIFriendRequestSelectBox::m_NameText)
        .Field("m_FaceIcon", &UIFriendRequestSelectBox::m_FaceIcon)
        .Method("RequestAccept", &UIFriendRequestSelectBox::RequestAccept)
        .Method("RequestReject", &UIFriendRequestSelectBox::RequestReject);
}

void UIFriendRequestSelectBox::ShowFace(UIFaceIcon* face, int32_t charInfoId) {
    if (!face) return;
    const Inventory* inv = Inventory::mainInstance();
    const CharInfoRes* table = inv ? inv->charInfoRes.Get() : nullptr;
    // The icon is set even when the inventory or table is missing; the null definition replaces
    // the face of an earlier request.
    face->SetCharInfo(table ? table->getCharInfo(charInfoId) : nullptr);
}

void UIFriendRequestSelectBox::SetFriendAttrib(std::shared_ptr<FriendRequestAttrib> request) {
    m_TargetAttrib = std::move(request);
    // A null request asks for face id 0 and an empty name, so the previous sender's name does not
    // stay on the row.
    ShowFace(m_FaceIcon.Get(), m_TargetAttrib ? m_TargetAttrib->m_FaceCharInfoId : 0);
    if (engine::UIText* name = m_NameText.Get()) name->SetText(m_TargetAttrib ? m_TargetAttrib->m_PlayerName : "");
}

void UIFriendRequestSelectBox::RequestAccept() {
    if (!m_TargetAttrib) return;
    // The callback holds a Ref instead of a bare this because the page may rebuild its rows before
    // the answer arrives. Get then returns null and the code is dropped.
    const engine::Ref<UIFriendRequestSelectBox> self(this);
    FriendManager::Instance()->AccepctFriendRequest(m_TargetAttrib, FriendManager::ResultHandler([self](FriendNetCode code) {
        if (UIFriendRequestSelectBox* row = self.Get()) row->OnAccepted(code);
    }));
}

void UIFriendRequestSelectBox::RequestReject() {
    if (!m_TargetAttrib) return;
    const engine::Ref<UIFriendRequestSelectBox> self(this);
    FriendManager::Instance()->RejectFriendRequest(m_TargetAttrib, FriendManager::ResultHandler([self](FriendNetCode code) {
        if (UIFriendRequestSelectBox* row = self.Get()) row->OnRejected(code);
    }));
}

void UIFriendRequestSelectBox::OnAccepted(FriendNetCode code) {
    switch (code) {
        case FriendNetCode::NET_SUCCESS:
        case FriendNetCode::NET_ALREADY_FRIEND:
            // Being friends already ends the request just as a success does. Nothing after
            // DestroyRow reads the row's fields; the text id is a class constant.
            DestroyRow();
            friend_screens::Confirm(kAcceptedText);
            break;
        case FriendNetCode::NET_MAX_FRIEND:
            friend_screens::Confirm(kOwnListFullText);
            break;
        case FriendNetCode::NET_TARGET_MAX_FRIEND:
            friend_screens::Confirm(kTargetFullText);
            break;
        default:
            break;
    }
}

void UIFriendRequestSelectBox::OnRejected(FriendNetCode code) {
    if (code == FriendNetCode::NET_SUCCESS) DestroyRow();
}

// The row leaves its grid at once, so the page's rows are the live ones.
void UIFriendRequestSelectBox::DestroyRow() { friend_screens::DestroyRow(gameObject()); }
