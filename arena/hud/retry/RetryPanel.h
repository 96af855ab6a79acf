#pragma once
// Zestrun::RetryPanel — the death panel: the ways back into the match when
// the own unit dies, and the double-reward offer before the results.
//
// Start (a routine, one frame per wait): the buttons and groups hide; it
// waits for the replica and then for the own member, listens to the own
// unit's attribute updates and the room's state, and hides itself.
// A death (HP 0 or latest action DIE) lays the panel out 0.5 s later (a
// delayed call that runs while the panel is hidden), unless it shows:
//   team battle              -> automatic revive after 5, 4, ... 0 (real seconds)
//   free-for-all, revives    -> revive for 5 gold coins (interactable above 4),
//                               revive after the 15 s count panel, quit
//   free-for-all, no revives -> the auto-aim question when it was never
//                               answered and the unit's level is 4 or lower,
//                               else the double-reward offer
// An update with HP while the room plays hides the panel and its buttons,
// which may stand outside it (a revive). The
// room's FINISHED state offers the double reward 0.5 s later, whatever the
// panel showed. The offer without an own ranking entry shows the results at
// once, not doubled; accepting runs the count panel first.

#include <cstdint>

#include "arena/hud/retry/UIAdCountPanel.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "realtime/messages/RoomState.h"

namespace Zestrun {

class RetryPanel : public engine::Component {
    BD_REFLECT_OBJECT(RetryPanel)
public:
    // Shows a result panel; the argument is true when the reward is doubled.
    using ShowResultEvent = engine::BoundEvent<bool>;

    static constexpr int32_t kRevivePrice = 5;
    static constexpr float kCountSeconds = 15;
    static constexpr int32_t kAutoReviveCount = 5;
    static constexpr float kDelay = 0.5f;
    static constexpr uint32_t kAutoAimQuestionLevel = 4;  // asked up to this level

    engine::Ref<engine::Button> m_ReviveButton;
    engine::Ref<engine::Button> m_AdReviveButton;
    engine::Ref<engine::Button> m_QuitButton;
    engine::Ref<engine::GameObject> m_AutoReviveObj;
    engine::Ref<engine::UIText> m_AutoReviveCDText;
    engine::Ref<engine::GameObject> m_AutoAimObj;
    engine::Ref<engine::GameObject> m_DoubleRewardObj;
    engine::Ref<engine::UIText> m_ResultText;
    engine::Ref<engine::GameObject> m_WinTitle;
    engine::Ref<engine::GameObject> m_LoseTitle;
    engine::Ref<UIAdCountPanel> m_AdCountPanel;
    engine::BoundEvent<> m_ReviveFunc;
    engine::BoundEvent<> m_JoystickModeFunc;
    ShowResultEvent m_ShowResultFunc;
    ShowResultEvent m_ShowTeamResultFunc;
    engine::Ref<DummyUnit> m_PlayerDummy;  // the own unit, once known

    // The own room member, looked up in the replica (none before it is known).
    LobbyManager::LobbyPlayer* m_LobbyPlayer() const;

    void OnUnitAttribChanged();
    void ShowPanel();
    void UpdatePanel();
    void ShowResultPanel(RoomState state);
    void ShowDoubleRewardPanel();
    void OnReviveBtnPress();
    void OnAdReviveBtnPress();
    void OnQuitBtnPress() { ShowDoubleRewardPanel(); }
    void OnSetAutoAimMode();
    void OnCancelAutoAimMode();
    void OnDoubleBtnPress();
    void OnCancelDoubleBtnPress();

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // The own ranking row, or none.
    static const Pb::RankInfo* OwnRank();
    engine::Routine StartUp();
    engine::Routine waitSeconds();
    void ShowButtons(bool shown);
    void AnswerAutoAim(int mode);
    ShowResultEvent& ResultEvent();
    bool m_Listening = false;  // subscribed to the unit and the room
};

}  // namespace Zestrun
