#pragma once
// UICharElementType — a damage element's background and icon pictures,
// one sprite pair per element value (index = the element's value). An
// element without an icon sprite hides the icon.

#include <vector>

#include "combat/data/DamageType.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"

class UICharElementType : public engine::Component {
    BD_REFLECT_OBJECT(UICharElementType)
public:
    engine::Ref<engine::Image> m_Background;                   // the element's background
    engine::Ref<engine::Image> m_Icon;                         // the element's icon
    std::vector<engine::Ref<engine::Sprite>> m_BackgroundSprites;  // by element value
    std::vector<engine::Ref<engine::Sprite>> m_IconSprites;        // by element value; none: no picture group

    void SetByElementType(DamageElementType element);

    DamageElementType m_ElementType = DamageElementType::NONE;  // the element shown
};
