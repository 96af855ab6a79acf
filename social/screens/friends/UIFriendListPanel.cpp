/*
 * Draws the friend list from the friend manager and opens the detail and add-friend windows. The
 * manager's events and the page's own start and enable lead to ReloadDisplay, which replaces the
 * rows, updates the count and the hint, and then calls CheckFriendAchievement. Each row calls back
 * into OnRowDetailPressed with itself, and the friend is read from the row. A redraw only sets
 * m_ReportPending; OnLateFrame turns that into one report line, however many redraws the frame
 * had.
 */
#include "social/screens/friends/UIFriendListPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIFriendListPanel)

void UIFriendListPanel::Reflect(engine::TypeBuilder<UIFriendListPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_FriendSelectBoxTemplate", &UIFriendListPanel::m_FriendSelectBoxTemplate)
        .Field("m_FriendListGrid", &UIFriendListPanel::m_FriendListGrid)
        .Field("m_FriendCount", &UIFriendListPanel::m_FriendCount)
        .Field("m_AchievementDetail", &UIFriendListPanel::m_AchievementDetail)
        .Field("m_AchievementButton", &UIFriendListPanel::m_AchievementButton)
        .Field("m_EmptyListHints", &UIFriendListPanel::m_EmptyListHints)
        .Field("m_FriendSearchPanel", &UIFriendListPanel::m_FriendSearchPanel)
        .Field("m_FriendDetailPanel", &UIFriendListPanel::m_FriendDetailPanel)
        .Method("ReloadDisplay", &UIFriendListPanel::ReloadDisplay)
        .Method("CheckFriendAchievement", &UIFriendListPanel::CheckFriendAchievement)
        .Method("OnAddFriendPressed", &UIFriendListPanel::OnAddFriendPressed);
}

// If the manager is not ready yet this draws nothing, and the manager's reload event brings the
// first rows later.
void UIFriendListPanel::OnStarted() { ReloadDisplay(); }

void UIFriendListPanel::OnEnabled() {
    FriendManager* friends = FriendManager::Instance();
    // Both events share one handler, so a reload and a list change each rebuild the whole page.
    const engine::Delegate<void()> reload(this, &UIFriendListPanel::ReloadDisplay);
    friends->onFriendManagerReload.Add(reload);
    friends->onFriendListChanged.Add(reload);
    if (friends->m_IsReady) ReloadDisplay();
}

void UIFriendListPanel::OnDisabled() {
    // The page can be disabled during shutdown, after the manager is gone; there is then no event
    // left to leave.
    if (FriendManager::IsDead()) return;
    if (FriendManager* friends = FriendManager::Registered()) {
        // A new delegate with the same object and method stands for the one added in OnEnabled;
        // the two must keep naming the same method, or the page stays subscribed.
        const engine::Delegate<void()> reload(this, &UIFriendListPanel::ReloadDisplay);
        friends->onFriendManagerReload.Remove(reload);
        friends->onFriendListChanged.Remove(reload);
    }
}

std::vector<UIFriendSelectBox*> UIFriendListPanel::Rows() const {
    return friend_screens::RowsBelow<UIFriendSelectBox>(m_FriendListGrid.Get());
}

