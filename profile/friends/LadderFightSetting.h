#pragma once
// LadderFightSetting — the prepared ladder fight: both parties, the rival's
// name and the outcome. The profile holds one (not saved) and reads none of
// its fields.

#include <memory>
#include <vector>

#include "engine/core/reflect/Text.h"

class CharAttrib;

class LadderFightSetting {
public:
    std::vector<std::shared_ptr<CharAttrib>> m_PlayerCharArray;  // the player's fighters
    engine::Text m_EnemyName;                                    // the rival's name
    std::vector<std::shared_ptr<CharAttrib>> m_EnemyCharArray;   // the rival's fighters
    bool m_IsPlayerWin = false;                                  // outcome of the fight
};
