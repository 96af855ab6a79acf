#pragma once
// ButtonClickOverrideTrak — the campaign's reporting click hook: each press
// of its button sends the custom event "ButtonClick" with ButtonName as its
// value (no further parameters) to the publisher's log service, through
// TrakPluginHelper (which sends nothing while the publisher SDK is off).

#include <string>

#include "ui/input/ButtonClickOverrideBase.h"

class ButtonClickOverrideTrak : public ButtonClickOverrideBase {
    BD_REFLECT_OBJECT(ButtonClickOverrideTrak)
public:
    std::string ButtonName;  // the name the press is reported under

    void OnButtonClick() override;
};
