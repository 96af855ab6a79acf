#pragma once
// PopupKeycodePanel — the gift-code popup ("KeycodePanel"); the base Display activates it, no record.
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "shop/popups/EggPoolData.h"
#include "ui/base/PopupBase.h"

class PopupKeycodePanel : public PopupBase {
    BD_REFLECT_OBJECT(PopupKeycodePanel)
public:
};
