#pragma once
// Zestrun::ButtonClickOverrideBase — the arena's click hook: the arena
// module calls OnButtonClick on every such component of a pressed,
// interactable button or toggle, in component order, at the press.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class ButtonClickOverrideBase : public engine::Component {
    BD_REFLECT_OBJECT(ButtonClickOverrideBase)
public:
    virtual void OnButtonClick() {}
};

}  // namespace Zestrun
