#pragma once
// UIResPanel — the revive offer shown when a campaign battle is lost.
//
// What it keeps:
//   - It subscribes to the driver's lose event before its first frame, then
//     hides itself until that event; it leaves the event at destruction.
//   - It stays hidden before the first tutorial lesson is done, in a
//     character demonstration, in a friend or world boss fight whose clock
//     ran out, in a world boss fight that used its revive, and after a lost
//     mission (every defense base down).
//   - The video revive is offered only beside the ordinary gold-coin cost
//     line (so never in a world boss fight) and only while the advert
//     service has a video ready; otherwise the default confirm button.
//     The choice is made again when the application returns from the
//     background.
//   - Both revive buttons go through the driver, which takes the price (or
//     the video's reward) itself; a revive that happened hides the panel.
// Every widget is optional.

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class BattleLogicController;

class UIResPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIResPanel)
public:
    engine::Ref<engine::GameObject> m_NormalGroup;                // the revive offer
    engine::Ref<engine::GameObject> m_CrystalCostText;            // gold-coin cost line
    engine::Ref<engine::GameObject> m_CrystalCostText_WorldBoss;  // its world boss form
    engine::Ref<engine::GameObject> m_BtnDefaultConfirmRevive;    // pay to revive
    engine::Ref<engine::GameObject> m_BtnTarvoConfirmRevive;      // pay, beside the video
    engine::Ref<engine::GameObject> m_BtnTarvoFreeRevive;         // watch a video to revive
    engine::Ref<BattleLogicController> m_BattleLogic;             // the driver, found before the first frame

    void ShowResPanel();
    void UpdateButton();
    void ConfirmPayToRes();
    void OnBtnTarvoFreeRevive();

    void OnStarted() override;
    void OnAppPause(bool paused) override;
    void OnDestroyed() override;

private:
    void HideIfRevived();
    engine::Ref<BattleLogicController> m_Subscribed;  // the driver whose lose event calls ShowResPanel
};
