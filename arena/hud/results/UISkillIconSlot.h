#pragma once
// Zestrun::UISkillIconSlot — one row of the rolling icon lists (the
// level-up choice's and the results' pictures), least form: SetupSlot shows
// the sprite given, or hides the picture when there is none.


#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"

namespace Zestrun {

class UISkillIconSlot : public engine::Component {
    BD_REFLECT_OBJECT(UISkillIconSlot)
public:
    engine::Ref<engine::Image> m_Icon;

    void SetupSlot(engine::Sprite* sprite);
};

}  // namespace Zestrun
