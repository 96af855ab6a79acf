#pragma once
// Zestrun::ButtonClickOverrideTrak — the arena's named click hook. The
// arena reports no button presses: its hook does nothing; ButtonName is
// kept for the scenes that author it.

#include <string>

#include "ui/input/ZestrunButtonClickOverrideBase.h"

namespace Zestrun {

class ButtonClickOverrideTrak : public ButtonClickOverrideBase {
    BD_REFLECT_OBJECT(ButtonClickOverrideTrak)
public:
    std::string ButtonName;  // the button's name, as authored

    void OnButtonClick() override {}
};

}  // namespace Zestrun
