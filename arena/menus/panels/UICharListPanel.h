#pragma once
// Zestrun::UICharListPanel and Zestrun::UICharListSlot — the arena
// character list ("CharListPanel"): one cell per character record from
// 10006 on (lower ids never show), in table order, where the player picks
// the robot of the next match and unlocks robots with coins (Cash) or gold
// coins (Goldcoin).
//
// A robot is owned when its unlockCost is below 1 or it is unlocked
// (GameConfigManager::IsUnlockChar); it is selected when its id is the
// player record's CharInfoId. The cell's button:
//   - selected: nothing;
//   - owned: becomes the selected robot;
//   - locked, coin price above Cash: the shop opens, nothing else;
//   - locked, gold-coin price above Goldcoin: nothing;
//   - otherwise bought: the unlock is stored at once (SaveUnlockList), the
//     price is taken from the record in memory and its infoUpdated raised;
//     the purchase does not select the robot.
// After a selection or a purchase every cell in view is set up again.
//
// The detail box lists the gun (hidden when the gun record is missing or
// its name id is 1) and one line per skill icon; a skill line is hidden
// and emptied when the record has no skill at that place, when the skill
// value has no sprite, when it has no text in the Skill group, or when the
// cell has fewer skill texts than icons.

#include <memory>
#include <vector>

#include "arena/data/CharInfo.h"
#include "arena/ui/UIFadePanel.h"
#include "arena/ui/UIScrollItemSlotBase.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace Zestrun {

class UICharListPanel : public UIFadePanel {
    BD_REFLECT_OBJECT(UICharListPanel)
public:
    static constexpr int32_t kFirstListedId = 10006;  // lower character ids never show

    engine::Ref<LoopVerticalScrollRect> m_ScrollRect;  // the list

    // The records the list shows: the character table from kFirstListedId on, in table order.
    static std::vector<std::shared_ptr<const CharInfo>> ListedRecords();
    void SetupPanel();
    void FadeInFinish() override;
};

class UICharListSlot : public UIScrollItemSlotBase {
    BD_REFLECT_OBJECT(UICharListSlot)
public:
    static constexpr int32_t kStarCount = 5;  // stars shown

    engine::Ref<engine::Image> m_BgColor;
    engine::Ref<engine::Image> m_ButtonImage;
    engine::Ref<engine::UIText> m_ButtonText;
    engine::Ref<engine::Image> m_HeadIcon;
    engine::Ref<engine::UIText> m_NameText;
    engine::Ref<engine::GameObject> m_CoinIcon;
    engine::Ref<engine::GameObject> m_GoldCoinIcon;
    engine::Ref<engine::GameObject> m_SelectedText;
    engine::Ref<engine::GameObject> m_DetailInfoBg;
    engine::Ref<engine::Image> m_Weapon_Icon;
    engine::Ref<engine::UIText> m_Weapon_Desc;
    std::vector<engine::Ref<engine::Image>> m_Skill_Icon;
    std::vector<engine::Ref<engine::UIText>> m_Skill_Desc;
    std::vector<engine::Ref<engine::Sprite>> m_SkillIconSprites;  // by skill value
    engine::Ref<engine::GameObject> m_LockIcon;                   // always hidden
    engine::Ref<engine::GameObject> m_RedPoint;                   // always hidden
    engine::Ref<engine::UIText> m_ShardCount;                     // always "1/1"
    engine::Ref<engine::Slider> m_ShardBar;                       // always full
    std::vector<engine::Ref<engine::GameObject>> m_StateBtn;      // 0 locked, 1 selected, 2 owned, 3 hidden
    std::vector<engine::Ref<engine::Image>> m_NormalStarList;
    std::vector<engine::Ref<engine::Sprite>> m_StarSpriteIcon;    // 2 star pictures
    engine::Ref<engine::GameObject> m_SelectLight;
    engine::Ref<engine::GameObject> m_NormalBg;
    engine::Ref<engine::Material> m_GrayMat;                      // locked look
    bool m_ShowSkillInfo = false;

    // The record the cell shows, or none.
    const CharInfo* Record() const;
    bool IsOwned() const;
    bool IsSelected() const;

    void SetupSlot(std::any slotData) override;
    void OnBtnPress();
    void OnInfoBtnPress();
    void ShowCharDetail();
    void HideCharDetail();

protected:
    void OnEnabled() override { HideCharDetail(); }

private:
    void ShowSkill(size_t i, bool shown, engine::Sprite* icon, const std::string& text);
    std::shared_ptr<const CharInfo> m_Info;  // the record of the last set-up
};

}  // namespace Zestrun
