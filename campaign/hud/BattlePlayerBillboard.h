#pragma once
// BattlePlayerBillboard — the super-transform countdown gauge over a player
// unit. A use of the character's super-transform skill fills the gauge; it
// stays full until the transformation is in progress, then empties over
// 5 s of game time and hides. Each use runs its own countdown, so two uses
// in a row run two side by side. It follows the unit's skill notice from
// before its first frame to its destruction. After each frame's updates it
// turns to the main camera's orientation.

#include "combat/data/SkillInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class CharAttribCPN;
class Unit;

class BattlePlayerBillboard : public engine::Component {
    BD_REFLECT_OBJECT(BattlePlayerBillboard)
public:
    static constexpr float kGaugeSeconds = 5.0f;  // a super-transform's countdown

    engine::Ref<Unit> m_TargetUnit;                // the player unit (set in the template)
    engine::Ref<engine::GameObject> m_UnitSTBase;  // holds the gauge
    engine::Ref<engine::Image> m_UnitSTBar;        // the gauge's fill
    engine::Ref<SkillInfo> m_SuperTransformSkill;  // the character's super-transform skill, set at start

    void OnPlayerSkillUsed(SkillInfo* targetSkill, float realCoolDown);
    // The gauge's countdown of `countdown` seconds.
    engine::Routine UpdateSTGauge(float countdown);

    void OnStarted() override;
    void OnEnabled() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

private:
    void ShowGauge(bool on);
    engine::Ref<CharAttribCPN> m_Subscribed;  // whose skill notice it follows
};
