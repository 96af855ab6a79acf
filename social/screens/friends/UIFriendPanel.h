#pragma once
// UIFriendPanel — the friends hub: four tab pages (friend challenge, dig
// gold, friend list, requests) in one of two modes (challenge or dig gold).
//
// The selected tab is the one whose button is not interactable, and a page
// is shown exactly when its button is not interactable. The pages are
// hidden at creation, so the hub shows no page until a switch runs: what
// opens the hub runs a mode switch and then a tab switch. The list and
// request tabs keep the mode, the title and the help buttons.
//
// The red hint on the requests tab follows the friend manager's request
// list, only while the manager is ready (during a load it keeps its state).
// The hub listens to the manager's request changes while it is enabled.
// Every authored part is optional.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class UIFriendPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFriendPanel)
public:
    static constexpr int32_t kChallengeTitleText = 38;  // Extra: the friend-challenge title
    static constexpr int32_t kDigGoldTitleText = 37;    // Extra: the dig-gold title

    engine::Ref<engine::UIText> m_Title;
    engine::Ref<engine::Button> m_ChallengeBtn;
    engine::Ref<engine::Button> m_DigGoldBtn;
    engine::Ref<engine::Button> m_FdListBtn;
    engine::Ref<engine::Button> m_MsgListBtn;
    engine::Ref<engine::GameObject> m_ChallengePanel;
    engine::Ref<engine::GameObject> m_DigGoldPanel;
    engine::Ref<engine::GameObject> m_FdListPanel;
    engine::Ref<engine::GameObject> m_MsgListPanel;
    engine::Ref<engine::GameObject> m_MsgHints;               // the red hint on the requests tab
    engine::Ref<engine::GameObject> m_ChallengeHintsButton;   // the challenge mode's help
    engine::Ref<engine::GameObject> m_DigHintsButton;         // the dig-gold mode's help

    void SwitchToChallengePanel();
    void SwitchToDigGoldPanel();
    void SwitchtoFdListPanel();
    void SwitchToMsgListPanel();
    void RefreshRedHints();
    // Shows each page exactly when its tab button is not interactable.
    void UpdatePanelStatus();

    // "challenge", "diggold", "list", "requests" or "none"; the mode "challenge" or "diggold".
    std::string SelectedTab() const;
    std::string Mode() const { return m_ChallengeMode ? "challenge" : "diggold"; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // The tab's button not interactable, the three others interactable.
    void Select(const engine::Ref<engine::Button>& selected);
    // Mode switches: the mode's tab, title and help shown, the other's hidden.
    void SetMode(bool challenge);
    void Report() const;

    bool m_ChallengeMode = false;  // the mode last set by a mode switch
};
