#pragma once
// Zestrun::BattleUnitBillboard — the panel over an arena unit: the name in
// friend (lime) or foe (red) colour, the level, the hit points as text and
// as the team's or the enemy's bar, and over the own unit only a marker
// for a slow link (ping above 100 ms, checked every 3 s).
//
// Before the first attributes (MaxHP 0) only the level text changes; the
// bars are clamped to full length when the HP exceed the maximum. The
// panel turns parallel to the main camera's screen after each frame.

#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

namespace Zestrun {

class DummyUnit;

class BattleUnitBillboard : public engine::Component {
    BD_REFLECT_OBJECT(BattleUnitBillboard)
public:
    static constexpr float kBadPingSeconds = 0.1f;   // above this the link is slow
    static constexpr float kCheckSeconds = 3.0f;

    engine::Ref<DummyUnit> m_TargetUnit;
    engine::Ref<engine::UIText> m_NameTxt;
    engine::Ref<engine::UIText> m_LevelTxt;
    engine::Ref<engine::UIText> m_HPTxt;
    engine::Ref<engine::Image> m_EnemyHPBar;
    engine::Ref<engine::Image> m_PlayerHPBar;
    engine::Ref<engine::GameObject> m_BadConnection;

    void UpdateDisplay();
    using engine::Component::SetName;  // the object's name
    void SetName(const std::string& name, bool sameTeam);
    engine::Routine ConnectionCheck();
    // Whether a ping time (seconds) marks the link slow.
    static bool IsSlow(float pingSeconds) { return pingSeconds * 1000.0f > 100.0f; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnLateFrame() override;
};

}  // namespace Zestrun
