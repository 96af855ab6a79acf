/*
 * Decides what the player sees after a death or at the end of a match: a timed revive, the revive
 * buttons, the auto-aim question or the offer to double the reward. StartUp waits for the own unit
 * and subscribes to its attribute event and the room's state event. A death leads through
 * ShowPanel to a delayed UpdatePanel, which picks the layout; a finished room leads to
 * ShowDoubleRewardPanel. The panel is left through the revive event or a result event that carries
 * the doubling. It stays hidden between uses, so those events have to reopen it.
 */
#include "arena/hud/retry/RetryPanel.h"

#include <string>

#include "arena/runtime/InventoryNet.h"
#include "engine/core/routine/Wait.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(Zestrun::RetryPanel)

namespace Zestrun {
namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
// A component is shown or hidden through its game object, so everything on that object goes with
// it.
void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
// Having no room counts as free-for-all, which also decides which result event ResultEvent picks.
bool FreeForAll() {
    const LobbyManager* room = LobbyManager::I();
    return !room || room->RoomOption->mode() == static_cast<uint32_t>(RoomMode::ROOM_MODE_FREE_FOR_ALL);
}
int32_t GoldCoins() {
    const InventoryNet* inventory = InventoryNet::I();
    return inventory ? inventory->playerInfo->Goldcoin : 0;
}

}  // namespace

void RetryPanel::Reflect(engine::TypeBuilder<RetryPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ReviveButton", &RetryPanel::m_ReviveButton)
        .Field("m_AdReviveButton", &RetryPanel::m_AdReviveButton)
        .Field("m_QuitButton", &RetryPanel::m_QuitButton)
        .Field("m_AutoReviveObj", &RetryPanel::m_AutoReviveObj)
        .Field("m_AutoReviveCDText", &RetryPanel::m_AutoReviveCDText)
        .Field("m_AutoAimObj", &RetryPanel::m_AutoAimObj)
        .Field("m_DoubleRewardObj", &RetryPanel::m_DoubleRewardObj)
        .Field("m_ResultText", &RetryPanel::m_ResultText)
        .Field("m_WinTitle", &RetryPanel::m_WinTitle)
        .Field("m_LoseTitle", &RetryPanel::m_LoseTitle)
        .Field("m_AdCountPanel", &RetryPanel::m_AdCountPanel)
        .Field("m_ReviveFunc", &RetryPanel::m_ReviveFunc)
        .Field("m_JoystickModeFunc", &RetryPanel::m_JoystickModeFunc)
        .Field("m_ShowResultFunc", &RetryPanel::m_ShowResultFunc)
        .Field("m_ShowTeamResultFunc", &RetryPanel::m_ShowTeamResultFunc)
        .Method("UpdatePanel", &RetryPanel::UpdatePanel)
        .Method("ShowDoubleRewardPanel", &RetryPanel::ShowDoubleRewardPanel)
        .Method("OnReviveBtnPress", &RetryPanel::OnReviveBtnPress)
        .Method("OnAdReviveBtnPress", &RetryPanel::OnAdReviveBtnPress)
        .Method("OnQuitBtnPress", &RetryPanel::OnQuitBtnPress)
        .Method("OnSetAutoAimMode", &RetryPanel::OnSetAutoAimMode)
        .Method("OnCancelAutoAimMode", &RetryPanel::OnCancelAutoAimMode)
        .Method("OnDoubleBtnPress", &RetryPanel::OnDoubleBtnPress)
        .Method("OnCancelDoubleBtnPress", &RetryPanel::OnCancelDoubleBtnPress);
}

LobbyManager::LobbyPlayer* RetryPanel::m_LobbyPlayer() const {
    LobbyManager* room = LobbyManager::I();
    return room ? room->GetLobbyPlayer(room->PlayerIndex) : nullptr;
}

void RetryPanel::OnStarted() { StartRoutine(StartUp()); }

engine::Routine RetryPanel::StartUp() {
    // The parts are hidden before the first wait, so they do not show while the room and the unit
    // are still missing.
    ShowButtons(false);
    Show(m_AutoReviveObj.Get(), false);
    Show(m_AutoAimObj.Get(), false);
    Show(m_DoubleRewardObj.Get(), false);
    while (!LobbyManager::I()) co_yield engine::WaitNextFrame{};
    LobbyManager::LobbyPlayer* own = nullptr;
    while (!(own = m_LobbyPlayer()) || !own->m_Unit) co_yield engine::WaitNextFrame{};
    m_PlayerDummy = own->m_Unit;
    m_PlayerDummy->UnitAttribUpdateEvent.Add({this, &RetryPanel::OnUnitAttribChanged});
    LobbyManager::I()->OnRoomStateChange.Add({this, &RetryPanel::ShowResultPanel});
    // Marks that both handlers are attached; a panel destroyed while StartUp still waits has
    // nothing to remove.
    m_Listening = true;
    // Hiding the panel ends this routine after this step.
    gameObject()->SetActive(false);
}

