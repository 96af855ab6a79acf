#pragma once
// UIFriendMsgListPanel — the hub's requests page: a row per pending request
// of the friend manager, newest first, at most MAX_DISPLAY_REQUEST rows,
// with the count of all requests "<n>/50", the empty-list hint and
// reject-all.
//
// The rows are rebuilt on every reload and after a successful reject-all;
// in between rows leave by destroying themselves after their answer and
// only the count follows the manager's request changes. The page listens
// while it is enabled and redraws only while the manager is ready.
// Reject-all with an empty list does nothing; a failed one changes
// nothing. The walk's "friends: requests" line follows at the end of the
// frame of a redraw or count change, after the frame's popups. Every
// authored part is optional; without a row template or a
// grid no row is built and one error names the page's path.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"
#include "social/friends/FriendNetCode.h"
#include "social/screens/friends/UIFriendRequestSelectBox.h"

class UIFriendMsgListPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendMsgListPanel)
public:
    static constexpr int MAX_DISPLAY_REQUEST = 50;  // the most rows the page builds

    engine::Ref<UIFriendRequestSelectBox> m_FriendRequestSelectBoxTemplate;  // the row template
    engine::Ref<engine::Transform> m_FriendMsgListGrid;                      // the rows' container
    engine::Ref<engine::UIText> m_RequestCount;
    engine::Ref<engine::GameObject> m_EmptyListHints;

    void ReloadDisplay();
    void UpdateRequestCount();
    void OnCleanAllPressed();

    // The rows below the grid, in order.
    std::vector<UIFriendRequestSelectBox*> Rows() const;

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    void OnCleanedAll(FriendNetCode code);

    bool m_MissingLogged = false;  // the missing template or grid was logged
    bool m_ReportPending = false;  // the count changed in this frame
};
