#pragma once
// BattleGuestBillboard — the name tag over a guest unit. Once the unit's
// model is ready the tag hides; it shows again only for a hostile ladder
// rival (its character's name in red) or for a friend challenge guest whose
// character leads one of the challenged friends' parties (that friend's
// player name). A guest whose leader matches no friend keeps it hidden.
// After each frame's updates it turns to the main camera's orientation.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class UIText;
}
class Unit;

class BattleGuestBillboard : public engine::Component {
    BD_REFLECT_OBJECT(BattleGuestBillboard)
public:
    engine::Ref<Unit> m_TargetUnit;           // the guest unit (set in the template)
    engine::Ref<engine::UIText> m_UnitName;   // the tag's text

    void OnStarted() override;
    void OnLateFrame() override;

private:
    engine::Routine ShowTag();
};
