#pragma once
// UICashLuckyDrawFoolPanel — the draw button of the lucky draw's hint panel.
// Each time it is enabled, with a settings row at its own m_CurIndex, it
// shows that row's price, and the price and cash icon when the next draw is
// not free (luckyDrawCount above 0), else the free icon.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class UICashLuckyDrawFoolPanel : public engine::Component {
    BD_REFLECT_OBJECT(UICashLuckyDrawFoolPanel)
public:
    engine::Ref<engine::UIText> m_DrawButtonText;        // the price
    engine::Ref<engine::GameObject> m_DrawButtonCashIcon;
    engine::Ref<engine::GameObject> m_DrawButtonFreeIcon;
    engine::Ref<engine::Button> m_DrawBtn;
    int32_t m_CurIndex = 0;  // the settings row it prices

    void OnEnabled() override;
};
