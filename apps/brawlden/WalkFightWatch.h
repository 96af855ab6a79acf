#pragma once
// WalkFightWatch — a walk's view of a stage battle (made with the walk's
// pilot, so it lives as long as the stage scene): every computer-driven
// unit that joins the battle is watched by a FightWatch, and when the scene
// goes it prints
//   watch: stalled <unit> (<what>) at <s> s     for each stall seen
//   watch: stalled units <n>, attacking <p> %
// so a walk through a battle shows the fight was sound. It only reads the
// units.

#include <set>

#include "FightWatch.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class WalkFightWatch : public engine::Component {
    BD_REFLECT_OBJECT(WalkFightWatch)
public:
    const FightWatch& Watch() const { return m_Watch; }

protected:
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    FightWatch m_Watch;
    std::set<int64_t> m_Watched;  // instance ids of the units watched
};
