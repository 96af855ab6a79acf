#pragma once
// UICharElementType — a damage element's background and icon. The groups of
// m_TypeSpriteList hold one element each; most instances keep the list
// empty and name the authored instance with the full table as their
// default source (the lookup is in GroupLookup.h).

#include <optional>
#include <vector>

#include "combat/data/DamageType.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

class UICharElementType : public engine::Component {
    BD_REFLECT_OBJECT(UICharElementType)
public:
    struct ElementTypeSpriteGroup {
        BD_REFLECT_RECORD(ElementTypeSpriteGroup)
        DamageElementType m_ElementType = DamageElementType::NONE;
        engine::Ref<engine::Sprite> m_BGSprite;             // background sprite
        engine::Color m_BGColor{1.0f, 1.0f, 1.0f, 1.0f};    // background colour
        engine::Ref<engine::Sprite> m_IconSprite;           // icon sprite
    };

    engine::Ref<engine::Image> m_TypeBaseImage;                    // optional background
    engine::Ref<engine::Image> m_TypeIconImage;                    // optional icon
    engine::Ref<UICharElementType> m_defaultTypeSpriteSource;      // optional shared table
    std::vector<ElementTypeSpriteGroup> m_TypeSpriteList;

    // Found: background and icon of the element, the icon shown. Only a
    // fallback group: its background, the icon hidden. No group: unchanged.
    void SetByElementType(DamageElementType element);
    bool FindTypeSpriteGroup(DamageElementType element, std::optional<ElementTypeSpriteGroup>& group) const;
};