void UIFriendListPanel::ReloadDisplay() {
    const FriendManager* friends = FriendManager::Registered();
    if (!friends || !friends->m_IsReady) return;
    engine::Transform* grid = m_FriendListGrid.Get();
    // The old rows go before the template is checked, so a page without a template shows no
    // outdated friends. A null grid simply has no rows.
    friend_screens::DestroyRowsBelow<UIFriendSelectBox>(grid);
    UIFriendSelectBox* tmpl = m_FriendSelectBoxTemplate.Get();
    if (!tmpl || !grid) {
        // When both are missing, the error names only the row template.
        friend_screens::LogMissingOnce(m_MissingLogged, *gameObject(), !tmpl ? "row template" : "grid");
    } else {
        for (const std::shared_ptr<FriendAttrib>& shown : friends->m_FriendList) {
            // A null entry still gets a row, with an empty key in its name, so the rows match the
            // manager's list one to one.
            UIFriendSelectBox* row = friend_screens::CopyRow(tmpl, grid, shown ? shown->m_PlayerFriendCode : std::string());
            row->SetFriendAttrib(shown);
            row->onDetailPressed = engine::Delegate<void(UIFriendSelectBox*)>(this, &UIFriendListPanel::OnRowDetailPressed);
        }
    }
    // The count comes from the manager and not from the rows, so it holds even when no row could
    // be built. Three friends with a limit of 50 give "3/50".
    if (engine::UIText* count = m_FriendCount.Get())
        count->SetText(CompositeFormat::Format("{0}/{1}", int(friends->m_FriendList.size()), FriendManager::maxFriendCount()));
    if (engine::GameObject* hint = m_EmptyListHints.Get()) hint->SetActive(friends->m_FriendList.empty());
    CheckFriendAchievement();
    m_ReportPending = true;
}

void UIFriendListPanel::OnRowDetailPressed(UIFriendSelectBox* row) {
    UIFriendDetailPanel* detail = m_FriendDetailPanel.Get();
    if (!row || !detail) return;
    // The window is filled before it is shown, so it does not appear with the previous friend.
    detail->SetFriendAttrib(row->m_TargetAttrib);
    detail->gameObject()->SetActive(true);
}

void UIFriendListPanel::CheckFriendAchievement() {
    engine::UIText* text = m_AchievementDetail.Get();
    engine::Button* button = m_AchievementButton.Get();
    // Text and button are hidden first, so every way out of this method without a match leaves
    // both hidden.
    if (text) text->gameObject()->SetActive(false);
    if (button) button->gameObject()->SetActive(false);
    const Inventory* inv = Inventory::mainInstance();
    const auto definitions = OfflineResourceLoader::GetAchievementQuestDataList();
    if (!inv || !definitions) return;
    for (const std::shared_ptr<AchievementQuest>& record : inv->achievementQuestArray) {
        if (!record) continue;
        const AchievementQuestData* definition = nullptr;
        // The profile's record holds the progress and the definition holds type, text and goal;
        // the two are joined by id, and the first definition that matches is used.
        for (const auto& row : *definitions)
            if (row && row->Id == record->_id) {
                definition = row.get();
                break;
            }
        // Records without a definition, of another type or already rewarded are passed over. A
        // definition without a type reads as empty and is passed over too.
        if (!definition || definition->Type.value_or("") != "FriendCountGe" || record->_gotReward) continue;
        if (text) {
            text->SetText(definition->Desc.value_or(""));
            text->gameObject()->SetActive(true);
        }
        if (button) {
            // The button shows before the goal is reached but can be pressed only from then on:
            // with a goal of 10, a counter of 7 leaves it disabled and 10 enables it.
            button->SetInteractable(record->_counter >= definition->ReqCounter);
            button->gameObject()->SetActive(true);
        }
        // Only one achievement is shown, the first that qualifies in the profile's order.
        return;
    }
}

void UIFriendListPanel::OnAddFriendPressed() {
    if (engine::GameObject* search = m_FriendSearchPanel.Get()) search->SetActive(true);
}

void UIFriendListPanel::OnLateFrame() {
    if (!m_ReportPending) return;
    // Cleared before the listening check, so a redraw made while nobody listens is not reported
    // later.
    m_ReportPending = false;
    if (!MenuWalkReport::Listening()) return;
    const FriendManager* friends = FriendManager::Registered();
    std::string names;
    for (const UIFriendSelectBox* row : Rows()) {
        // The first name follows a space and later ones a comma, as in "friends: list 2/50: Ann,
        // Bo"; without rows the line ends at the colon.
        names += names.empty() ? " " : ", ";
        const engine::UIText* name = row->m_NameText.Get();
        names += name ? name->text() : std::string("?");
    }
    MenuWalkReport::Say("friends: list " + std::to_string(friends ? friends->m_FriendList.size() : 0) + "/" +
                        std::to_string(FriendManager::maxFriendCount()) + ":" + names);
}
