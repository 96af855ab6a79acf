#pragma once
// ChestSpawned — the record on a spawned chest that ties it to the spawner
// that counted it. It reports once, at the chest unit's death or at the
// chest object's destruction, whichever comes first.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class EnemySpawner;

class ChestSpawned : public engine::Component {
    BD_REFLECT_OBJECT(ChestSpawned)
public:
    static constexpr float DESTROY_DELAY = 3.0f;  // seconds before a reported chest is removed

    engine::Ref<EnemySpawner> bornSpawner;  // spawner that counted it; none once reported

    // Stores the spawner and counts the chest up the spawner tree.
    void init(EnemySpawner* spawner);
    // The "onDie" message, or the object's destruction: reports once.
    void onDie();
    void onDieMessage(engine::Component* killer);

    void OnDestroyed() override;

private:
    // Reports the death to the spawner once; false when already reported.
    bool report();
};
