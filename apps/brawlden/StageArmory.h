#pragma once
// StageArmory — arms the profile's weapons for a stage scene of the sample
// content. The profile's weapon definitions (Data/InvItemInfoRes) name no
// weapon model: the profile's tables are read by programs without the
// battle's weapon types. A character whose equipped or default weapon has no
// model fights without a normal attack, so at its creation, before the
// battle driver builds and dresses the team, the armory gives every weapon
// definition of the profile that has no model the scene's weapon of the same
// weapon type. Definitions with a model of their own keep it; a type without
// a weapon here stays unarmed. Like the wave fight's arming, the change holds
// for the rest of the run.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class AbstractWeaponOnHand;

class StageArmory : public engine::Component {
    BD_REFLECT_OBJECT(StageArmory)
public:
    std::vector<engine::Ref<AbstractWeaponOnHand>> weapons;  // one model per weapon type (its own weaponType)

    void OnCreated() override;
};
