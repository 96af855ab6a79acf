/*
 * Closes a world-boss fight: takes the points from the driver, writes them into the profile's
 * weekly best and total, then fills and shows the panel. The win event runs StartEndingAnimation
 * directly, while the lose event passes through CheckEndFunction first. Both paths end in the same
 * booking, which adds to the total at each call, so a fight must reach it once.
 */
#include "social/battle/UIWorldBossEndPanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/UILosingPanel.h"
#include "engine/core/events/Delegate.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "ui/popups/MenuWalkReport.h"

BD_REGISTER_TYPE(UIWorldBossEndPanel)

void UIWorldBossEndPanel::Reflect(engine::TypeBuilder<UIWorldBossEndPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_BasePointGain", &UIWorldBossEndPanel::m_BasePointGain)
        .Field("m_TopPointGain", &UIWorldBossEndPanel::m_TopPointGain)
        .Field("m_AccPointGain", &UIWorldBossEndPanel::m_AccPointGain)
        .Field("m_TopNewIcon", &UIWorldBossEndPanel::m_TopNewIcon)
        .Field("m_ExitGroup", &UIWorldBossEndPanel::m_ExitGroup)
        .Field("m_LosingPanel", &UIWorldBossEndPanel::m_LosingPanel)
        .Method("CheckEndFunction", &UIWorldBossEndPanel::CheckEndFunction)
        .Method("StartEndingAnimation", &UIWorldBossEndPanel::StartEndingAnimation);
}

namespace {

bool WorldBossStage() {
    const Inventory* inv = Inventory::mainInstance();
    return inv && inv->battleStageType() == StageType::WorldBossChallenge;
}

void SetText(const engine::Ref<engine::UIText>& label, int32_t value) {
    if (engine::UIText* t = label.Get()) t->SetText(std::to_string(value));
}

}  // namespace

int32_t UIWorldBossEndPanel::AddPoints(int32_t total, int32_t points) {
    // The sum is widened before it is added, so it cannot overflow: 2147483000 + 1000 gives
    // 2147484000, which is then held at 2147483647.
    const int64_t sum = int64_t(total) + int64_t(points);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void UIWorldBossEndPanel::OnCreated() {
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = engine::Ref<BattleLogicController>(driver);
    // Without a driver no event is joined, and OnDestroyed then finds an empty m_BattleLogic and
    // has nothing to remove.
    if (!driver) return;
    driver->battleWinEvent.Add(engine::Delegate<void()>(this, &UIWorldBossEndPanel::StartEndingAnimation));
    driver->battleLoseEvent.Add(engine::Delegate<void()>(this, &UIWorldBossEndPanel::CheckEndFunction));
}

void UIWorldBossEndPanel::OnStarted() { gameObject()->SetActive(false); }

void UIWorldBossEndPanel::OnDestroyed() {
    if (BattleLogicController* driver = m_BattleLogic.Get()) {
        driver->battleWinEvent.Remove(engine::Delegate<void()>(this, &UIWorldBossEndPanel::StartEndingAnimation));
        driver->battleLoseEvent.Remove(engine::Delegate<void()>(this, &UIWorldBossEndPanel::CheckEndFunction));
    }
    m_BattleLogic = engine::Ref<BattleLogicController>();
}

void UIWorldBossEndPanel::CheckEndFunction() {
    const BattleLogicController* driver = m_BattleLogic.Get();
    // With a revive count of 0 the defeat stops here and the profile stays as it was; from 1 on it
    // is booked like a win.
    if (WorldBossStage() && driver && driver->m_WorldBossReviveCount >= 1) StartEndingAnimation();
}

void UIWorldBossEndPanel::StartEndingAnimation() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !WorldBossStage()) return;
    if (UILosingPanel* losing = m_LosingPanel.Get()) losing->gameObject()->SetActive(false);
    // Hidden first, so the mark shows for this result alone and not for a state left in the scene.
    if (engine::GameObject* icon = m_TopNewIcon.Get()) icon->SetActive(false);
    const BattleLogicController* driver = m_BattleLogic.Get();
    const int32_t points = driver ? driver->m_WorldBossPoint : 0;
    // The comparison is strict: with a best of 500, a fight of 500 is no new best and one of 501
    // is.
    const bool newBest = inv->weeklyWorldBossTopPoint < points;
    if (newBest) {
        inv->weeklyWorldBossTopPoint = points;
        if (engine::GameObject* icon = m_TopNewIcon.Get()) icon->SetActive(true);
    }
    inv->weeklyWorldBossAccPoint = AddPoints(inv->weeklyWorldBossAccPoint, points);
    inv->IsDirty(true);
    // The labels are filled after the booking, so best and total already include this fight: a
    // total of 1200 and a fight of 300 show 1500.
    SetText(m_BasePointGain, points);
    SetText(m_TopPointGain, inv->weeklyWorldBossTopPoint);
    SetText(m_AccPointGain, inv->weeklyWorldBossAccPoint);
    if (engine::GameObject* exit = m_ExitGroup.Get()) exit->SetActive(true);
    gameObject()->SetActive(true);
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say("worldboss: end points " + std::to_string(points) + ", best " +
                            std::to_string(inv->weeklyWorldBossTopPoint) + ", total " +
                            std::to_string(inv->weeklyWorldBossAccPoint) + ", new best " + (newBest ? "on" : "off"));
}
