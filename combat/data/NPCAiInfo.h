#pragma once
// NPCAiPara — the parameters of a computer-driven unit's behaviour, authored
// inside an NPCAiInfo component that NPC definitions point at. The AI that
// reads them comes with combat.

#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

// Standing orders of an AI without a target.
enum class CommandEnum : int32_t {
    STOP = 0,
    STAND = 1,
    PATROL = 2,
    MOVE_POS = 3,
    CHASE_TARGET = 4,
    PLAYER_MOVE = 5,
    NORMAL_ATTACK = 6,
    SKILL = 7,
    INTERACT = 8,
    PATROL_WORLD = 9,
};
void Reflect(engine::EnumBuilder<CommandEnum>& e);

struct NPCAiPara {
    BD_REFLECT_RECORD(NPCAiPara)

    bool disperseMoveDisable = false;                    // no dispersal around other units
    float attackInitiative = 0.1f;                       // eagerness to attack; below 0 no own searches
    std::vector<float> comboProbArray{1.0f, 0.4f, 0.3f, 0.2f};  // chance to continue the combo into step i
    float skillAttackProb = 0.1f;                        // chance of considering a skill
    float regularAttackPeriod = 0;                       // least seconds between two attacks
    float wakeupDashProb = 0;                            // chance of a dash when hit after getting up
    bool analyzeAction = false;                          // reads the target's action and evades lines
    float attackingAngularSpeed = 0;                     // degrees per second turned during own attacks
    float dashOnArrowProb = 0;                           // chance of dashing away from a warned line
    bool noDelayAttack = false;                          // attacks without the initiative delay
    bool activeSearchAttackTarget = true;                // searches for targets by itself
    CommandEnum backgroundCommandType = CommandEnum::STOP;  // standing order when code set none

    // The one shared record with the defaults every AI starts with.
    static const std::shared_ptr<const NPCAiPara>& defaultPara();
};

class NPCAiInfo : public engine::Component {
    BD_REFLECT_OBJECT(NPCAiInfo)
public:
    NPCAiPara paraRec;  // the authored parameters
};
