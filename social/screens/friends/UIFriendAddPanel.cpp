/*
 * Finds a player by friend code and sends that player a friend request, both through the friend
 * manager. SeachFriend passes on the typed code, DisplayResult keeps the answer in m_PendingAttrib
 * and swaps the panels, and SendFriendRequest takes the friend code from there, not from the
 * input. Both answers come back through handlers that hold a Ref to the window, so an answer that
 * arrives after the window is gone is dropped.
 */
#include "social/screens/friends/UIFriendAddPanel.h"

#include <string>

#include "profile/Inventory.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/FriendScreens.h"
#include "social/screens/friends/UIFriendRequestSelectBox.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIFriendAddPanel)

void UIFriendAddPanel::Reflect(engine::TypeBuilder<UIFriendAddPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_SearchPanel", &UIFriendAddPanel::m_SearchPanel)
        .Field("m_FriendCodeInput", &UIFriendAddPanel::m_FriendCodeInput)
        .Field("m_ResultPanel", &UIFriendAddPanel::m_ResultPanel)
        .Field("m_FriendName", &UIFriendAddPanel::m_FriendName)
        .Field("m_FriendFace", &UIFriendAddPanel::m_FriendFace)
        .Method("ResetPanels", &UIFriendAddPanel::ResetPanels)
        .Method("SeachFriend", &UIFriendAddPanel::SeachFriend)
        .Method("SendFriendRequest", &UIFriendAddPanel::SendFriendRequest);
}

void UIFriendAddPanel::OnEnabled() { ResetPanels(); }

void UIFriendAddPanel::ResetPanels() {
    friend_screens::Show(m_SearchPanel, true);
    // Clears the input without raising its change event, so a reset does not count as typing.
    if (engine::InputField* input = m_FriendCodeInput.Get()) input->SetTextWithoutNotify("");
    // With no pending player a send press does nothing until the next successful search.
    m_PendingAttrib.reset();
    friend_screens::Show(m_ResultPanel, false);
}

void UIFriendAddPanel::SeachFriend() {
    const engine::InputField* input = m_FriendCodeInput.Get();
    const std::string code = input ? input->text() : std::string();
    const Inventory* inv = Inventory::mainInstance();
    // Without a profile the own code is empty and matches only empty input, which is refused
    // anyway; any other code then goes to the server.
    const std::string own = inv ? inv->playerFriendCode.value_or("") : std::string();
    if (code.empty() || code == own) {
        friend_screens::Confirm(kNotFoundText);
        return;
    }
    const engine::Ref<UIFriendAddPanel> self(this);
    FriendManager::Instance()->SearchFriendByFriendCode(
        code, FriendManager::SearchHandler([self](std::shared_ptr<FriendRequestAttrib> found) {
            if (UIFriendAddPanel* panel = self.Get()) panel->DisplayResult(std::move(found));
        }));
}

void UIFriendAddPanel::DisplayResult(std::shared_ptr<FriendRequestAttrib> result) {
    if (!result) {
        friend_screens::Confirm(kNotFoundText);
        return;
    }
    // The argument is empty after the move, so the lines below read the member. A player found
    // earlier is replaced.
    m_PendingAttrib = std::move(result);
    if (engine::UIText* name = m_FriendName.Get()) name->SetText(m_PendingAttrib->m_PlayerName);
    UIFriendRequestSelectBox::ShowFace(m_FriendFace.Get(), m_PendingAttrib->m_FaceCharInfoId);
    friend_screens::Show(m_SearchPanel, false);
    friend_screens::Show(m_ResultPanel, true);
    if (MenuWalkReport::Listening()) MenuWalkReport::Say("friends: found " + m_PendingAttrib->m_PlayerName);
}

void UIFriendAddPanel::SendFriendRequest() {
    if (!m_PendingAttrib) return;
    const engine::Ref<UIFriendAddPanel> self(this);
    FriendManager::Instance()->SendFriendRequestByFriendCode(
        m_PendingAttrib->m_PlayerFriendCode, FriendManager::ResultHandler([self](FriendNetCode code) {
            if (UIFriendAddPanel* panel = self.Get()) panel->OnSent(code);
        }));
}

void UIFriendAddPanel::OnSent(FriendNetCode code) {
    if (code == FriendNetCode::NET_SUCCESS) {
        // Forgets the player just asked, so a later send needs a new search. The reset comes
        // before the window is hidden, and OnEnabled repeats it at the next opening.
        ResetPanels();
        gameObject()->SetActive(false);
        friend_screens::Confirm(kSentText);
    } else {
        // m_PendingAttrib stays set on both of these results, so another press sends to the same
        // code without a new search.
        friend_screens::Confirm(code == FriendNetCode::NET_ALREADY_FRIEND ? kAlreadyFriendText : kSendFailedText);
    }
}
