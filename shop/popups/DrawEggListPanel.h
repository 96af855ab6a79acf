#pragma once
// DrawEggListPanel — the draw-egg list ("DrawEggListPanel"), shown by a Display without a record.
// The popup's own screen belongs to the shop; what it accepts is fixed here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Delegate.h"
#include "engine/core/object/Ref.h"
#include "engine/content/assets/Texture2D.h"
#include "profile/offline/EggPoolData.h"
#include "ui/base/PopupBase.h"

class DrawEggListPanel : public PopupBase {
    BD_REFLECT_OBJECT(DrawEggListPanel)
public:
};
