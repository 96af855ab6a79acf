#pragma once
// UIFriendChallengePanel — the friends hub's challenge tab: pick one or two
// friends whose party leaders join a friend-challenge battle as guests,
// and start it.
//
// Rows are made for the recommended players, then the friends, leaving out
// those taken along already in this event (the profile's cool-down list)
// and those without a party leader. A start draws the stage 851 + r, r from
// 1 to 5 through engine::Random; a stage missing from the table or of
// another type starts nothing and spends nothing. Otherwise the play is
// spent and the friends go into the cool-down list before the battle loads,
// whatever its outcome; the picker checks neither the plays left nor the
// event window (the event page hides its button). The page listens to the
// manager's reload and friend-list changes while enabled. The walk's
// "challenge: picker ..." line follows each redraw and choice. Every
// authored part is optional.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "social/screens/friends/UIFriendSelectBox.h"

class UIFriendChallengePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendChallengePanel)
public:
    static constexpr int32_t MAX_CHALLENGE_MEMBER_ALLOW = 2;
    static constexpr int32_t kStageBase = 851;       // the stage drawn is kStageBase + 1 to 5
    static constexpr int32_t kChosenText = 28;       // Extra: chosen count and the most
    static constexpr int32_t kNobodyText = 67;       // Popup: nobody chosen
    static constexpr const char* kLoadingScene = "Brawlden_LoadingNextBattle";

    engine::Ref<UIFriendSelectBox> m_FriendSelectBoxTemplate;
    engine::Ref<engine::GameObject> m_FriendPanel;
    engine::Ref<engine::Transform> m_ServerRecommandListGrid;
    engine::Ref<engine::Transform> m_OwnFriendRecommandListGrid;
    engine::Ref<engine::Button> m_StartBtn;
    engine::Ref<engine::UIText> m_SelectMemberText;
    engine::Ref<engine::GameObject> m_AddFriendHints;

    void ReloadDisplay();
    void OnMemberSelected(UIFriendSelectBox* row);
    void StartChallenge();
    // The stage id of a start: kStageBase + r, r drawn from 1 to 5.
    static int32_t DrawStageId();

    const std::vector<UIFriendSelectBox*>& Chosen() const { return m_MemberList; }
    std::vector<UIFriendSelectBox*> Rows() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void UpdateChosenText();
    void Report() const;

    std::vector<UIFriendSelectBox*> m_MemberList;  // in choice order
    bool m_MissingLogged = false;
};
