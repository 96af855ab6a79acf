#pragma once
// Zestrun::UIWinInfoSlot — one row of the team waiting room's list of win
// descriptions: SetupSlot takes a std::string and shows it; other data
// leaves the text as it was.

#include <any>

#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class UIWinInfoSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UIWinInfoSlot)
public:
    engine::Ref<engine::UIText> m_InfoText;

    void SetupSlot(std::any slotData) override;
};

}  // namespace Zestrun
