#pragma once
// Zestrun::UISkillIconSlot — one row of the local player control's lists of
// upgrade pictures: SetupSlot takes an upgrade's sprite
// (engine::Ref<Sprite>) and shows it; other data leaves the picture as it
// was.

#include <any>

#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"

namespace Zestrun {

class UISkillIconSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UISkillIconSlot)
public:
    engine::Ref<engine::Image> m_SkillIcon;

    void SetupSlot(std::any slotData) override;
};

}  // namespace Zestrun
