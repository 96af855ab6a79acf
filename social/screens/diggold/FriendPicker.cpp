/*
 * Builds, lists and toggles the choosable friend rows for a page that owns the grids, the choice
 * list and the log flag. The functions keep no state of their own: players come from the friend
 * manager, and the rest is passed in. A page subscribes with Follow, redraws with BuildRows and
 * hands a row press to Toggle. Since BuildRows destroys the former rows, a caller must drop the
 * row pointers it holds when it rebuilds.
 */
#include "social/screens/diggold/FriendPicker.h"

#include <algorithm>

#include "profile/friends/FriendAttrib.h"
#include "social/friends/FriendManager.h"
#include "social/screens/friends/FriendScreens.h"

namespace friend_picker {

int BuildRows(UIFriendSelectBox* tmpl, engine::Transform* recommended, engine::Transform* friends, const Skip& skip,
              engine::Delegate<void(UIFriendSelectBox*)> pressed, const engine::GameObject& page, bool& logged) {
    // Cleared ahead of the checks, so a missing template or manager leaves the page with no rows
    // rather than outdated ones.
    friend_screens::DestroyRowsBelow<UIFriendSelectBox>(recommended);
    friend_screens::DestroyRowsBelow<UIFriendSelectBox>(friends);
    const FriendManager* manager = FriendManager::Registered();
    if (!tmpl || !recommended || !friends) {
        friend_screens::LogMissingOnce(logged, page, !tmpl ? "row template" : "grid");
        return 0;
    }
    if (!manager) return 0;
    int made = 0;
    const auto build = [&](const std::vector<std::shared_ptr<FriendAttrib>>& list, engine::Transform* grid) {
        for (const std::shared_ptr<FriendAttrib>& player : list) {
            // An empty skip function is allowed and leaves nobody out; it is called only with
            // players that are non-null and have a leader.
            if (!player || !player->m_LeaderAttrib() || (skip && skip(*player))) continue;
            UIFriendSelectBox* row = friend_screens::CopyRow(tmpl, grid, player->m_PlayerFriendCode);
            row->SetFriendAttrib(player);
            row->onDetailPressed = pressed;
            ++made;
        }
    };
    build(manager->m_SystemRecommandList, recommended);
    build(manager->m_FriendList, friends);
    return made;
}

std::vector<UIFriendSelectBox*> Rows(engine::Transform* recommended, engine::Transform* friends) {
    std::vector<UIFriendSelectBox*> rows = friend_screens::RowsBelow<UIFriendSelectBox>(recommended);
    for (UIFriendSelectBox* row : friend_screens::RowsBelow<UIFriendSelectBox>(friends)) rows.push_back(row);
    return rows;
}

bool Follow(const engine::Delegate<void()>& reload, bool on) {
    if (on) {
        FriendManager* friends = FriendManager::Instance();
        // Both events run the same reload, so either one makes the page rebuild its rows in full.
        friends->onFriendManagerReload.Add(reload);
        friends->onFriendListChanged.Add(reload);
        return friends->m_IsReady;
    }
    if (FriendManager::IsDead()) return false;
    if (FriendManager* friends = FriendManager::Registered()) {
        friends->onFriendManagerReload.Remove(reload);
        friends->onFriendListChanged.Remove(reload);
    }
    return false;
}

void Toggle(std::vector<UIFriendSelectBox*>& chosen, UIFriendSelectBox* row, size_t most) {
    if (!row) return;
    const auto at = std::find(chosen.begin(), chosen.end(), row);
    // Erasing keeps the order of the rest: with a limit of 2 and A, B chosen, pressing C does
    // nothing, pressing A leaves B, and C can then follow as the second.
    if (at != chosen.end()) {
        chosen.erase(at);
        row->IsSelected(false);
    } else if (chosen.size() < most) {
        chosen.push_back(row);
        row->IsSelected(true);
    }
}

}  // namespace friend_picker
