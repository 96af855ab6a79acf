#pragma once
// UICashLuckyDrawPanel — the lucky draw screen: a disc of eight prize slots
// over the server's settings row m_CurIndex, spun to a prize drawn by weight,
// with a critical chance that doubles the prize, and the featured character
// whose shards the player uses from here.
//
// Rules it keeps:
// - The first draw of a day (luckyDrawCount 0) is free; a later one costs
//   the row's CostPerDraw cash. Too little cash opens the buy-cash popup
//   before the daily limit is looked at; at MaxTryCount nothing happens.
// - A draw is decided and written in the frame of the press: the critical
//   roll in [0, 100) against luckyDrawCriChance, the prize roll in
//   [0, m_TotalProb) logged as "resultProb: <roll>", the walk subtracting
//   each prize's DrawProb in the group's order. The cash, the prize (twice
//   when critical), luckyDrawCount and the chance (0 after 100, else
//   + Range(5, 11) capped at 100) are in the profile before the disc turns.
//   A roll that reaches no prize (a row whose group is missing, all weights
//   0) logs "Lucky Draw Empty Item" and charges and counts nothing.
// - Input is blocked from the press to the result popup; a second press
//   while a draw runs does nothing beyond its checks.
// - The draws left are text Extra 70, "{0}/{1}", with MaxTryCount minus
//   luckyDrawCount clamped to 0..MaxTryCount.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIText.h"
#include "profile/defs/CharInfo.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"
#include "shop/draws/LuckyDrawSpin.h"
#include "shop/draws/UICashLuckyDrawItemSlot.h"
#include "shop/popups/UICashLuckyDrawPanelBase.h"

class CharAttrib;
class UICharDragBox;
class UICharModelRTLoader;

class UICashLuckyDrawPanel : public engine::Component, public UICashLuckyDrawPanelBase {
    BD_REFLECT_OBJECT(UICashLuckyDrawPanel)
public:
    using SelectedTargetChangedEvent = engine::Event<int32_t>;  // a character definition id

    static constexpr int32_t TOP_BAR_PAUSE = 7;
    static constexpr int32_t COUNT_TEXT = 70;  // text Extra 70: draws left "{0}/{1}"

    // Scene parts.
    engine::Ref<engine::Toggle> m_LuckDrawPoolBtn;
    engine::Ref<engine::Toggle> m_LuckDrawPool2Btn;
    engine::Ref<engine::UIText> m_CharName;
    engine::Ref<engine::UIText> m_CharName2;
    engine::Ref<engine::GameObject> m_LeftBtn;
    engine::Ref<engine::GameObject> m_RightBtn;
    engine::Ref<engine::Transform> m_LuckyDrawDisk;
    std::vector<engine::Ref<UICashLuckyDrawItemSlot>> m_DrawItemSlot;  // one every 45 degrees
    engine::Ref<engine::GameObject> m_DrawingCircleFX;
    engine::Ref<engine::GameObject> m_StoppedFX;
    engine::Ref<engine::GameObject> m_CriticalFX;
    engine::Ref<engine::Button> m_DrawBtn;
    engine::Ref<engine::UIText> m_DrawButtonText;
    engine::Ref<engine::GameObject> m_DrawButtonCashIcon;
    engine::Ref<engine::GameObject> m_DrawButtonFreeIcon;
    engine::Ref<engine::UIText> m_DrawCountText;
    engine::Ref<engine::Image> m_CriChanceBar;
    engine::Ref<UICharDragBox> m_CharFaceIcon;
    engine::Ref<UICharModelRTLoader> m_ModelLoader;
    engine::Ref<engine::UIText> m_ShardText;
    engine::Ref<engine::Image> m_ShardProgressBar;
    engine::Ref<engine::GameObject> m_UpgradeGroup;
    engine::Ref<engine::GameObject> m_UpRareBtn;
    engine::Ref<engine::GameObject> m_UnlockBtn;
    engine::Ref<engine::GameObject> m_OnlyFoolWillUseThisPanel;

    SelectedTargetChangedEvent unlockCharEvent;
    SelectedTargetChangedEvent selectedChangedEvent;

    // State.
    int32_t m_CurIndex = 0;
    int32_t m_TotalProb = 0;
    engine::Ref<CharInfo> m_CharInfo;
    bool m_Drawing = false;
    bool m_Inited = false;
    LuckyDrawSpin m_Spin;  // the disc's turn of the running draw

    bool m_IsNextFreeDraw() const;
    void StartCashDraw();
    void MergeTargetChar();
    void OnLeftBtnPress();
    void OnRightBtnPress();
    void OnToggleBtnPress_1();
    void OnToggleBtnPress_2();
    void OnChanceBtnPress();
    void RebuildDrawItem();
    void ReloadDisplay();

    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    const LuckyDrawDetailData* Row() const;
    const std::vector<std::shared_ptr<LuckyDrawItemData>>* Group(int32_t groupId) const;
    void ShowRow(int32_t index);
    void OnCharAttribAdded(std::shared_ptr<CharAttrib> attrib);
    engine::Routine DrawRoutine();
    void SetDisc(float degrees);
};
