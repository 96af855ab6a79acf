#pragma once
// AttackHitInfo — how strongly a hit shakes its victim: the hit's pain
// grade and the reactions it can cause, strongest first. The victim's pain
// defence picks one AttackHitData, which drives its being-hit action.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

struct AttackHitData {
    BD_REFLECT_RECORD(AttackHitData)

    int32_t painGrade = 1;                    // grade this reaction needs (hit grade minus pain defence)
    std::string beingHitAnimName = "hitted";  // animation of the being-hit action
    std::string endAnimName;                  // animation that follows, none when empty
    float minEndAnimStartTime = 0;            // earliest action time for the end animation
    int32_t beingHitLevel = 0;                // a lower level does not restart an ongoing reaction
    float minActionTime = 0.3f;               // shortest duration of the being-hit action
    float protectPlayerTime = 0;              // a player unit ignores the same attacker this long
    float protectPlayerFromOtherTime = 0;     // ... and other attackers this long
    bool protectPlayerAction = false;         // a player's being-hit action takes no damage
    bool playHitGroundEffect = false;         // the hit-ground effect plays on landing
    bool faceEnemyDirection = false;          // the victim turns to the attacker
    bool ignoreHitLevelDuringAction = false;  // an equal level does not restart it before it ends

    AttackHitData CloneAttackHitData() const { return *this; }
    AttackHitData Clone() const { return *this; }
};

class AttackHitInfo : public engine::Component {
    BD_REFLECT_OBJECT(AttackHitInfo)
public:
    int32_t painGrade = 1;                     // the strength of the hit
    std::vector<AttackHitData> hitDataArray;   // reactions, strongest first

    // The reaction for a victim's pain defence: below 1 the first entry;
    // else the first whose grade the hit still reaches; none when no entry
    // qualifies (the hit does not shake the victim).
    const AttackHitData* getHitData(int32_t painDef) const;
};
