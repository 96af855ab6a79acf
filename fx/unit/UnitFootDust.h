#pragma once
// UnitFootDust — the dust a walking unit kicks up where the ground has a
// dust area. The area the unit stands on sets the current emitter; the
// unit writes IsWalking. Walking starts each particle emitter of the
// current dust that is not playing; standing still stops their emission.
// The component is enabled exactly while the unit walks.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class UnitFootDust : public engine::Component {
    BD_REFLECT_OBJECT(UnitFootDust)
public:
    engine::Ref<engine::Transform> currentDust;  // emitters of the dust area underfoot, or none

    bool IsWalking() const { return isWalking; }
    void SetIsWalking(bool value);
    // The dust area underfoot changed (none: no dust here).
    void SetCurrentDust(engine::Transform* dust);

private:
    bool isWalking = false;  // the unit walks
};
