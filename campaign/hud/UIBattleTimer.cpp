/*
 * Shows the wave numbers by event and the remaining time by polling the driver each frame.
 * OnStarted hides the clock, joins the spawner's and the driver's events and disables the
 * component; onBattleStart enables it again only for the timed stage types. From then on OnFrame
 * reads the driver's time limit and rewrites a text when its number differs from the last one
 * shown. The wave texts do not depend on that switch, since SetWaveNumber is called by the
 * spawner.
 */
#include "campaign/hud/UIBattleTimer.h"

#include <algorithm>
#include <string>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/spawn/EnemySpawner.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/ui/UIText.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"

BD_REGISTER_TYPE(UIBattleTimer)

void UIBattleTimer::Reflect(engine::TypeBuilder<UIBattleTimer>& type) {
    type.Base<engine::Component>()
        .Field("m_TimerGroup", &UIBattleTimer::m_TimerGroup)
        .Field("m_SecondLeft", &UIBattleTimer::m_SecondLeft)
        .Field("m_MiliSecondLeft", &UIBattleTimer::m_MiliSecondLeft)
        .Field("m_WaveCur", &UIBattleTimer::m_WaveCur)
        .Field("m_WaveMax", &UIBattleTimer::m_WaveMax);
}

namespace {
void SetText(engine::UIText* text, std::string value) {
    if (text) text->SetText(std::move(value));
}
}  // namespace

void UIBattleTimer::OnStarted() {
    if (engine::Transform* group = m_TimerGroup.Get()) group->gameObject()->SetActive(false);
    // The displayed time is never negative, so INT_MIN matches no real value and the first frame
    // writes both texts.
    m_LastDisplaySecond = INT_MIN;
    m_LastDisplaySubSecond = INT_MIN;
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    if (driver) {
        if (EnemySpawner* spawner = driver->m_EnemySpawnerRoot.Get()) {
            spawner->waveNumberChanged.Add({this, &UIBattleTimer::SetWaveNumber});
            // The spawner is remembered so that OnDestroyed leaves the event of the very object
            // joined here, without going through the driver again.
            m_Spawner = spawner;
        }
        driver->battleStartEvent.Add({this, &UIBattleTimer::onBattleStart});
    }
    SetEnabled(false);
}

void UIBattleTimer::OnDestroyed() {
    if (EnemySpawner* spawner = m_Spawner.Get()) spawner->waveNumberChanged.Remove({this, &UIBattleTimer::SetWaveNumber});
    m_Spawner = nullptr;
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->battleStartEvent.Remove({this, &UIBattleTimer::onBattleStart});
    m_BattleLogic = nullptr;
}

void UIBattleTimer::SetWaveNumber(int current, int max) {
    SetText(m_WaveCur.Get(), std::to_string(current));
    SetText(m_WaveMax.Get(), std::to_string(max));
}

void UIBattleTimer::onBattleStart() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // Taken before the stage type is checked, so m_TotalSecondLeft holds the starting time in
    // untimed stages too.
    if (BattleLogicController* driver = m_BattleLogic.Get()) m_TotalSecondLeft = driver->m_TimeLimitSecond;
    const StageInfo* stage = inv->battleStageInfo.Get();
    // Without a stage the type counts as Normal, which leaves the clock hidden and the component
    // disabled.
    const StageType type = stage ? stage->stageType : StageType::Normal;
    if (type != StageType::FriendChallenge && type != StageType::DefenseChallenge &&
        type != StageType::WorldBossChallenge)
        return;
    if (engine::Transform* group = m_TimerGroup.Get()) group->gameObject()->SetActive(true);
    SetEnabled(true);
}

void UIBattleTimer::OnFrame() {
    BattleLogicController* driver = m_BattleLogic.Get();
    engine::Transform* group = m_TimerGroup.Get();
    if (!driver || !group || !group->gameObject()->activeInHierarchy()) return;
    engine::StepProfile::Scope scope(engine::StepProfile::Hud);
    // A time limit that has run below zero is shown as 0 and \":00\", not as negative numbers.
    const float t = std::max(0.0f, driver->m_TimeLimitSecond);
    m_TotalSecondLeft = t;
    const int s = static_cast<int>(t);
    if (s != m_LastDisplaySecond) {
        m_LastDisplaySecond = s;
        SetText(m_SecondLeft.Get(), std::to_string(s));
    }
    // Both casts cut off instead of rounding, so the clock never shows more time than is left:
    // 7.0625 gives s = 7 and h = 6, shown as \"7\" and \":06\".
    const int h = static_cast<int>((t - static_cast<float>(s)) * 100);
    if (h != m_LastDisplaySubSecond) {
        m_LastDisplaySubSecond = h;
        SetText(m_MiliSecondLeft.Get(), CompositeFormat::Format(":{0:D2}", h));
    }
}
