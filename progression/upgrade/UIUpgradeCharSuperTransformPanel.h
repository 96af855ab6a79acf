#pragma once
// UIUpgradeCharSuperTransformPanel — the super-transform tab: steps 0 to 3
// of a character whose definition has an alternate transform skill, with
// the skill's damage percentage now and after the step. A step costs
// nothing but needs level 30 + 10 × step; below it the confirmation offers
// the level tab (upgradeLevelPressed).
//
// The percentages read the skill's level records max(0, step - 1) and
// min(n - 1, step), each only when it exists: a skill without level
// records reads 100 for both.

#include <cstdint>
#include <memory>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"

class CharAttrib;
class SkillInfo;
class UICardPanel;
class UICharRareImage;

class UIUpgradeCharSuperTransformPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradeCharSuperTransformPanel)
public:
    engine::Ref<UICardPanel> m_CardPanel;
    engine::Ref<UICharRareImage> m_BackgroundColor;
    engine::Ref<engine::GameObject> m_NormalGroup;
    engine::Ref<engine::GameObject> m_LockedGroup;
    engine::Ref<engine::RawImage> m_TransformCG;
    engine::Ref<engine::UIText> m_SkillTitle;
    engine::Ref<engine::UIText> m_SkillDesc;
    engine::Ref<engine::UIText> m_RankDesc;
    engine::Ref<engine::GameObject> m_UpgradeGroup;
    engine::Ref<engine::UIText> m_RankCurDesc;
    engine::Ref<engine::UIText> m_RankNextDesc;
    engine::Ref<engine::UIText> m_ButtonText;
    engine::Ref<engine::GameObject> m_ButtonEffect;
    engine::BoundEvent<> upgradeLevelPressed;

    const std::shared_ptr<CharAttrib>& m_CurrentSelectedCharacter() const { return m_Selected; }

    void OnEnabled() override;
    void OnDisabled() override;

    void UpdateDetails(std::shared_ptr<CharAttrib> targetAttrib);
    void ExecuteUpgrade();
    void OnCharAttribUpdated(int32_t charInfoId);

    // The current and next percentages at `step` (100 + damagePara3 of the records read).
    static int32_t CurrentPercent(const SkillInfo& skill, int32_t step);
    static int32_t NextPercent(const SkillInfo& skill, int32_t step);

private:
    std::shared_ptr<CharAttrib> m_Selected;
    bool m_Subscribed = false;
};