void RetryPanel::OnDestroyed() {
    if (!m_Listening) return;
    m_Listening = false;
    // The unit normally ends with the panel; one that outlives it must not
    // call into a destroyed panel.
    if (DummyUnit* unit = m_PlayerDummy.Get()) unit->UnitAttribUpdateEvent.Remove({this, &RetryPanel::OnUnitAttribChanged});
    // IsDestroy is asked first, so I() is not called once the manager reports its end.
    if (!LobbyManager::IsDestroy())
        if (LobbyManager* room = LobbyManager::I()) room->OnRoomStateChange.Remove({this, &RetryPanel::ShowResultPanel});
}

void RetryPanel::OnUnitAttribChanged() {
    DummyUnit* unit = m_PlayerDummy.Get();
    if (!unit) return;
    if (unit->m_UnitAttrib->curhp() == 0 || unit->LatestActionEnum() == ActionEnum::DIE) {
        ShowPanel();
        return;
    }
    // A living unit in a running match closes the panel, for instance after a revive. In other
    // room states an attribute change leaves it open, so the offer at the end of a match stays.
    const LobbyManager* room = LobbyManager::I();
    if (room && room->GetRoomState() == RoomState::ROOM_STATE_PLAYING) {
        // The buttons may stand outside the panel (the scene's revive
        // button does): they go with it.
        ShowButtons(false);
        gameObject()->SetActive(false);
    }
}

// IsInvoking covers the delay, while the panel is still hidden, and the active check covers the
// time after it has opened.
void RetryPanel::ShowPanel() {
    // A death reported twice (HP and the death itself) lays the panel out once.
    if (!gameObject()->activeInHierarchy() && !IsInvoking("UpdatePanel")) Invoke("UpdatePanel", kDelay);
}

void RetryPanel::ShowButtons(bool shown) {
    Show(m_ReviveButton.Get(), shown);
    Show(m_AdReviveButton.Get(), shown);
    Show(m_QuitButton.Get(), shown);
}

void RetryPanel::UpdatePanel() {
    if (!FreeForAll()) {
        // The panel must be active before the countdown starts, since hiding it ends its routines.
        gameObject()->SetActive(true);
        ShowButtons(false);
        Show(m_AutoReviveObj.Get(), true);
        Show(m_AutoAimObj.Get(), false);
        Show(m_DoubleRewardObj.Get(), false);
        // Drops a countdown that is still running, so two of them cannot both fire the revive
        // event.
        StopAllRoutines();
        StartRoutine(waitSeconds());
        return;
    }
    const LobbyManager::LobbyPlayer* own = m_LobbyPlayer();
    // A count of zero, or no own record, falls through to the auto-aim question or the reward
    // offer.
    if (own && own->m_ReviveCount != 0) {
        gameObject()->SetActive(true);
        ShowButtons(true);
        // Exactly kRevivePrice coins are enough. OnReviveBtnPress checks again, because the coins
        // may change while the button shows.
        if (m_ReviveButton) m_ReviveButton->SetInteractable(GoldCoins() >= kRevivePrice);
        Show(m_AutoReviveObj.Get(), false);
        Show(m_AutoAimObj.Get(), false);
        Show(m_DoubleRewardObj.Get(), false);
        return;
    }
    const GameConfigManager* config = GameConfigManager::I();
    // Without a config the question counts as answered, since there would be nowhere to store the
    // answer.
    const bool answered = !config || config->AutoAimTips->Value() > 0;
    const uint32_t level = m_PlayerDummy ? m_PlayerDummy->m_UnitAttrib->level() : 0;
    if (answered || level > kAutoAimQuestionLevel) {
        ShowDoubleRewardPanel();
        return;
    }
    gameObject()->SetActive(true);
    Show(m_AutoAimObj.Get(), true);
    ShowButtons(false);
    Show(m_AutoReviveObj.Get(), false);
    Show(m_DoubleRewardObj.Get(), false);
}

engine::Routine RetryPanel::waitSeconds() {
    // Zero is shown too, but not waited on: a start of 3 would show 3, 2, 1, 0 with three
    // one-second waits.
    for (int32_t count = kAutoReviveCount;; --count) {
        if (m_AutoReviveCDText) m_AutoReviveCDText->SetText(std::to_string(count));
        if (count < 1) break;
        co_yield engine::WaitForSecondsRealtime{1};
    }
    // The revive event comes before the hiding, which ends this routine.
    m_ReviveFunc.Invoke();
    gameObject()->SetActive(false);
}

