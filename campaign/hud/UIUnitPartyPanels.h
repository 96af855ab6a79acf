#pragma once
// The party panels of the battle screen: small headers for the team members
// and for the guests, rebound at every control change of the driver they
// find before their first frame (and at once when it already controls a
// unit). They leave the driver's event at their destruction.
//   UIUnitSwitchPlayerPanel  one header per team member in order, its arrow
//                            on the controlled one; none for a team of one
//   UIUnitGuestPanel         one header per guest in order; the panel hides
//                            itself in a character demonstration
// Units beyond the headers get none; headers left over hide.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicController;
class UIUnitSubHeader;
class Unit;

// What both panels share: the headers, the driver and the subscription.
class UIUnitHeaderPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIUnitHeaderPanel)
public:
    std::vector<engine::Ref<UIUnitSubHeader>> m_IconArray;  // the headers, in order
    engine::Ref<BattleLogicController> m_BattleLogic;       // the driver

    virtual void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) {
        (void)oldUnit;
        (void)nextUnit;
    }

    void OnStarted() override;
    void OnDestroyed() override;
};

class UIUnitSwitchPlayerPanel : public UIUnitHeaderPanel {
    BD_REFLECT_OBJECT(UIUnitSwitchPlayerPanel)
public:
    void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) override;
};

class UIUnitGuestPanel : public UIUnitHeaderPanel {
    BD_REFLECT_OBJECT(UIUnitGuestPanel)
public:
    void OnControlUnitChanged(Unit* oldUnit, Unit* nextUnit) override;

    void OnStarted() override;
};
