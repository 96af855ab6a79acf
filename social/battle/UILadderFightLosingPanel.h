#pragma once
// UILadderFightLosingPanel — the ladder fight's lose panel: hidden at its
// start, shown on a loss (a win leaves it hidden). It changes nothing in the
// profile; its button is bound in the scene to the driver's exit. It joins
// the driver's end event at creation and leaves it at destruction.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicControllerAuto;

class UILadderFightLosingPanel : public engine::Component {
    BD_REFLECT_OBJECT(UILadderFightLosingPanel)
public:
    engine::Ref<BattleLogicControllerAuto> m_BattleLogicAuto;  // the driver, found at creation

    // The driver's end event; true when the player's side won.
    void StartEndingAnimation(bool isPlayerWin);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Ref<BattleLogicControllerAuto> m_Subscribed;  // the driver whose event this panel joined
};