void RetryPanel::ShowResultPanel(RoomState state) {
    if (state == RoomState::ROOM_STATE_FINISHED) Invoke("ShowDoubleRewardPanel", kDelay);
}

// The result points into the room's own ranking data, so callers use it at once and do not keep
// it; null means no room, no ranking or no own entry.
const Pb::RankInfo* RetryPanel::OwnRank() {
    const LobbyManager* room = LobbyManager::I();
    if (room && room->RankData)
        for (const Pb::RankInfo& entry : room->RankData->rankinfos())
            if (entry.id() == room->PlayerIndex) return &entry;
    return nullptr;
}

// A kill landing just before the death may be ranked after the offer
// opened: while it shows, the offer follows the own score, so it names the
// score the result doubles.
void RetryPanel::OnFrame() {
    const engine::GameObject* offer = m_DoubleRewardObj.Get();
    if (!m_ResultText || !offer || !offer->activeSelf()) return;
    if (const Pb::RankInfo* mine = OwnRank()) {
        const std::string score = std::to_string(mine->score());
        // The text is compared first, so it is only written when the score has changed.
        if (m_ResultText->text() != score) m_ResultText->SetText(score);
    }
}

void RetryPanel::ShowDoubleRewardPanel() {
    const Pb::RankInfo* mine = OwnRank();
    // Without an own entry there is no score to double, so the plain result opens directly.
    if (!mine) {
        OnCancelDoubleBtnPress();
        return;
    }
    if (m_ResultText) m_ResultText->SetText(std::to_string(mine->score()));
    gameObject()->SetActive(true);
    ShowButtons(false);
    Show(m_AutoReviveObj.Get(), false);
    Show(m_AutoAimObj.Get(), false);
    Show(m_DoubleRewardObj.Get(), true);
    Show(m_WinTitle.Get(), false);
    Show(m_LoseTitle.Get(), false);
}

void RetryPanel::OnReviveBtnPress() {
    InventoryNet* inventory = InventoryNet::I();
    if (!inventory || inventory->playerInfo->Goldcoin < kRevivePrice) return;
    // Paid before the event, so its handlers already see the reduced coins.
    inventory->playerInfo->Goldcoin -= kRevivePrice;
    m_ReviveFunc.Invoke();
    gameObject()->SetActive(false);
}

void RetryPanel::OnAdReviveBtnPress() {
    if (!m_AdCountPanel) return;
    engine::Ref<RetryPanel> self(this);
    // The revive happens in this callback, not on the press; the Ref lets it do nothing if the
    // panel is gone by then.
    m_AdCountPanel->SetupTime(kCountSeconds, [self] {
        if (RetryPanel* panel = self.Get()) {
            panel->m_ReviveFunc.Invoke();
            panel->gameObject()->SetActive(false);
        }
    });
}

void RetryPanel::AnswerAutoAim(int mode) {
    if (GameConfigManager* config = GameConfigManager::I()) {
        config->AutoAimMode->Value(mode);
        if (mode == 1) m_JoystickModeFunc.Invoke();
        // This is what makes UpdatePanel treat the question as answered, so it must be stored
        // before the call below, or the same question would open again.
        config->AutoAimTips->Value(1);
    }
    UpdatePanel();
}

void RetryPanel::OnSetAutoAimMode() { AnswerAutoAim(1); }

void RetryPanel::OnCancelAutoAimMode() { AnswerAutoAim(0); }

RetryPanel::ShowResultEvent& RetryPanel::ResultEvent() {
    return FreeForAll() ? m_ShowResultFunc : m_ShowTeamResultFunc;
}

void RetryPanel::OnDoubleBtnPress() {
    // The panel is already hidden when the count begins; the callback needs only the object, not
    // an active panel.
    gameObject()->SetActive(false);
    if (!m_AdCountPanel) return;
    engine::Ref<RetryPanel> self(this);
    m_AdCountPanel->SetupTime(kCountSeconds, [self] {
        // The event is chosen when the callback runs, from the room mode at that moment.
        if (RetryPanel* panel = self.Get()) panel->ResultEvent().Invoke(true);
    });
}

void RetryPanel::OnCancelDoubleBtnPress() {
    // Hidden first, so the offer is gone when the handlers open the result. ShowDoubleRewardPanel
    // also comes here when it has no own entry.
    gameObject()->SetActive(false);
    ResultEvent().Invoke(false);
}

}  // namespace Zestrun
