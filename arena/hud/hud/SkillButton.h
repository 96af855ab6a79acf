#pragma once
// Zestrun::SkillButton — the in-match transform button's cool-down, least
// form: a cool-down starts with its remaining and full seconds, counts down
// with the game time and stops at 0 or when stopped. The optional text
// shows the whole seconds left (empty when not cooling down); the optional
// image's fill is the part of the full time left.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class SkillButton : public engine::Component {
    BD_REFLECT_OBJECT(SkillButton)
public:
    engine::Ref<engine::UIText> m_CoolDownText;
    engine::Ref<engine::Image> m_CoolDownImage;

    // Non-finite or negative figures count as 0; a full time below the
    // remaining one takes the remaining one.
    void StartCoolDown(float remaining, float full);
    void StopCoolDown();
    bool IsCoolingDown() const { return m_Remaining > 0; }
    float Remaining() const { return m_Remaining; }

protected:
    void OnFrame() override;

private:
    float m_Remaining = 0;
    float m_Full = 0;
    void Show();
};

}  // namespace Zestrun
