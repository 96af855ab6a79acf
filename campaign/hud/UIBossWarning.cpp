/*
 * Plays a warning for each boss spawn and reports its end to the driver. OnBossAppear shows the
 * object, restarts the animation and replaces the waiting routine; WaitForTheEnd polls the
 * animation once a frame, then calls the driver and hides the object. m_PendingEnds links the two,
 * carrying the number of bosses still to be reported across restarts.
 */
#include "campaign/hud/UIBossWarning.h"

#include <utility>

#include "campaign/config/GameConfigManager.h"
#include "campaign/driver/BattleLogicController.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UIBossWarning)

void UIBossWarning::Reflect(engine::TypeBuilder<UIBossWarning>& type) { type.Base<engine::Component>(); }

void UIBossWarning::OnCreated() {
    m_AudioSource = gameObject()->GetComponent<engine::AudioSource>();
    m_Animation = gameObject()->GetComponent<engine::Animation>();
    BattleLogicController* driver = BattleLogicController::findInstance();
    m_BattleLogic = driver;
    if (driver) driver->bossSpawnEvent.Add({this, &UIBossWarning::OnBossAppear});
    gameObject()->SetActive(false);
}

void UIBossWarning::OnDestroyed() {
    if (BattleLogicController* driver = m_BattleLogic.Get())
        driver->bossSpawnEvent.Remove({this, &UIBossWarning::OnBossAppear});
    m_BattleLogic = nullptr;
}

void UIBossWarning::OnBossAppear(UnitSpawned* unitSpawned) {
    (void)unitSpawned;
    gameObject()->SetActive(true);
    // IsValid is tested first so that I() is not used without a valid manager; in that case the
    // source is disabled.
    if (engine::AudioSource* source = m_AudioSource.Get())
        source->SetEnabled(GameConfigManager::IsValid() && GameConfigManager::I()->EnableSFX->Value());
    if (engine::Animation* animation = m_Animation.Get()) {
        animation->Stop();  // a second boss restarts the warning
        animation->Play("BossWarning");
    }
    // One check serves every boss announced: the routine would not outlive
    // the deactivation that the first end makes.
    ++m_PendingEnds;
    // The earlier wait is dropped so that a single routine reads the counter and hides the object.
    StopAllRoutines();
    StartRoutine(WaitForTheEnd());
}

engine::Routine UIBossWarning::WaitForTheEnd() {
    for (;;) {
        engine::Animation* animation = m_Animation.Get();
        if (!animation || !animation->isPlaying()) break;
        co_yield nullptr;
    }
    // The counter is cleared as it is read, so no boss is reported twice. Hiding comes last
    // because deactivation ends this routine.
    for (int n = std::exchange(m_PendingEnds, 0); n > 0; --n)
        if (BattleLogicController* driver = m_BattleLogic.Get()) driver->BossWarningEnd();
    gameObject()->SetActive(false);
}
