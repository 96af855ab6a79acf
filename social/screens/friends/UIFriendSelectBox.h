#pragma once
// UIFriendSelectBox — one friend row: face, ladder badge, level, name,
// battle point and a selection mark. The friend list, the friend-challenge
// picker and the dig-gold picker all use it; the row's owner sets
// onDetailPressed.
//
// A name that holds a banned word (whitespace removed first, any letter
// case) shows as "----"; the row holds no state beyond its friend and its
// selection. Every authored part is optional.

#include <memory>
#include <string_view>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "progression/widgets/UICharLadderRankImage.h"
#include "ui/widgets/UIFaceIcon.h"

class FriendAttrib;

class UIFriendSelectBox : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendSelectBox)
public:
    static constexpr const char* kBannedName = "----";  // shown instead of a banned name

    engine::Ref<UIFaceIcon> m_FaceIcon;                 // the friend's party leader
    engine::Ref<UICharLadderRankImage> m_RankBase;      // ladder badge
    engine::Ref<engine::UIText> m_LevelText;
    engine::Ref<engine::UIText> m_NameText;
    engine::Ref<engine::UIText> m_BPText;               // battle point
    engine::Ref<engine::GameObject> m_SelectedMask;     // shown while selected

    engine::Delegate<void(UIFriendSelectBox*)> onDetailPressed;  // set by the row's owner
    std::shared_ptr<FriendAttrib> m_TargetAttrib;                // the friend shown

    void SetFriendAttrib(std::shared_ptr<FriendAttrib> friendAttrib);
    // The row's button: onDetailPressed with this row, when set.
    void OnFriendDetailPressed();
    // False when the name, whitespace removed, holds a banned word (the
    // stripped name and the word go to the information log).
    static bool IsBanNamePass(std::string_view name);

    bool IsSelected() const { return m_IsSelected; }
    void IsSelected(bool selected);

private:
    bool m_IsSelected = false;  // the selection mark's state
};
