/*
 * Runs the tabs of the friends hub with the buttons themselves as the selection state: a switch
 * makes one button non-interactable, and UpdatePanelStatus works out from the buttons which pages
 * to show. The two mode switches also change the title, the help buttons and the visible mode tab
 * before the pages are updated. The red hint is independent of the tabs and follows the friend
 * manager's request list through a subscription held from enable to disable.
 */
#include "social/screens/friends/UIFriendPanel.h"

#include "engine/core/events/Delegate.h"
#include "foundation/text/TextResLang.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIFriendPanel)

void UIFriendPanel::Reflect(engine::TypeBuilder<UIFriendPanel>& type) {
    // A lookup by name has to match these strings exactly, including the lower-case "to" in
    // "SwitchtoFdListPanel".
    type.Base<engine::Component>()
        .Field("m_Title", &UIFriendPanel::m_Title)
        .Field("m_ChallengeBtn", &UIFriendPanel::m_ChallengeBtn)
        .Field("m_DigGoldBtn", &UIFriendPanel::m_DigGoldBtn)
        .Field("m_FdListBtn", &UIFriendPanel::m_FdListBtn)
        .Field("m_MsgListBtn", &UIFriendPanel::m_MsgListBtn)
        .Field("m_ChallengePanel", &UIFriendPanel::m_ChallengePanel)
        .Field("m_DigGoldPanel", &UIFriendPanel::m_DigGoldPanel)
        .Field("m_FdListPanel", &UIFriendPanel::m_FdListPanel)
        .Field("m_MsgListPanel", &UIFriendPanel::m_MsgListPanel)
        .Field("m_MsgHints", &UIFriendPanel::m_MsgHints)
        .Field("m_ChallengeHintsButton", &UIFriendPanel::m_ChallengeHintsButton)
        .Field("m_DigHintsButton", &UIFriendPanel::m_DigHintsButton)
        .Method("SwitchToChallengePanel", &UIFriendPanel::SwitchToChallengePanel)
        .Method("SwitchToDigGoldPanel", &UIFriendPanel::SwitchToDigGoldPanel)
        .Method("SwitchtoFdListPanel", &UIFriendPanel::SwitchtoFdListPanel)
        .Method("SwitchToMsgListPanel", &UIFriendPanel::SwitchToMsgListPanel)
        .Method("RefreshRedHints", &UIFriendPanel::RefreshRedHints)
        .Method("UpdatePanelStatus", &UIFriendPanel::UpdatePanelStatus);
}

namespace {

bool Selected(const engine::Ref<engine::Button>& button) {
    const engine::Button* b = button.Get();
    // A missing button counts as not selected, so its page stays hidden.
    return b && !b->interactable();
}

}  // namespace

void UIFriendPanel::OnCreated() {
    for (const auto* page : {&m_ChallengePanel, &m_DigGoldPanel, &m_FdListPanel, &m_MsgListPanel})
        friend_screens::Show(*page, false);
}

void UIFriendPanel::OnEnabled() {
    // Refreshing by hand first picks up list changes that happened while the hub was disabled and
    // not listening.
    RefreshRedHints();
    FriendManager::Instance()->onFriendRequestListChanged.Add(
        engine::Delegate<void()>(this, &UIFriendPanel::RefreshRedHints));
}

void UIFriendPanel::OnDisabled() {
    if (FriendManager::IsDead()) return;
    // The delegate is built from the same object and method as in OnEnabled; the two have to
    // change together for the removal to find its entry.
    if (FriendManager* friends = FriendManager::Registered())
        friends->onFriendRequestListChanged.Remove(engine::Delegate<void()>(this, &UIFriendPanel::RefreshRedHints));
}

void UIFriendPanel::RefreshRedHints() {
    const FriendManager* friends = FriendManager::Registered();
    if (!friends || !friends->m_IsReady) return;
    friend_screens::Show(m_MsgHints, !friends->m_FriendRequestList.empty());
}

void UIFriendPanel::Select(const engine::Ref<engine::Button>& selected) {
    // The comparison is by address, so the argument must be one of the four members. A copy of a
    // Ref would match none of them and leave all four buttons interactable.
    for (const auto* button : {&m_ChallengeBtn, &m_DigGoldBtn, &m_FdListBtn, &m_MsgListBtn})
        if (engine::Button* b = button->Get()) b->SetInteractable(button != &selected);
}

void UIFriendPanel::SetMode(bool challenge) {
    m_ChallengeMode = challenge;
    if (engine::Button* b = m_ChallengeBtn.Get()) b->gameObject()->SetActive(challenge);
    if (engine::Button* b = m_DigGoldBtn.Get()) b->gameObject()->SetActive(!challenge);
    if (engine::UIText* title = m_Title.Get())
        title->SetText(TextResLang::get(TextResGroupEnum::Extra, challenge ? kChallengeTitleText : kDigGoldTitleText));
    friend_screens::Show(m_ChallengeHintsButton, challenge);
    friend_screens::Show(m_DigHintsButton, !challenge);
}

void UIFriendPanel::SwitchToChallengePanel() {
    // The order matters: UpdatePanelStatus reads the buttons that Select sets and reports the mode
    // that SetMode stores.
    Select(m_ChallengeBtn);
    SetMode(true);
    UpdatePanelStatus();
}

void UIFriendPanel::SwitchToDigGoldPanel() {
    Select(m_DigGoldBtn);
    SetMode(false);
    UpdatePanelStatus();
}

void UIFriendPanel::SwitchtoFdListPanel() {
    Select(m_FdListBtn);
    UpdatePanelStatus();
}

void UIFriendPanel::SwitchToMsgListPanel() {
    Select(m_MsgListBtn);
    UpdatePanelStatus();
}

// The tab is reported before its page shows (and redraws).
void UIFriendPanel::UpdatePanelStatus() {
    Report();
    // The pages are handled in a fixed order, so a new page can show before the old one hides:
    // going from the list to the challenge tab, the challenge page comes first.
    friend_screens::Show(m_ChallengePanel, Selected(m_ChallengeBtn));
    friend_screens::Show(m_DigGoldPanel, Selected(m_DigGoldBtn));
    friend_screens::Show(m_FdListPanel, Selected(m_FdListBtn));
    friend_screens::Show(m_MsgListPanel, Selected(m_MsgListBtn));
}

// The first non-interactable button wins. After Select at most one is left, but before the first
// switch the buttons are as the scene set them.
std::string UIFriendPanel::SelectedTab() const {
    if (Selected(m_ChallengeBtn)) return "challenge";
    if (Selected(m_DigGoldBtn)) return "diggold";
    if (Selected(m_FdListBtn)) return "list";
    if (Selected(m_MsgListBtn)) return "requests";
    return "none";
}

// Opening the list from the dig-gold mode gives "friends: hub tab list, mode diggold". The text is
// built only while someone listens.
void UIFriendPanel::Report() const {
    if (MenuWalkReport::Listening()) MenuWalkReport::Say("friends: hub tab " + SelectedTab() + ", mode " + Mode());
}
