#pragma once
// The quality and reset panels: each compares a character before and after
// its change in two detail boxes under its card.
//   - UIUpgradeCharQualityPanel raises the character's quality (0..4) for
//     goldcoin (5 × quality²).
//   - UIUpgradeWeaponQualityPanel takes the goldcoin of a weapon quality
//     step while the king level is below 41; the weapon's cap follows the
//     king level, so the step changes no value and both boxes agree.
//   - UIUpgradeCharResetPanel returns a character to level 1, quality 0
//     and rarity min(1, rarity), refunding the cash of its level steps, the
//     goldcoin of its quality steps and the shards of its rarity steps
//     above rarity 1 (never below 0). Gems, the super-transform step and
//     the weapon's mod level stay; the refunds are computed before the
//     character changes, and no change event is raised.
// The panels attach no handlers: the layout that holds them sets their
// character through UpdateDetails and binds ExecuteUpgrade to the button.

#include <cstdint>
#include <memory>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class CharAttrib;
class UICardPanel;
class UICharRareImage;
class UIUpgradeDetailBox;

// What the three panels share: the card, its frame, the two boxes and the
// shown character (a reference into the profile).
class UIUpgradeComparePanelBase : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeComparePanelBase)
public:
    engine::Ref<UICardPanel> m_CardPanel;
    engine::Ref<UICharRareImage> m_BackgroundColor;
    engine::Ref<UIUpgradeDetailBox> m_NowAttribBox;
    engine::Ref<UIUpgradeDetailBox> m_NextAttribBox;

    const std::shared_ptr<CharAttrib>& m_CurrentSelectedCharacter() const { return m_Selected; }

    // Shows the character (none clears both boxes) and fills the panel.
    void UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib);
    // The button's action: the step, then a refill when it was taken.
    void ExecuteUpgrade();
    // Refill after a change: the boxes again, the profile marked dirty.
    void TriggerDirtyEvent();

protected:
    // The card in weapon mode, the boxes too.
    virtual bool WeaponMode() const { return false; }
    // The character after the change (a clone of `c`).
    virtual std::shared_ptr<CharAttrib> After(const CharAttrib& c) const = 0;
    // The panel's own texts and button.
    virtual void FillRest() = 0;
    // The change itself; true when taken.
    virtual bool Step() = 0;
    // Whether a taken step plays the card's level-up animation.
    virtual bool Animates() const { return true; }

    std::shared_ptr<CharAttrib> m_Selected;
};

class UIUpgradeQualityPanelBase : public UIUpgradeComparePanelBase {
    BD_REFLECT_OBJECT(UIUpgradeQualityPanelBase)
public:
    engine::Ref<engine::UIText> m_CrystalCost;  // the goldcoin of the step
    engine::Ref<engine::Button> m_QualityUpBtn;

    virtual bool m_CanUpgrade() const = 0;
    virtual int32_t m_NextQualityCost() const = 0;

protected:
    void FillRest() override;
};

class UIUpgradeCharQualityPanel : public UIUpgradeQualityPanelBase {
    BD_REFLECT_OBJECT(UIUpgradeCharQualityPanel)
public:
    bool m_CanUpgrade() const override;
    int32_t m_NextQualityCost() const override;
    bool SelectedCharQualityUp();

protected:
    std::shared_ptr<CharAttrib> After(const CharAttrib& c) const override;
    bool Step() override { return SelectedCharQualityUp(); }
};

class UIUpgradeWeaponQualityPanel : public UIUpgradeQualityPanelBase {
    BD_REFLECT_OBJECT(UIUpgradeWeaponQualityPanel)
public:
    bool m_CanUpgrade() const override;
    int32_t m_NextQualityCost() const override;
    bool SelectedWeaponQualityUp();

protected:
    bool WeaponMode() const override { return true; }
    std::shared_ptr<CharAttrib> After(const CharAttrib& c) const override;
    bool Step() override { return SelectedWeaponQualityUp(); }
};

class UIUpgradeCharResetPanel : public UIUpgradeComparePanelBase {
    BD_REFLECT_OBJECT(UIUpgradeCharResetPanel)
public:
    static constexpr int32_t MIN_RARE = 1;

    engine::Ref<engine::UIText> m_MoneyReturn;    // cash refunded
    engine::Ref<engine::UIText> m_CrystalReturn;  // goldcoin refunded
    engine::Ref<engine::UIText> m_ShardReturn;    // shards refunded
    engine::Ref<engine::Button> m_ResetBtn;

    bool m_CanReset() const;
    int32_t m_ReturnMoney() const;
    int32_t m_ReturnCrystal() const;
    int32_t m_ReturnShard() const;
    bool SelectedCharReset();

protected:
    std::shared_ptr<CharAttrib> After(const CharAttrib& c) const override;
    void FillRest() override;
    bool Step() override { return SelectedCharReset(); }
    bool Animates() const override { return false; }
};
