#pragma once
// CharDependentEffect — on a skill's particle template: actions that run on
// every copy (initCommon), and actions that run only for one character
// (initVariations by the character's unique name id). The unit calls Init
// on a copy it spawns.

#include <cstdint>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class CharDependentEffect : public engine::Component {
    BD_REFLECT_OBJECT(CharDependentEffect)
public:
    struct PerCharAction {
        BD_REFLECT_RECORD(PerCharAction)
        int32_t nameId = 0;           // the character's unique name id
        engine::BoundEvent<> actions;  // what runs for it
    };

    engine::BoundEvent<> initCommon;           // runs for every character
    std::vector<PerCharAction> initVariations;  // per-character actions

    void Init(int nameId);
};
