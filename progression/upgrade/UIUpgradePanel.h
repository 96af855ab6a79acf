#pragma once
// UIUpgradePanel — the upgrade hub: one owned character at a time (stepped
// through in the order of the owned list's boxes, wrapping at both ends),
// its card front, six tabs and the red-dot hints of five of them. The hub
// changes nothing in the profile but the two first-visit flags; the tab
// panels make the upgrades.
//
// The open tab survives hiding, character changes and SetSelectedCharInfo.
// The hints follow the profile's character change event (attached only
// once the hub has started) and every refresh; a currency change alone
// does not redraw them. Setting a first-visit flag marks the profile dirty,
// so the explanation is not shown again after a run that ends before
// another save. An empty list makes every refresh do nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"

class CharAttrib;
class UICardBackPanel;
class UICardPanel;
class UICharacterUnlockGroup;
class UIUpgradeCharGemPanel;
class UIUpgradeCharLevelPanel;
class UIUpgradeCharRarePanel;
class UIUpgradeCharSuperTransformPanel;
class UIUpgradeWeaponLevelPanel;

class UIUpgradePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIUpgradePanel)
public:
    enum class UPGRADE_PANEL_TYPE : int32_t {
        INDEX = 0,
        LEVEL_UP = 1,
        RARE_UP = 2,
        WEAPON_LEVEL_UP = 3,
        GEM_UP = 4,
        SUPER_TRANSFORM_UP = 5,
    };
    static const char* Name(UPGRADE_PANEL_TYPE type);

    UPGRADE_PANEL_TYPE m_PanelType = UPGRADE_PANEL_TYPE::INDEX;
    engine::Ref<UICardPanel> m_UnitCGPanel;
    engine::Ref<UICardBackPanel> m_UnitIndexPanel;
    engine::Ref<UIUpgradeCharLevelPanel> m_UnitLevelUpPanel;
    engine::Ref<UIUpgradeCharRarePanel> m_UnitRareUpPanel;
    engine::Ref<UIUpgradeWeaponLevelPanel> m_WeaponLevelUpPanel;
    engine::Ref<UIUpgradeCharGemPanel> m_UnitGemUpPanel;
    engine::Ref<UIUpgradeCharSuperTransformPanel> m_UnitSTUpPanel;
    engine::Ref<engine::Button> m_UnitIndexBtn;
    engine::Ref<engine::Button> m_UnitLevelUpBtn;
    engine::Ref<engine::Button> m_UnitRareUpBtn;
    engine::Ref<engine::Button> m_UnitWeaponLevelUpBtn;
    engine::Ref<engine::Button> m_UnitGemUpBtn;
    engine::Ref<engine::Button> m_UnitSTUpBtn;
    engine::Ref<engine::GameObject> m_UnitWeaponHints;
    engine::Ref<engine::GameObject> m_UnitLevelHints;
    engine::Ref<engine::GameObject> m_UnitRareHints;
    engine::Ref<engine::GameObject> m_UnitGemHints;
    engine::Ref<engine::GameObject> m_UnitSTHints;
    engine::Ref<engine::GameObject> m_PrevUnitBtn;
    engine::Ref<engine::GameObject> m_NextUnitBtn;
    engine::Ref<UICharacterUnlockGroup> m_ShardSearchPanel;
    engine::Ref<engine::Transform> m_CharOwnedCharPanel;  // the owned list's boxes
    engine::Ref<engine::GameObject> m_GemHintPanel;
    engine::Ref<engine::GameObject> m_STHintPanel;
    std::vector<std::shared_ptr<CharAttrib>> m_CharAttribList;
    int32_t m_CurrentIndex = 0;
    bool m_Inited = false;

    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void SetSelectedCharInfo(int32_t charInfoId);
    void SwitchToIndexPanel();
    void SwitchToUnitLevelUpPanel();
    void SwitchToUnitRareUpPanel();
    void SwitchToWeaponLevelUpPanel();
    void SwitchToGemUpPanel();
    void SwitchToSuperTransformUpPanel();
    void SwitchToPrevChar();
    void SwitchToNextChar();
    // The current character with wrap-around (the corrected index is stored); none for an empty list.
    CharAttrib* GetTargetAttrib();
    void RefreshDetail();
    void RefreshHints(int32_t charInfoId);
    void CloseAllDetailPanel();

private:
    void Switch(UPGRADE_PANEL_TYPE type);
    // Shows `panel` and sets `flag` once, marking the profile dirty.
    void FirstVisit(int flag, engine::GameObject* panel);
    std::string HintNames() const;
    bool m_Subscribed = false;
};
