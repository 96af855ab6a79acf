#pragma once
// The two level tabs of the upgrade hub, one implementation: the character
// level panel raises CharAttrib::level, the weapon level panel the default
// weapon's mod level. Both show the level now and after the step, the
// battle points, the cost (cash first, else goldcoin; red when short), a
// single and an auto upgrade, the battle-point banner, and the king-level
// or buy-cash popup on a refusal (a goldcoin shortage shows nothing).
//
// The auto upgrade never spends goldcoin: it repeats silent steps until one
// costs goldcoin, cash runs short or the cap is reached, then raises the
// profile's change event once. A character without a default weapon shows
// the weapon panel's max-level group and no cost, has no weapon hint, and
// its weapon upgrade is refused by the first check (the king-level popup).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"

class CharAttrib;
class Inventory;
class UICardPanel;
class UICharRareImage;

class UIUpgradeLevelPanelBase : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeLevelPanelBase)
public:
    engine::Ref<UICardPanel> m_CardPanel;
    engine::Ref<UICharRareImage> m_BackgroundColor;
    engine::Ref<engine::UIText> m_NowLevel;
    engine::Ref<engine::UIText> m_NextLevel;
    engine::Ref<engine::UIText> m_NowBattlePoint;
    engine::Ref<engine::UIText> m_NextBattlePoint;
    engine::Ref<engine::GameObject> m_CashIcon;
    engine::Ref<engine::GameObject> m_CrystalIcon;
    engine::Ref<engine::UIText> m_CostText;
    engine::Ref<engine::Button> m_LevelUpBtn;
    engine::Ref<engine::Button> m_AutoLevelUpBtn;
    engine::Ref<engine::GameObject> m_UpgradeGroup;
    engine::Ref<engine::GameObject> m_MaxLevelGroup;
    engine::Ref<engine::GameObject> m_LevelUpTips;
    engine::Ref<engine::UIText> m_BPUpTips;
    int32_t m_OldBP = 0;

    const std::shared_ptr<CharAttrib>& m_CurrentSelectedCharacter() const { return m_Selected; }
    void m_CurrentSelectedCharacter(std::shared_ptr<CharAttrib> c) { m_Selected = std::move(c); }

    void OnEnabled() override;
    void OnDisabled() override;

    void UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib);
    bool m_CanUpgrade() const;
    void ExecuteUpgrade();
    void ExecuteAutoUpgrade();
    void OnCharAttribUpdated(int32_t charInfoId);
    void QuantityResourceChanged(QuantityResourceEnum resourceEnum);

protected:
    // What the two panels differ in.
    struct Track {
        bool weapon;          // the default weapon's mod level, else the character level
        int32_t capTextId;    // Popup text of the king-level popup
        const char* tab;      // the hub tab, for the walk's report
    };
    virtual const Track& track() const = 0;
    // One step with its checks; popups on refusal when `triggerEvent`.
    bool LevelUp(bool triggerEvent);

private:
    bool HasLevel(const CharAttrib& c) const;
    int32_t Level(const CharAttrib& c) const;
    int32_t Cap(const CharAttrib& c) const;
    int32_t CashCost(const CharAttrib& c) const;
    int32_t CrystalCost(const CharAttrib& c) const;
    void AfterUpgrade(int32_t oldBP, int32_t levelBefore);
    void Refill();

    std::shared_ptr<CharAttrib> m_Selected;
    bool m_Subscribed = false;
};

class UIUpgradeCharLevelPanel : public UIUpgradeLevelPanelBase {
    BD_REFLECT_OBJECT(UIUpgradeCharLevelPanel)
public:
    bool SelectedCharLevelUp(bool triggerEvent) { return LevelUp(triggerEvent); }

protected:
    const Track& track() const override;
};

class UIUpgradeWeaponLevelPanel : public UIUpgradeLevelPanelBase {
    BD_REFLECT_OBJECT(UIUpgradeWeaponLevelPanel)
public:
    bool SelectedWeaponLevelUp(bool triggerEvent) { return LevelUp(triggerEvent); }

protected:
    const Track& track() const override;
};
