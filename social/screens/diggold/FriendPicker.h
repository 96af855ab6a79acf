#pragma once
// What the two friend pickers (dig gold and the friend challenge) share:
// the rows of the recommended players, then of the friends, each under its
// own grid, and the choice of at most two rows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"
#include "social/screens/friends/UIFriendSelectBox.h"

class FriendAttrib;

namespace friend_picker {

using Skip = std::function<bool(const FriendAttrib&)>;

// Tears down the rows under both grids and builds one per player of the
// manager's recommended list (under `recommended`), then of its friends
// (under `friends`), in list order, skipping null players, players without
// a party leader and those `skip` names. The rows' press calls `pressed`.
// Without a template or either grid no row is built and one error names
// `page` (`logged` keeps it to one). The number of rows built.
int BuildRows(UIFriendSelectBox* tmpl, engine::Transform* recommended, engine::Transform* friends, const Skip& skip,
              engine::Delegate<void(UIFriendSelectBox*)> pressed, const engine::GameObject& page, bool& logged);

// The rows under both grids, recommended first.
std::vector<UIFriendSelectBox*> Rows(engine::Transform* recommended, engine::Transform* friends);

// Adds `reload` to the manager's reload and friend-list events (on) or
// removes it (off, skipped once the manager is dead). On adding, whether
// the manager is ready, so the caller redraws at once.
bool Follow(const engine::Delegate<void()>& reload, bool on);

// The text of an optional label.
inline void Write(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}
// Shows or hides the object of an optional component.
template <class T>
void ShowPart(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.Get()) p->gameObject()->SetActive(shown);
}

// A chosen row is unchosen; another is chosen while fewer than `most` are.
void Toggle(std::vector<UIFriendSelectBox*>& chosen, UIFriendSelectBox* row, size_t most);

}  // namespace friend_picker
