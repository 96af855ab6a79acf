#pragma once
// LadderRival — the sample content's ladder rival (content resource
// "Campaign/LadderRival"): a name and a party, each fighter a character
// definition at a level. It stands in for the rival the friend server would
// hand the ladder screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class CharInfo;

class LadderRival : public engine::Component {
    BD_REFLECT_OBJECT(LadderRival)
public:
    std::string m_PlayerName;                 // the rival's name
    std::vector<engine::Ref<CharInfo>> m_Party;  // its fighters in order
    std::vector<int32_t> m_Levels;            // their levels by index (1 where missing)
};
