#pragma once
// UnitBossEffect — puts a lasting effect on the spine of a boss once its
// model is ready; works once and then disables itself.

#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class Unit;

class UnitBossEffect : public engine::Component {
    BD_REFLECT_OBJECT(UnitBossEffect)
public:
    engine::Ref<engine::Transform> m_EffectPrefab;  // the effect template (authored)
    engine::Ref<Unit> m_TargetUnit;                 // the unit on this object

    void OnStarted() override;
    void OnFrame() override;
};
