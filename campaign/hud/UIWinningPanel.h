#pragma once
// UIWinningPanel — the win screen of a campaign battle: the experience
// counted up into the king level bar, the cash won, the stage's stars and
// the reward eggs.
//
// What it keeps:
//   - It finds the driver and subscribes to its win event at creation and
//     leaves it at destruction; before its first frame it fills itself with
//     the profile as the battle started (level, experience, saved stars)
//     and hides itself until the win.
//   - Friend challenges, world boss fights and character demonstrations
//     end on panels of their own: their wins leave it hidden.
//   - The count-up runs on the frame time at half the amount a second (at
//     least one point), adds at most one level a frame and, at the end of
//     the experience table, stops on a full bar at the last level. A level
//     needing no experience shows a full bar (the tables never hold one:
//     the profile's content test refuses it).
//   - A star newly earned in this battle lights after 0.3 s; stars already
//     in their state pass without a wait. Each egg opens 0.5 s after the
//     one before.
//   - Crossing level 10 or 20 slides in the unlock text (UIText 155 or 156)
//     on the unscaled clock before the continue button shows.
// Every widget is optional; its per-frame work counts in the step
// profile's Hud section.

#include <cstdint>
#include <vector>

#include "campaign/hud/UIPauseMenuPanel.h"
#include "engine/content/assets/Sprite.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace engine {
class Image;
class Transform;
class UIText;
}  // namespace engine

class BattleLogicController;
class DrawEggEffectSlot;
class UIInvItemSlot;

class UIWinningPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIWinningPanel)
public:
    // One quest line: its star and its description, as the pause menu has it.
    using UIStageQuestGroup = UIPauseMenuPanel::UIStageQuestGroup;

    static constexpr float START_WAIT_SECONDS = 1.0f;  // before the count-up
    static constexpr float STAR_WAIT_SECONDS = 0.3f;   // after a star changed
    static constexpr float EGG_WAIT_SECONDS = 0.5f;    // after an egg opened
    static constexpr float UNLOCK_TEXT_START_X = 1200.0f;  // where the unlock text slides in from
    static constexpr int EGG_PREPARE_MODE = 10;        // the eggs' short opening

    engine::Ref<engine::UIText> m_ExpGain;                 // experience won
    engine::Ref<engine::UIText> m_LevelText;               // king level shown
    engine::Ref<engine::UIText> m_CashGain;                // cash won
    engine::Ref<engine::UIText> m_ExpText;                 // experience "{0}/{1}"
    engine::Ref<engine::Image> m_ExpBar;                   // filled 0 to 1
    engine::Ref<engine::Transform> m_RewardItemGroup;      // parent of the reward eggs
    engine::Ref<UIInvItemSlot> m_ItemTemplate;             // copied into each egg
    engine::Ref<DrawEggEffectSlot> m_DrawEggTemplate;      // copied for each reward
    engine::Ref<engine::GameObject> m_NextBtn;             // the continue button
    engine::Ref<engine::GameObject> m_StarDetailGroup;     // star area
    engine::Ref<engine::GameObject> m_StarGroup;           // star area
    engine::Ref<engine::Sprite> m_EmptyStar;               // a star not earned
    engine::Ref<engine::Sprite> m_NormalStar;              // an earned star
    std::vector<UIStageQuestGroup> m_QuestGroup;           // one per quest line
    std::vector<engine::Ref<engine::Image>> m_StageQuestStar;         // the three big stars
    std::vector<engine::Ref<engine::GameObject>> m_StageQuestStarGroup;  // one per quest line
    engine::Ref<engine::UIText> m_LevelUpUnlockText;       // slides in at a level threshold

    engine::Ref<BattleLogicController> m_BattleLogic;  // the driver, found at creation
    int32_t m_StageStartLevel = 0;                     // king level before the win
    int32_t m_StageStartExp = 0;                       // king experience before the win
    int32_t m_StageRewardExp = 0;                      // experience to count up

    void InitData();
    void StartWinningAnimation();
    engine::Routine RewardGainAnimation();

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void ShowExp(int32_t level, double exp, int32_t need);
    std::vector<engine::Ref<DrawEggEffectSlot>> Eggs() const;  // the eggs in m_RewardItemGroup, in order
    engine::Ref<BattleLogicController> m_Subscribed;  // the driver whose win event calls StartWinningAnimation
};
