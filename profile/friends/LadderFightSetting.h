#pragma once
// LadderFightSetting — the prepared ladder fight: both parties (each
// followed by its helper character, when there is one), the rival's name and
// the preset result, which the ladder fight plays out whatever the fight
// does. The profile holds one (not saved) and reads none of its fields.

#include <memory>
#include <vector>

#include "engine/core/reflect/Text.h"

class CharAttrib;

class LadderFightSetting {
public:
    std::vector<std::shared_ptr<CharAttrib>> m_PlayerCharArray;  // the player's party, then its helper
    engine::Text m_EnemyName;                                    // the rival's name
    std::vector<std::shared_ptr<CharAttrib>> m_EnemyCharArray;   // the rival's party, then its helper
    bool m_IsPlayerWin = false;                                  // the preset result: the player side wins
};
