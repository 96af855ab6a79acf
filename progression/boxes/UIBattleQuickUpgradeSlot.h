#pragma once
// UIBattleQuickUpgradeSlot — one party member on the battle's result
// screen, with a character level row and a weapon level row: each shows
// the level now and after the step ("{0:D2}/{1:D2}"), the battle point now
// and after, and the cost (cash first, else goldcoin; red when short). A
// row's button takes one step through the profile with the hub's costs and
// caps; a taken step restarts the level-up effect (its sound only while
// effect sounds are on) and the battle-point banner. Refusals: an empty
// slot shows its hint, the cap shows Popup 13 (character) or Popup 24
// (weapon, also without a default weapon), cash short the buy-cash popup,
// goldcoin short or a refusal of the profile nothing. Nothing is paid on a
// refusal, and the slot never changes its buttons' interactable state.
//
// A character without a default weapon has a weapon row like an empty
// slot's (seven zeros). From its start until its destruction the slot
// refreshes on every change of a counted resource, so a payment in one
// slot recolours the costs of all. Every widget is optional.

#include <cstdint>
#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"
#include "ui/widgets/UIFaceIcon.h"

class CharAttrib;

class UIBattleQuickUpgradeSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIBattleQuickUpgradeSlot)
public:
    // The widgets of one row.
    struct UIQuickUpgradeSlot {
        BD_REFLECT_RECORD(UIQuickUpgradeSlot)
        engine::Ref<engine::UIText> m_Level;
        engine::Ref<engine::UIText> m_NextLevel;
        engine::Ref<engine::UIText> m_BP;
        engine::Ref<engine::UIText> m_NextBP;
        engine::Ref<engine::GameObject> m_CashIcon;
        engine::Ref<engine::GameObject> m_CrystalIcon;
        engine::Ref<engine::UIText> m_Cost;
        engine::Ref<engine::Button> m_UpgradeBtn;
        engine::Ref<engine::GameObject> m_UpgradeFXEffect;  // the can-upgrade glow

        void InitData(int32_t level, int32_t nextLevel, int32_t maxLevel, int32_t bp, int32_t nextBp,
                      int32_t cashCost, int32_t crystalCost);
    };

    engine::Ref<UIFaceIcon> m_FaceIcon;
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::GameObject> m_LevelUpEffect;        // may carry a sound source
    engine::Ref<engine::GameObject> m_LevelUpTips;          // battle-point gain banner
    engine::Ref<engine::UIText> m_BPUpTips;
    engine::Ref<engine::GameObject> m_EmptyUnitHintsPanel;  // shown when an empty slot's button is pressed
    int32_t m_OldBP = 0;
    UIQuickUpgradeSlot m_UnitSlot;
    UIQuickUpgradeSlot m_WeaponSlot;

    // Sets the character (none empties the slot) and refreshes.
    void SetCharAttrib(std::shared_ptr<CharAttrib> targetAttrib);
    const std::shared_ptr<CharAttrib>& m_TargetAttrib() const { return m_Target; }
    bool m_CanUpgradeUnitLevel() const;
    bool m_CanUpgradeWeaponLevel() const;

    void RefreshDisplay();
    void ResetDisplay();
    void UpgradeUnitLevel();
    void UpgradeWeaponLevel();
    void QuantityResourceChanged(QuantityResourceEnum resourceEnum);

    void OnStarted() override;
    void OnDestroyed() override;

private:
    // One step of either row, with its checks in order.
    void Upgrade(bool weapon);

    std::shared_ptr<CharAttrib> m_Target;  // the character shown, or none
    bool m_Subscribed = false;
};
