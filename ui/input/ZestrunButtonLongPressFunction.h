#pragma once
// Zestrun::ButtonLongPressFunction — enables the arena module's long press
// on its button: the module shows the ring (m_ShowLoadingAnim, with
// m_LoadingIcon as its sprite) while the press is held and runs
// m_LongPressFunction when the press is released after the wait. The
// component itself hears pointer down and up on its own object and runs
// the down and up actions a caller set.

#include <functional>

#include "engine/content/assets/Sprite.h"
#include "engine/core/events/IPointerDownHandler.h"
#include "engine/core/events/IPointerUpHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class ButtonLongPressFunction : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler {
    BD_REFLECT_OBJECT(ButtonLongPressFunction)
public:
    std::function<void()> m_PoinertDownFunction;  // run at pointer down, when set (at run time)
    std::function<void()> m_PoinertUpFunction;    // run at pointer up, when set
    std::function<void()> m_LongPressFunction;    // run by the module after a long press
    bool m_ShowLoadingAnim = true;                // the module shows the ring while held
    engine::Ref<engine::Sprite> m_LoadingIcon;    // the ring's sprite

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};

}  // namespace Zestrun
