#pragma once
// ArenaDataProbe — walks the arena's data layer in the ArenaData scene and
// logs one line per step: the loaded tables and a few lookups, the JSON and
// scrambled CSV forms of a table, the player record from the stored
// preferences, the server clock's next reset, the camera rig's zoom and
// return, the effect pool, and a purchase of 50 cash (stored when the
// record ends, so the next run starts with 50 less).

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

class ArenaDataProbe : public engine::Component {
    BD_REFLECT_OBJECT(ArenaDataProbe)
public:
    static constexpr int32_t kPrice = 50;  // the cash the demo spends

protected:
    void OnStarted() override;

private:
    engine::Routine Walk();
};
