#pragma once
// ButtonClickOverrideBase — a click hook: the campaign modules call
// OnButtonClick on every such component of a pressed, interactable button
// or toggle, in component order, at the press (whether or not the press
// ends in a click). The base does nothing; subclasses put their hook there.

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class ButtonClickOverrideBase : public engine::Component {
    BD_REFLECT_OBJECT(ButtonClickOverrideBase)
public:
    virtual void OnButtonClick() {}
};
