#pragma once
// Spawner — a sample component that copies a template when told to (by
// name, e.g. from a bound event) and places the copy at its own position.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/object/Ref.h"

class Spawner : public engine::Component {
    BD_REFLECT_OBJECT(Spawner)
    engine::Ref<engine::GameObject> m_Template;  // what to copy (a template in content)
    int m_Spawned = 0;                           // copies made so far

    void Spawn();
};
