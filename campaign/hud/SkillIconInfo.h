#pragma once
// SkillIconInfo — the icon table of the skill buttons: a picture per skill
// attack type.

#include <vector>

#include "combat/data/SkillInfo.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class SkillIconInfo : public engine::Component {
    BD_REFLECT_OBJECT(SkillIconInfo)
public:
    struct SkillIconDisplayInfo {
        BD_REFLECT_RECORD(SkillIconDisplayInfo)
        SkillAttackType m_AttackType = SkillAttackType::NONE;  // the type it shows
        engine::Ref<engine::Sprite> m_IconSprite;               // its picture
    };

    std::vector<SkillIconDisplayInfo> m_SkillIconArray;  // searched in order

    // The first record of that type, or none.
    const SkillIconDisplayInfo* GetInfoByType(SkillAttackType type) const;
};
