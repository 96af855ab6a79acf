#pragma once
// UIEndingPanel — the bar at the end of a campaign battle, won or lost:
// quick upgrades for the party, the retry and next-stage buttons and the
// player's currencies.
//
// What it keeps:
//   - It does its work the first time the scene shows it (before its first
//     frame): the slots take the current party's owned members in order
//     (leader, member one, member two), the others are emptied.
//   - Retry shows only for a set, playable, non-constellation stage; next
//     only after a win whose next enabled stage differs from this one.
//   - The currency texts follow every change of the profile's counted
//     resources until the panel is destroyed, when it leaves the event.
//   - A win asks the advert service for its full-screen advert.
// Every widget is optional.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"

class Inventory;
class LanguageString;
class UIBattleQuickUpgradeSlot;

class UIEndingPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIEndingPanel)
public:
    engine::Ref<engine::UIText> m_CrystalCount;                       // gold coins
    engine::Ref<engine::UIText> m_CashCount;                          // cash
    engine::Ref<engine::GameObject> m_BtnRetryStage;                  // play the stage again
    engine::Ref<engine::GameObject> m_BtnNextStage;                   // play the next stage
    engine::Ref<engine::GameObject> m_BtnBPIncrease;                  // hidden here
    std::vector<engine::Ref<UIBattleQuickUpgradeSlot>> m_QuickUpgradeSlot;  // one per party place
    engine::Ref<LanguageString> textRes;                              // the text table template

    void QuantityResourceChanged(QuantityResourceEnum resource);

    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Ref<Inventory> m_Subscribed;  // the profile whose resource event calls QuantityResourceChanged
};
