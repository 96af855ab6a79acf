#pragma once
// UIBossWarning — the warning that plays when a boss appears. Once its
// "BossWarning" animation has stopped it tells the driver
// (BattleLogicController::BossWarningEnd, which starts the world boss clock)
// and hides. A boss arriving while it plays restarts it; each boss ends it
// once, so two bosses in a row call BossWarningEnd twice. The sound source plays only with the effects setting on.
// Hidden until the first boss; it leaves the driver's event at its
// destruction.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class Animation;
class AudioSource;
}  // namespace engine

class BattleLogicController;
class UnitSpawned;

class UIBossWarning : public engine::Component {
    BD_REFLECT_OBJECT(UIBossWarning)
public:
    engine::Ref<engine::AudioSource> m_AudioSource;    // on the same object
    engine::Ref<engine::Animation> m_Animation;        // on the same object
    engine::Ref<BattleLogicController> m_BattleLogic;  // the driver

    void OnBossAppear(UnitSpawned* unitSpawned);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Routine WaitForTheEnd();
    int m_PendingEnds = 0;  // bosses announced since the warning last ended
};
