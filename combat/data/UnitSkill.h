#pragma once
// UnitSkill — a learned skill of an NPC definition: a skill and its level.

#include <cstdint>

#include "combat/data/ILearnSkill.h"
#include "combat/data/SkillInfo.h"
#include "engine/core/object/Ref.h"

class UnitSkill : public ILearnSkill {
    BD_REFLECT_RECORD(UnitSkill)

    engine::Ref<SkillInfo> m_SkillInfo;  // the definition
    int32_t m_Skilllevel = 0;            // the level reached

    SkillInfo* skillInfo() const override { return m_SkillInfo.Get(); }
    int skilllevel() const override { return m_Skilllevel; }
};
