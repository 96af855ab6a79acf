#pragma once
// UICharacterUnlockGroup — the unlock detail: a not-owned character's card
// front and back with previous and next over a browse list, the try-use
// button, and the unlock panel below. In light mode (the upgrade hub) it
// browses the owned list and shows only the panel.
//
// The browse list is read from the unlock view's boxes (or the owned
// list's) in child order, inactive ones included; in free-shard mode it is
// the free-shard robots the profile does not own, in list order. Browsing
// wraps around. An empty list shows nothing: cards, panel and arrows are
// hidden and no entry is read.
//
// The try-use button makes a strong copy of the character the profile's
// demonstration character, the demonstration stage the battle stage, and
// loads the battle through the loading scene.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"

class CharInfo;
class UICardBackPanel;
class UICardPanel;
class UICharacterUnlockPanel;

class UICharacterUnlockGroup : public engine::Component {
    BD_REFLECT_OBJECT(UICharacterUnlockGroup)
public:
    static constexpr int32_t TRY_LEVEL = 20;         // the demonstration character's level
    static constexpr int32_t TRY_RARE = 3;           // its rarity
    static constexpr int32_t TRY_QUALITY = 3;        // its quality
    static constexpr int32_t TRY_WEAPON_LEVEL = 50;  // its default weapon's mod level
    static constexpr const char* LOADING_SCENE = "Brawlden_LoadingNextBattle";

    engine::Ref<UICardPanel> m_CardPanel;
    engine::Ref<UICardBackPanel> m_CardBackPanel;
    engine::Ref<UICharacterUnlockPanel> m_UnlockPanel;
    engine::Ref<engine::GameObject> m_TryUseBtn;
    int32_t m_SelectedCharInfoId = 0;
    std::vector<engine::Ref<CharInfo>> m_CharInfoList;        // the browse list
    int32_t m_CurrentIndex = 0;
    engine::Ref<engine::Transform> m_CharNotOwnedCharPanel;  // the unlock view's grid
    engine::Ref<engine::Transform> m_CharOwnedCharPanel;     // the owned list's grid (light mode)
    engine::Ref<engine::GameObject> m_LeftRigthBtnGroup;     // previous and next
    bool m_AdTarvoMode = false;                              // opened for the free shards

    void SetSelectedCharInfo(int32_t charInfoId);
    void SetSelectedCharInfo_AdTarvo(int32_t charInfoId);
    void SetLightMode(int32_t charInfoId);
    void ShowLightMode();
    void RefreshDetail();
    // The current entry with wrap-around (the corrected index is stored); none for an empty list.
    CharInfo* GetTargetAttrib();
    void OnPrevUnitBtnPress();
    void OnNextUnitBtnPress();
    // Shows the group (the screens' events call it beside SetSelectedCharInfo).
    void Show();
    void OnCloseBtnPress();
    void OnGoDemonstrationPressed();
    // Plays the demonstration stage with a strong copy of `d` (the TRY_
    // values, never an owned character); false, doing nothing, without `d`
    // or a demonstration stage of its type.
    static bool StartDemonstration(CharInfo* d);

private:
    // The definitions of the boxes under `grid`, in child order; the position of `charInfoId` when listed.
    void ReadBoxes(engine::Transform* grid, int32_t charInfoId);
    void ShowParts(bool shown);
};
