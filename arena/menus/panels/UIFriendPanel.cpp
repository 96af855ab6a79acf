/*
 * Switches the friend panel between its tabs, with every route meeting in SetupPanel. A toggle
 * that turns on passes its own type; SetupPanel stores it in the shared m_PanelType, empties the
 * list and shows either the search or the list view. FadeInFinish replays the stored type, then
 * turns on the matching toggle and puts up the title.
 */
#include "arena/menus/panels/UIFriendPanel.h"

#include <string>

#include "arena/menus/MenuPanelParts.h"

BD_REGISTER_TYPE(Zestrun::UIFriendPanel)
BD_REGISTER_TYPE(Zestrun::UIFriendSlot)

namespace Zestrun {

void UIFriendPanel::Reflect(engine::TypeBuilder<UIFriendPanel>& type) {
    type.Base<UIFadePanel>()
        .Field("m_ScrollRect", &UIFriendPanel::m_ScrollRect)
        .Field("m_SearchPanel", &UIFriendPanel::m_SearchPanel)
        .Field("m_FriendListPanel", &UIFriendPanel::m_FriendListPanel)
        .Field("m_PanelToggle", &UIFriendPanel::m_PanelToggle)
        .Field("m_NameText", &UIFriendPanel::m_NameText)
        .Method("OnSearchToggle", &UIFriendPanel::OnSearchToggle)
        .Method("OnLikeToggle", &UIFriendPanel::OnLikeToggle)
        .Method("OnFansToggle", &UIFriendPanel::OnFansToggle);
}

void UIFriendPanel::SetupPanel(PanelType type) {
    m_PanelType = type;
    if (LoopVerticalScrollRect* list = m_ScrollRect.Get()) list->SetupScrollRect(std::vector<int32_t>{}, {}, false, true);
    const bool search = type == PanelType::Search;
    if (m_FriendListPanel) m_FriendListPanel->SetActive(!search);
    if (m_SearchPanel) m_SearchPanel->SetActive(search);
    // The name is written only for the search view; with no player record it becomes an empty text
    // instead of keeping an earlier name.
    if (!search) return;
    const NetPlayerInfo* player = ArenaPlayer();
    if (engine::UIText* name = m_NameText.Get()) name->SetText(player ? player->Nickname : std::string());
}

void UIFriendPanel::CheckToggle() {
    // The enum value is the index, so the toggles must stand in the order Search, Like, Fans: Fans
    // reads entry 2, and a shorter array leaves the toggles alone.
    const auto at = size_t(m_PanelType);
    if (at < m_PanelToggle.size())
        if (engine::Toggle* toggle = m_PanelToggle[at].Get()) toggle->SetIsOn(true);
}

// Only turning on acts, so the tab being left does not set up its view over the one being entered.
void UIFriendPanel::OnSearchToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Search);
}
void UIFriendPanel::OnLikeToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Like);
}
void UIFriendPanel::OnFansToggle(bool isOn) {
    if (isOn) SetupPanel(PanelType::Fans);
}

void UIFriendPanel::FadeInFinish() {
    // Called directly, so the view is right even when the toggle is missing.
    SetupPanel(m_PanelType);
    CheckToggle();
    ShowPanelTitle(kFriendTitle);
}

void UIFriendSlot::Reflect(engine::TypeBuilder<UIFriendSlot>& type) {
    type.Base<UIScrollItemSlotBase>()
        .Field("m_NameText", &UIFriendSlot::m_NameText)
        .Field("m_IDText", &UIFriendSlot::m_IDText)
        .Field("m_FriendTitle", &UIFriendSlot::m_FriendTitle)
        .Field("m_OnlineTime", &UIFriendSlot::m_OnlineTime)
        .Field("m_FriendInfoBtn", &UIFriendSlot::m_FriendInfoBtn)
        .Field("m_ChatBtn", &UIFriendSlot::m_ChatBtn)
        .Field("m_LikeBtn", &UIFriendSlot::m_LikeBtn)
        .Method("OnFriendInfoBtn", &UIFriendSlot::OnFriendInfoBtn)
        .Method("OnChatBtn", &UIFriendSlot::OnChatBtn)
        .Method("OnLikeBtn", &UIFriendSlot::OnLikeBtn);
}

}  // namespace Zestrun
