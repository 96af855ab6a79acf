/*
 * Turns the driver's final counts into a paid reward and shows the result. OnCreated subscribes to
 * the win event and OnStarted then hides the object, so the panel waits unseen until
 * StartEndingAnimation runs. That method reads the outcome from the driver, has the inventory work
 * out the payment, fills the texts and only then shows the panel. OnDestroyed takes the
 * subscription back.
 */
#include "social/battle/UIFriendChallengeEndPanel.h"

#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "engine/core/events/Delegate.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIFriendChallengeEndPanel)

void UIFriendChallengeEndPanel::Reflect(engine::TypeBuilder<UIFriendChallengeEndPanel>& type) {
    using P = UIFriendChallengeEndPanel;
    type.Base<engine::Component>()
        .Field("m_NormalPointGain", &P::m_NormalPointGain)
        .Field("m_TimePointGain", &P::m_TimePointGain)
        .Field("m_CrystalGain", &P::m_CrystalGain)
        .Field("m_ExitGroup", &P::m_ExitGroup)
        .Field("m_WinningGroup", &P::m_WinningGroup)
        .Field("m_TimeupGroup", &P::m_TimeupGroup)
        .Method("StartEndingAnimation", &P::StartEndingAnimation);
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void Write(const engine::Ref<engine::UIText>& text, int32_t value) {
    if (engine::UIText* t = text.Get()) t->SetText(std::to_string(value));
}

}  // namespace

// For example, 20 mobs, 2 crystals and the boss make 20 + 3 * 2 + 9 = 35.
int32_t UIFriendChallengeEndPanel::Kills(int32_t mobs, int32_t crystals, bool bossKilled) {
    return mobs + kCrystalKills * crystals + (bossKilled ? kBossKills : 0);
}

void UIFriendChallengeEndPanel::OnCreated() {
    if (BattleLogicController* driver = BattleLogicController::findInstance()) {
        m_BattleLogic = engine::Ref<BattleLogicController>(driver);
        driver->battleWinEvent.Add(engine::Delegate<void()>(this, &UIFriendChallengeEndPanel::StartEndingAnimation));
    }
}

void UIFriendChallengeEndPanel::OnStarted() { gameObject()->SetActive(false); }

void UIFriendChallengeEndPanel::OnDestroyed() {
    // The reference is read again because the driver may be gone before the panel is.
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->battleWinEvent.Remove(engine::Delegate<void()>(this, &UIFriendChallengeEndPanel::StartEndingAnimation));
    m_BattleLogic = {};
}

void UIFriendChallengeEndPanel::StartEndingAnimation() {
    Inventory* inv = Inventory::mainInstance();
    const BattleLogicController* driver = m_BattleLogic.Get();
    // Checked before anything is paid or shown, as the same win event can be raised in other stage
    // types.
    if (!inv || !driver || inv->battleStageType() != StageType::FriendChallenge) return;
    Show(m_WinningGroup, false);
    Show(m_TimeupGroup, false);
    // Both conditions are needed: the event also comes when the clock runs out, and a time limit
    // of 0 counts as time up even in the WINNING state.
    const bool won =
        driver->m_GameState == BattleLogicController::BattleState::WINNING && driver->m_TimeLimitSecond > 0;
    const int32_t kills = Kills(driver->m_MobKillCount, driver->m_CrystalKillCount, driver->m_IsBossKilled);
    int32_t killPoints = 0, timePoints = 0, crystals = 0;
    // This call pays the player as well as filling the last three arguments, so every run of this
    // method past the checks above pays once more. Note that crystals is the amount gained, not
    // the number of crystals destroyed.
    inv->gainFriendChallengeStageReward(inv->battleStageInfo.Get(), won, kills, driver->m_TimeLimitSecond, killPoints,
                                        timePoints, crystals);
    Write(m_NormalPointGain, killPoints);
    Write(m_TimePointGain, timePoints);
    Write(m_CrystalGain, crystals);
    Show(m_WinningGroup, won);
    Show(m_TimeupGroup, !won);
    Show(m_ExitGroup, true);
    // Shown last, so the panel never appears with old figures or with both groups hidden.
    gameObject()->SetActive(true);
    // The line is put together only when something is listening.
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say(std::string("challenge: end ") + (won ? "won" : "time up") + ", kill points " +
                            std::to_string(killPoints) + ", time points " + std::to_string(timePoints) + ", crystals " +
                            std::to_string(crystals));
}
