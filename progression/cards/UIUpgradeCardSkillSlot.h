#pragma once
// UIUpgradeCardSkillSlot — one skill row: name, icon (from the icon table
// by the skill's attack type) and "MP: n\tCD: s\n<detail>". The row is
// hidden for no skill, a level below 1 or a level the skill has no record
// for. Every part is optional.

#include <cstdint>

#include "campaign/hud/SkillIconInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

class SkillInfo;

class UIUpgradeCardSkillSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeCardSkillSlot)
public:
    engine::Ref<engine::UIText> m_SkillName;
    engine::Ref<engine::Image> m_SkillIcon;
    engine::Ref<SkillIconInfo> m_SkillIconInfo;
    engine::Ref<engine::UIText> m_SkillDetail;

    void SetSkillInfo(SkillInfo* skillInfo, int32_t level);
};
