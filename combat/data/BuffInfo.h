#pragma once
// BuffInfo — an authored buff: one modifier slot changed by a fixed amount
// for a time, with an optional visual on a bone of the unit's model. Lives
// on a template; skill levels, skill events, bullets and traps refer to it.

#include <string>

#include "combat/data/UnitAttribModifierEnum.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

class BuffInfo : public engine::Component {
    BD_REFLECT_OBJECT(BuffInfo)
public:
    UnitAttribModifierEnum modifierType = UnitAttribModifierEnum::HP_MAX_ADD;  // the slot changed
    int32_t modifierValue = 0;                      // amount added to the slot (negative: a debuff)
    float duration = 0;                             // lifetime in seconds from the moment it is added
    int32_t collisionGroup = 0;                     // buffs collide only within one group
    int32_t cleanLevel = 0;                         // level tested by cleaning
    bool keepAtDead = false;                        // survives death and is never cleaned
    engine::Ref<engine::Texture2D> icon;            // display picture
    engine::Ref<engine::Transform> attachmentPrefab;  // visual copied onto the unit while it lasts, or none
    std::string attachBoneName;                     // bone that carries the attachment

    // Same slot, same group and values of the same sign (0 counts as positive).
    bool isColliding(const BuffInfo& other) const {
        return modifierType == other.modifierType && collisionGroup == other.collisionGroup &&
               ((modifierValue ^ other.modifierValue) >= 0);
    }
};
