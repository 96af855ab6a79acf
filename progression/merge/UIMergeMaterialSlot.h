#pragma once
// UIMergeMaterialSlot — one material of the merge screen: the material's
// face, name and level, its stars out of the rarity the target will reach
// (or its own maximum, when lower), and what it still needs. A material
// not owned shows grey and locked; its button raises the screen's
// unlockCharEvent. One below the needed rarity raises rareUpCharEvent. A
// ready material's button is not interactable.
//
// Slots sort with the most needy first (not owned, then needing rarity,
// lowest rarity first, then ready), then by the definitions' initial
// rarity and id.

#include <cstdint>
#include <memory>

#include "engine/render/Material.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

class CharAttrib;
class CharInfo;
class UICharRareStarBar;
class UIFaceIcon;
class UIMergePanel;

class UIMergeMaterialSlot : public engine::Component {
    BD_REFLECT_OBJECT(UIMergeMaterialSlot)
public:
    enum class MergeSlotState : int32_t { READY_TO_MERGE = 0, NEED_UPGRADE_RARE = 1, NEED_UNLOCK = 2 };

    engine::Ref<UIFaceIcon> m_FaceIcon;
    engine::Ref<engine::UIText> m_UnitName;
    engine::Ref<engine::UIText> m_UnitLevel;
    engine::Ref<engine::GameObject> m_LockedGroup;
    engine::Ref<UICharRareStarBar> m_RareStarBar;
    engine::Ref<engine::Button> m_BaseButton;
    engine::Ref<engine::Material> m_GrayScaleMaterial;
    engine::Ref<UIMergePanel> m_TriggerMenu;  // the screen that made it

    // The material definition: clears the owned material, shows the
    // definition locked and grey; the slot shows exactly when one is given.
    void m_CharInfo(CharInfo* info);
    CharInfo* m_CharInfo() const { return m_MyCharInfo.Get(); }
    const std::shared_ptr<CharAttrib>& m_TargetCharAttrib() const { return m_Owned; }
    // Shows an owned material (its definition, level and stars).
    void SetByCharAttrib(std::shared_ptr<CharAttrib> targetCharAttrib);
    // The stars to reach: min(maxStar, the definition's maxRare), raised to
    // the owned rarity when that is above maxStar.
    void SetMaxStarDisplay(int32_t maxStar);
    MergeSlotState m_DisplayMode() const;
    void UpdateDisplayMode();
    void RefreshDisplay() { UpdateDisplayMode(); }
    void OnButtonClicked();
    // Negative when this slot comes before `b`, positive after, 0 equal.
    int CompareTo(const UIMergeMaterialSlot& b) const;

private:
    int32_t Stars() const;
    int32_t MaxStars() const;

    engine::Ref<CharInfo> m_MyCharInfo;
    std::shared_ptr<CharAttrib> m_Owned;  // the owned material, or none
};

const char* MergeSlotStateName(UIMergeMaterialSlot::MergeSlotState state);
