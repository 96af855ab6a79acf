#include "campaign/hud/UIBossWarning.h"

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
    if (engine::AudioSource* source = m_AudioSource.Get())
        source->SetEnabled(GameConfigManager::IsValid() && GameConfigManager::I()->EnableSFX->Value());
    if (engine::Animation* animation = m_Animation.Get()) animation->Play("BossWarning");
    StartRoutine(WaitForTheEnd());
}

engine::Routine UIBossWarning::WaitForTheEnd() {
    for (;;) {
        engine::Animation* animation = m_Animation.Get();
        if (!animation || !animation->isPlaying()) break;
        co_yield nullptr;
    }
    if (BattleLogicController* driver = m_BattleLogic.Get()) driver->BossWarningEnd();
    gameObject()->SetActive(false);
}
