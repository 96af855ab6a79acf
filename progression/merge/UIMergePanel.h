#pragma once
// UIMergePanel — the merge screen of a composition character (the target):
// its name, stars, element, level, battle point and skills, its 3D model
// (a tap plays a random skill or its transform), the rarity now and after
// the merge, the cost, and one material slot per material of the selected
// entry of the composition table. The merge button checks, in this order:
// the target's maximum rarity and the cost table (Popup 29), the currency
// (the buy-cash popup; goldcoin short shows nothing), the materials not
// owned (Popup 27) and those below the needed rarity (Popup 28), the king
// level (Popup 37); then the profile merges and the reveal plays. The
// first merge of a target not owned yet is not made here.
//
// The index buttons select table entries by index (an index outside the
// table selects nothing); the hints mark the entries that can merge. While
// enabled the screen refreshes on the profile's character changes.
// Removed material slots leave the container at once (inactive and
// unparented), so a refill sorts and reports only its own slots.
//
// The model's resources are loaded within the fill when they need no
// frame; a load that waits for a frame goes on over the following frames
// and places the model at its end. One load reference is held per model
// and given back when another model replaces it.

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/unit/Unit.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "profile/defs/CharCompositionInfoRes.h"

class CharAttrib;
class UICardGetEffectPanel;
class UICharElementType;
class UICharRareStarBar;
class UIMergeMaterialSlot;
class UIUpgradeCardSkillSlot;

class UIMergePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIMergePanel)
public:
    static constexpr int32_t COMPOSITION_REQ_LEVEL = 1;  // the king level a merge needs
    using SelectedTargetChangedEvent = engine::BoundEvent<int32_t>;

    engine::Ref<engine::UIText> m_UnitName;
    engine::Ref<UICharRareStarBar> m_RareBar;
    engine::Ref<UICharElementType> m_ElementType;
    engine::Ref<engine::UIText> m_UnitLevel;
    engine::Ref<engine::UIText> m_UnitBattlePoint;
    std::vector<engine::Ref<UIUpgradeCardSkillSlot>> m_SkillSlot;
    engine::Ref<engine::UIText> m_NowRareTxt;
    engine::Ref<engine::UIText> m_NextRareTxt;
    engine::Ref<engine::GameObject> m_RareChangeGroup;
    engine::Ref<engine::GameObject> m_CashGroup;
    engine::Ref<engine::GameObject> m_CoinGroup;
    engine::Ref<engine::UIText> m_CostText;
    engine::Ref<UIMergeMaterialSlot> m_MaterialTemplate;
    engine::Ref<engine::Transform> m_MaterialParent;
    engine::Ref<engine::Button> m_MergeBtn;
    engine::Ref<engine::Button> m_RareUpBtn;
    engine::Ref<UICardGetEffectPanel> m_MergeEffect;
    engine::Ref<engine::GameObject> m_NormalUpgradeGroup;
    engine::Ref<engine::GameObject> m_MaxUpgradeGroup;
    std::vector<engine::Ref<engine::Button>> m_IndexSelectBtn;
    std::vector<engine::Ref<engine::GameObject>> m_IndexSelectHints;
    engine::Ref<Unit> m_PlayerUnitTemplate;
    engine::Ref<engine::Transform> m_3DModelRoot;
    SelectedTargetChangedEvent unlockCharEvent;
    SelectedTargetChangedEvent rareUpCharEvent;

    const std::shared_ptr<CharAttrib>& m_3DModelAttrib() const { return m_ModelAttrib; }
    Unit* m_ModelUnit() const { return m_Model.Get(); }
    bool m_CanAcceptAction() const { return m_CanAccept; }
    // The selected entry of the composition table, or none.
    const CharCompositionInfoRes::CompositionInfo* m_MergeInfo() const;

    void SetMergeInfoByTargetCharInfoId(int32_t charInfoId);
    void SetMergeInfoByIndex(int32_t index);
    void ExecuteMergeShard();
    void RefreshInfo(int32_t charInfoId);
    void SortDisplayList();
    void UpdateHints();
    void Load3DModel();
    void Clean3DModel();
    void CenterButtonClicked();
    void PopupUnlockPanel(int32_t charInfoId) { unlockCharEvent.Invoke(charInfoId); }
    void PopupUpgradeCharRarePanel(int32_t charInfoId) { rareUpCharEvent.Invoke(charInfoId); }
    void FadeInFinish();
    void FadeOutStart();

    // Whether entry `e` can merge now: a target below its maximum whose
    // materials are all owned at the rarity it will reach (the cost aside).
    static bool CanMerge(const CharCompositionInfoRes::CompositionInfo& e);
    // The composition table of the profile, or none.
    static const std::vector<CharCompositionInfoRes::CompositionInfo>* Table();

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Fill();
    void ClearMaterials();
    std::vector<UIMergeMaterialSlot*> Slots(bool activeOnly) const;
    void PlaceModel();
    engine::Routine FinishModelLoad(engine::Routine load, std::shared_ptr<CharAttrib> record);
    engine::Routine EnuModelDoAction();

    int32_t m_MergeIndex = -1;                  // the selected entry, -1 for none
    std::shared_ptr<CharAttrib> m_ModelAttrib;  // the record whose model is shown
    bool m_ModelResHeld = false;                // one load reference of m_ModelAttrib is held
    engine::Ref<Unit> m_Model;
    bool m_CanAccept = true;
    bool m_Subscribed = false;
};
