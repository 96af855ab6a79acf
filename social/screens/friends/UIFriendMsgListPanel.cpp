/*
 * Lists the incoming friend requests and lets the player reject them all at once. A manager reload
 * goes to ReloadDisplay, which rebuilds the rows and ends in UpdateRequestCount, while a change of
 * the request list goes straight to UpdateRequestCount and leaves the rows alone. Both paths set
 * m_ReportPending, which OnLateFrame turns into one report line for the frame. OnCleanAllPressed
 * sends the rejection, and the rows are rebuilt once it succeeds.
 */
#include "social/screens/friends/UIFriendMsgListPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/events/Delegate.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIFriendMsgListPanel)

void UIFriendMsgListPanel::Reflect(engine::TypeBuilder<UIFriendMsgListPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_FriendRequestSelectBoxTemplate", &UIFriendMsgListPanel::m_FriendRequestSelectBoxTemplate)
        .Field("m_FriendMsgListGrid", &UIFriendMsgListPanel::m_FriendMsgListGrid)
        .Field("m_RequestCount", &UIFriendMsgListPanel::m_RequestCount)
        .Field("m_EmptyListHints", &UIFriendMsgListPanel::m_EmptyListHints)
        .Method("ReloadDisplay", &UIFriendMsgListPanel::ReloadDisplay)
        .Method("UpdateRequestCount", &UIFriendMsgListPanel::UpdateRequestCount)
        .Method("OnCleanAllPressed", &UIFriendMsgListPanel::OnCleanAllPressed);
}

void UIFriendMsgListPanel::OnStarted() { ReloadDisplay(); }

void UIFriendMsgListPanel::OnEnabled() {
    FriendManager* friends = FriendManager::Instance();
    friends->onFriendManagerReload.Add(engine::Delegate<void()>(this, &UIFriendMsgListPanel::ReloadDisplay));
    // Only the count and the hint follow this event. Code that changes the request list and needs
    // new rows has to call ReloadDisplay itself.
    friends->onFriendRequestListChanged.Add(engine::Delegate<void()>(this, &UIFriendMsgListPanel::UpdateRequestCount));
    // A manager that loaded before this page opened may raise no further reload, so the page draws
    // at once.
    if (friends->m_IsReady) ReloadDisplay();
}

void UIFriendMsgListPanel::OnDisabled() {
    if (FriendManager::IsDead()) return;
    if (FriendManager* friends = FriendManager::Registered()) {
        // Each delegate must name the same object and method as in OnEnabled, or the subscription
        // is not found and stays.
        friends->onFriendManagerReload.Remove(engine::Delegate<void()>(this, &UIFriendMsgListPanel::ReloadDisplay));
        friends->onFriendRequestListChanged.Remove(
            engine::Delegate<void()>(this, &UIFriendMsgListPanel::UpdateRequestCount));
    }
}

std::vector<UIFriendRequestSelectBox*> UIFriendMsgListPanel::Rows() const {
    return friend_screens::RowsBelow<UIFriendRequestSelectBox>(m_FriendMsgListGrid.Get());
}

void UIFriendMsgListPanel::ReloadDisplay() {
    const FriendManager* friends = FriendManager::Registered();
    // Until the manager is ready the page keeps what it shows, the count included.
    if (!friends || !friends->m_IsReady) return;
    engine::Transform* grid = m_FriendMsgListGrid.Get();
    // Runs even without a template, so requests from an earlier build do not stay on the page.
    friend_screens::DestroyRowsBelow<UIFriendRequestSelectBox>(grid);
    UIFriendRequestSelectBox* tmpl = m_FriendRequestSelectBoxTemplate.Get();
    if (!tmpl || !grid) {
        friend_screens::LogMissingOnce(m_MissingLogged, *gameObject(), !tmpl ? "row template" : "grid");
    } else {
        // Caps the rows but not the list: were the cap 20, 25 requests would give 20 rows. The
        // cast gives std::min two arguments of the same type.
        const size_t shown = std::min(friends->m_FriendRequestList.size(), size_t(MAX_DISPLAY_REQUEST));
        for (size_t i = 0; i < shown; ++i) {
            const std::shared_ptr<FriendRequestAttrib>& request = friends->m_FriendRequestList[i];
            // CopyRow has already made the copy active when it receives its request, so a row
            // cannot count on having one in its first enable.
            friend_screens::CopyRow(tmpl, grid, request ? request->m_PlayerFriendCode : std::string())->SetFriendAttrib(request);
        }
    }
    UpdateRequestCount();
}

void UIFriendMsgListPanel::UpdateRequestCount() {
    // There is no ready check here, unlike in ReloadDisplay; without a manager the count is 0 and
    // the hint shows.
    const FriendManager* friends = FriendManager::Registered();
    const size_t count = friends ? friends->m_FriendRequestList.size() : 0;
    // The full number of requests is shown, so the first figure can exceed the second: 25 requests
    // under a cap of 20 read "25/20".
    const std::string text = std::to_string(count) + "/" + std::to_string(MAX_DISPLAY_REQUEST);
    if (engine::UIText* label = m_RequestCount.Get()) label->SetText(text);
    if (engine::GameObject* hint = m_EmptyListHints.Get()) hint->SetActive(count == 0);
    // Set here and not in ReloadDisplay, because a change of the count alone is reported too.
    m_ReportPending = true;
}

void UIFriendMsgListPanel::OnLateFrame() {
    if (!m_ReportPending) return;
    m_ReportPending = false;
    if (!MenuWalkReport::Listening()) return;
    // The list is read again at the end of the frame, so the line gives the count of that moment
    // and not of the first redraw.
    const FriendManager* friends = FriendManager::Registered();
    const std::string text = std::to_string(friends ? friends->m_FriendRequestList.size() : 0) + "/" +
                             std::to_string(MAX_DISPLAY_REQUEST);
    std::string names;
    // Names come from the rows on the page, so requests beyond the cap are counted in the line but
    // not named.
    for (const UIFriendRequestSelectBox* row : Rows()) {
        names += names.empty() ? " " : ", ";
        const engine::UIText* name = row->m_NameText.Get();
        names += name ? name->text() : std::string("?");
    }
    MenuWalkReport::Say("friends: requests " + text + ":" + names);
}

void UIFriendMsgListPanel::OnCleanAllPressed() {
    FriendManager* friends = FriendManager::Instance();
    // With nothing to reject, no request is sent.
    if (friends->m_FriendRequestList.empty()) return;
    const engine::Ref<UIFriendMsgListPanel> self(this);
    friends->RejectAllFriendRequest(FriendManager::ResultHandler([self](FriendNetCode code) {
        // The page may be gone when the answer arrives; the Ref then yields null and nothing is
        // redrawn.
        if (UIFriendMsgListPanel* page = self.Get()) page->OnCleanedAll(code);
    }));
}

void UIFriendMsgListPanel::OnCleanedAll(FriendNetCode code) {
    // The list-change event does not touch the rows, so the rejected ones leave the page through
    // this rebuild. On any other result the page stays as it is, without a popup from here.
    if (code == FriendNetCode::NET_SUCCESS) ReloadDisplay();
}
