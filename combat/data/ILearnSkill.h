#pragma once
// ILearnSkill — a learned skill: the definition and the level reached.
// Implemented by an NPC definition's skills and by a character's skills.

#include "engine/core/reflect/Reflection.h"

class SkillInfo;

class ILearnSkill {
    BD_REFLECT_INTERFACE(ILearnSkill)
    virtual ~ILearnSkill() = default;

    virtual SkillInfo* skillInfo() const = 0;  // the definition, or none
    virtual int skilllevel() const = 0;        // 1 for the first level
};
