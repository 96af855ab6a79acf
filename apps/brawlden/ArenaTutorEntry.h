#pragma once
// ArenaTutorEntry — the road into the arena's offline tutorial, as the
// arena top bar's gift button takes it: the room replica is emptied, then
// the tutorial map (stage 1000's) is loaded through the loading scene with
// the tutorial's battle scene over it. Runs once, before its first frame.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ArenaTutorEntry : public engine::Component {
    BD_REFLECT_OBJECT(ArenaTutorEntry)
public:
    static constexpr const char* kMapScene = "ArenaTutorMap";
    static constexpr const char* kBattleScene = "BattleSceneTutor";

protected:
    void OnStarted() override;
};
