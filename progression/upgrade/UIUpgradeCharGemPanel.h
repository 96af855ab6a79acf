#pragma once
// The gem tab: four gem levels (HP, ATK, DEF, MP), each raised by spending
// 2 × level + 2 gem items of its kind up to level 60, and the character's
// model with a wing preview. The lowest gem level gives the earned wing
// (none below 5, then 0..3 from 5, 20, 40 and 60); the preview shows the
// next one, clamped to the wing buttons the layout has. Gem items short
// opens the where-to-get panel and keeps the character through the next
// disabling, so the panel reopens without reloading the model.
//
// UIGemSlot — one gem type's row: level, owned and needed items, the shape
// by level band, the attribute gain of the step and the can-upgrade glow.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "profile/QuantityResourceEnum.h"
#include "profile/records/CharAttrib.h"

class UICharModelRTLoader;
class UIInvItemSearchPanel;

class UIGemSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIGemSlot)
public:
    engine::Ref<engine::UIText> m_GemLevel;
    engine::Ref<engine::UIText> m_GemCount;
    engine::Ref<engine::Image> m_GemShape;
    std::vector<engine::Ref<engine::Sprite>> m_GemSprite;  // one per shape step
    engine::Ref<engine::UIText> m_GemDesc;
    engine::Ref<engine::Button> m_UpgradeBtn;
    engine::Ref<engine::GameObject> m_CanUpgradeFX;

    void SetDetail(CharAttrib::GemType gemType, int level);
    // The shape step of a level: 0 below 5, 1 for 5-19, 2 for 20-39, 3 from 40.
    static int ShapeIndex(int level);
};

class UIUpgradeCharGemPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeCharGemPanel)
public:
    static constexpr float MODEL_SCALE = 1.2f;

    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<UICharModelRTLoader> m_CharModel;
    std::vector<engine::Ref<UIGemSlot>> m_GemDetailSlot;  // index = gem type
    engine::Ref<engine::GameObject> m_LevelUpTips;
    engine::Ref<engine::UIText> m_BPUpTips;
    std::vector<engine::Ref<engine::Button>> m_WingButton;
    std::vector<engine::Ref<engine::UIText>> m_WingDesc;
    engine::Ref<UIInvItemSearchPanel> m_GemSearchPanel;
    int32_t m_OldBP = 0;
    int32_t m_ShowingWingIndex = -2;
    int32_t m_CurrWingIndex = -2;
    bool dontSetCharNull = false;

    const std::shared_ptr<CharAttrib>& m_SelectedCharacter() const { return m_Selected; }

    void OnEnabled() override;
    void OnDisabled() override;

    void UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib);
    void ExecuteUpgrade(int32_t gemType);
    bool SelectedGemLevelUp(CharAttrib::GemType gemType);
    void PreviewWing(int32_t wingIndex);
    engine::Routine DelaySetWing();
    void OnCharAttribUpdated(int32_t charInfoId);
    void QuantityResourceChanged(QuantityResourceEnum resourceEnum);

    // The wing index earned by the lowest of the four gem levels (capped at 60).
    static int32_t EarnedWing(const CharAttrib& c);

private:
    std::shared_ptr<CharAttrib> m_Selected;
    bool m_Subscribed = false;
};
