#pragma once
// LearnSkillPatternInfo — the rule by which a character learns one skill:
// from a character level, then staying at level 1 or rising one level per
// interval of character levels.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

enum class ExtendLevelEnum : int32_t { NONE = 0, CHAR_LEVEL_INTERVAL = 1 };
void Reflect(engine::EnumBuilder<ExtendLevelEnum>& e);

class LearnSkillPatternInfo : public engine::Component {
    BD_REFLECT_OBJECT(LearnSkillPatternInfo)
public:
    int32_t reqCharLevel = 0;                             // character level at which it is learned
    ExtendLevelEnum extendLevelForm = ExtendLevelEnum::NONE;  // how it rises afterwards
    int32_t incReqCharLevel = 0;                          // character levels per skill level

    // 0 below the required level; else 1, or one more per interval up to the maximum.
    int getSkilllevel(int charLevel, int maxSkilllevel) const;
    // The character level at which the skill reaches a level; false when it never does.
    bool getReqCharLevel(int skilllevel, int maxSkilllevel, int& charLevel) const;
};
