#pragma once
// UIInvItemSearchPanel — where to get an item: its name, the owned quantity
// against the quantity needed, a compact stage button for every campaign
// or boss challenge stage whose random rewards hold it, the lucky-draw
// source when a server prize group offers it, and a go button to the best
// stage.
//
// Rules it keeps:
// - Every refresh starts from scratch: the source groups hidden, the stage
//   buttons below m_DropStageParent destroyed (inactive ones too).
// - A stage drops the item once, however many of its random rewards name
//   it. The go target is the last playable normal stage in table order,
//   else the last playable boss challenge, else the first dropping stage.
// - A lucky-draw source wins over the stage source: the stage group stays
//   hidden even when stages drop the item.
// - While enabled, a change of the searched item's quantity rebuilds the
//   screen; the item and quantity are kept across disabling.
// - The go button presses the menu buttons bound in the scene by raising
//   their click handlers (also while those buttons are hidden).

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "menus/stage/UIStageBtn.h"
#include "menus/stage/UIStagePanel.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"

class UIInvItemSearchPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIInvItemSearchPanel)
public:
    engine::Ref<engine::UIText> m_ItemName;                   // name of the searched item
    engine::Ref<engine::UIText> m_ItemCount;                  // "owned/needed"
    engine::Ref<UIStageBtn> m_BtnTemplate;                    // compact stage button template
    engine::Ref<engine::GameObject> m_DropStageParent;        // parent of the stage buttons
    engine::Ref<engine::GameObject> m_NotImplementedGroup;    // an item without sources in this version
    engine::Ref<engine::GameObject> m_LuckyDrawGroup;         // lucky-draw source
    engine::Ref<engine::GameObject> m_LadderGroup;            // further sources, only hidden here
    engine::Ref<engine::GameObject> m_FriendChallengeGroup;
    engine::Ref<engine::GameObject> m_GachaUnlockGroup;
    engine::Ref<engine::GameObject> m_ShopUnlockGroup;
    engine::Ref<engine::GameObject> m_StageGroup;             // stage source with the go button
    engine::Ref<UIStagePanel> m_StagePanel;                   // the stage selection screen
    engine::Ref<engine::Button> m_BossChallengeBtn;           // menu button opening the boss challenge screen
    engine::Ref<engine::Button> m_StageInfoBtn;               // menu button opening the stage selection screen
    engine::Ref<StageInfo> m_TargetStage;                     // where the go button leads, or none
    int32_t m_SelectedItemInfoId = 0;                         // the searched item; 0 when none
    int32_t m_RequireAmount = 0;                              // the quantity needed

    void SetItemInfo(int32_t itemInfoId, int32_t requireAmount);
    void ResetPanel();
    void RefreshPanel();
    void OnGoStagePressed();
    void OnChangeMenu() { gameObject()->SetActive(false); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnItemChanged(int32_t itemId);
    void Rebuild();
    void Subscribe(bool on);
    engine::Ref<Inventory> m_Subscribed;  // the profile whose item changes rebuild this screen
};
