#pragma once
// NPCAttribCPN — the stats of an enemy, boss or other computer unit, built
// from its NPC definition (set by the spawner or a summoning event before
// the unit starts). Its attributes are the definition's initial ones (the
// level does not scale them); at start it dresses its weapon, materials and
// parts; at death it hands the definition's experience to its killer.

#include "combat/stats/UnitAttribCPN.h"
#include "profile/defs/NPCInfo.h"

class NPCAttribCPN : public UnitAttribCPN {
    BD_REFLECT_OBJECT(NPCAttribCPN)
public:
    engine::Ref<NPCInfo> npcInfo;  // the definition

    std::vector<const ILearnSkill*> usableSkills() override;
    void onStart() override;
    CharInfo* getCharInfo() const override { return npcInfo.Get(); }
    int getCharLevel() const override { return npcInfo ? npcInfo->initLevel : 0; }
    void recalcBaseAttrib() override;
    void setDead(IAttacker* attacker) override;
};
