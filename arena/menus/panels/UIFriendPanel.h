#pragma once
// Zestrun::UIFriendPanel and Zestrun::UIFriendSlot — the arena friend
// panel ("FriendPanel"): three tabs (search, like, fans) over a list that
// is always empty here; the search tab shows the player's name. The tab is
// class-wide, starts at Search and survives the panel's hiding. The cells'
// buttons do nothing.

#include <cstdint>
#include <vector>

#include "arena/ui/UIFadePanel.h"
#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace Zestrun {

class UIFriendPanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UIFriendPanel)
public:
    enum class PanelType : int32_t { Search = 0, Like = 1, Fans = 2 };

    engine::Ref<LoopVerticalScrollRect> m_ScrollRect;
    engine::Ref<engine::GameObject> m_SearchPanel;
    engine::Ref<engine::GameObject> m_FriendListPanel;
    std::vector<engine::Ref<engine::Toggle>> m_PanelToggle;  // by PanelType
    engine::Ref<engine::UIText> m_NameText;
    static inline PanelType m_PanelType = PanelType::Search;

    void SetupPanel(PanelType type);
    void CheckToggle();
    void OnSearchToggle(bool isOn);
    void OnLikeToggle(bool isOn);
    void OnFansToggle(bool isOn);
    void FadeInFinish() override;
};

class UIFriendSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UIFriendSlot)
public:
    engine::Ref<engine::UIText> m_NameText, m_IDText, m_FriendTitle, m_OnlineTime;
    engine::Ref<engine::Button> m_FriendInfoBtn, m_ChatBtn, m_LikeBtn;
    UIFriendPanel::PanelType m_PanelType = UIFriendPanel::PanelType::Search;

    void SetupPanelType(UIFriendPanel::PanelType type) { (void)type; }
    void OnFriendInfoBtn() {}
    void OnChatBtn() {}
    void OnLikeBtn() {}
};

}  // namespace Zestrun
