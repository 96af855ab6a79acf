/*
 * Implements two small components used by the arena's input module. One forwards pointer down and
 * up to actions that its owner may leave unset; the other restarts a shared effect object and then
 * moves it to the press point.
 */
#include "engine/core/object/Transform.h"
#include "ui/input/PlaceTransform.h"
#include "ui/input/ZestrunButtonLongPressFunction.h"
#include "ui/input/ZestrunTouchEffectFunction.h"

BD_REGISTER_TYPE(Zestrun::ButtonLongPressFunction)
BD_REGISTER_TYPE(Zestrun::TouchEffectFunction)

namespace Zestrun {

void ButtonLongPressFunction::Reflect(engine::TypeBuilder<ButtonLongPressFunction>& type) {
    type.Base<engine::Component>()
        .Field("m_ShowLoadingAnim", &ButtonLongPressFunction::m_ShowLoadingAnim)
        .Field("m_LoadingIcon", &ButtonLongPressFunction::m_LoadingIcon);
}

void ButtonLongPressFunction::OnPointerDown(engine::PointerEventData& data) {
    (void)data;
    if (m_PoinertDownFunction) {
        const std::function<void()> action = m_PoinertDownFunction;  // survives the action clearing it
        action();
    }
}

void ButtonLongPressFunction::OnPointerUp(engine::PointerEventData& data) {
    (void)data;
    if (m_PoinertUpFunction) {
        // Copied as in OnPointerDown: replacing a std::function from inside its own call would
        // destroy the code that is running.
        const std::function<void()> action = m_PoinertUpFunction;
        action();
    }
}

void TouchEffectFunction::Reflect(engine::TypeBuilder<TouchEffectFunction>& type) {
    type.Base<engine::Component>()
        .Field("m_TouchEffect", &TouchEffectFunction::m_TouchEffect)
        .Field("m_UICam", &TouchEffectFunction::m_UICam)
        .Method("EndTouchEffect", &TouchEffectFunction::EndTouchEffect);
}

void TouchEffectFunction::PlayTouchEffect(const engine::Vector2& p) {
    engine::GameObject* effect = m_TouchEffect.Get();
    if (!effect) return;
    // Switched off first because SetActive(true) alone changes nothing on an effect still active
    // from the last press.
    effect->SetActive(false);
    effect->SetActive(true);
    if (!m_TouchEffect) return;  // the effect's own enable destroyed it
    const engine::Camera* cam = m_UICam.Get();
    // The camera is optional; without one, a press at (300, 200) places the effect at world (300,
    // 200).
    const engine::Vector3 world = cam ? cam->ScreenToWorldPoint(engine::Vector3(p.x, p.y, 0)) : engine::Vector3(p.x, p.y, 0);
    ui_input::SetWorldPosition(effect->transform(), engine::Vector3(world.x, world.y, 0));
}

}  // namespace Zestrun
