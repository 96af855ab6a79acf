#pragma once
// UIFriendListPanel — the hub's friend-list page: a row per friend of the
// friend manager (rebuilt from scratch on every reload, in the manager's
// order), the count "<friends>/<limit>", the empty-list hint, and the first
// unrewarded friend-count achievement with its claim button.
//
// A row's detail press fills the detail window with the row's friend and
// shows it. The page listens to the manager's reload and friend-list
// changes while it is enabled and redraws only while the manager is ready.
// The walk's "friends: list" line follows at the end of the frame of a
// redraw, after the frame's popups. Every authored part is optional;
// without a row template or a grid no row
// is built and one error names the page's path (the count, the hint and the
// achievement still follow).

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "social/screens/friends/UIFriendDetailPanel.h"
#include "social/screens/friends/UIFriendSelectBox.h"

class UIFriendListPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendListPanel)
public:
    engine::Ref<UIFriendSelectBox> m_FriendSelectBoxTemplate;  // the row template
    engine::Ref<engine::Transform> m_FriendListGrid;           // the rows' container
    engine::Ref<engine::UIText> m_FriendCount;
    engine::Ref<engine::UIText> m_AchievementDetail;
    engine::Ref<engine::Button> m_AchievementButton;
    engine::Ref<engine::GameObject> m_EmptyListHints;
    engine::Ref<engine::GameObject> m_FriendSearchPanel;       // the add-friend window
    engine::Ref<UIFriendDetailPanel> m_FriendDetailPanel;

    void ReloadDisplay();
    void CheckFriendAchievement();
    void OnAddFriendPressed();

    // The rows below the grid, in order (rows being destroyed excluded).
    std::vector<UIFriendSelectBox*> Rows() const;

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    void OnRowDetailPressed(UIFriendSelectBox* row);

    bool m_MissingLogged = false;  // the missing template or grid was logged
    bool m_ReportPending = false;  // a redraw happened in this frame
};
