#pragma once
// Zestrun::SkillButton — an in-match button held down (auto-aim,
// transform) with a cool-down, least form. A pointer down on it raises
// OnPressed (bound in the scene with the argument true) and the pointer up,
// or its disabling while held, OnReleased. A cool-down starts with its
// remaining and full seconds, counts down with the game time and stops at
// 0 or when stopped. The optional text shows the whole seconds left (empty
// when not cooling down); the optional image's fill is the part of the
// full time left.

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class SkillButton : public engine::Selectable {
    BD_REFLECT_OBJECT(SkillButton)
public:
    engine::Ref<engine::UIText> m_CoolDownText;
    engine::Ref<engine::Image> m_CoolDownImage;
    engine::BoundEvent<> OnPressed;
    engine::BoundEvent<> OnReleased;

    // Non-finite or negative figures count as 0; a full time below the
    // remaining one takes the remaining one.
    void StartCoolDown(float remaining, float full);
    void StopCoolDown();
    bool IsCoolingDown() const { return m_Remaining > 0; }
    float Remaining() const { return m_Remaining; }
    bool IsHeld() const { return m_Held; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    bool m_Held = false;
    float m_Remaining = 0;
    float m_Full = 0;
    void Show();
};

}  // namespace Zestrun
