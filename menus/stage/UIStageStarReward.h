#pragma once
// UIStageStarReward — the star box below a chapter page: the stars of the
// shown chapter and mode against the next reward's threshold, and the claim
// button of the chapter's three star rewards; UIStageChapterRewardPanel
// presents a granted reward with the egg.
//
// Rules it keeps:
// - Total: max(3, conditions) per stage of the mode; stars: the achieved
//   quests of each stage's record. Reward k is due at total x (k + 1) / 3
//   (integer division); the box shows the first reward not yet taken.
// - The bar's fill is stars / threshold clamped to 0..1, and 1 at a
//   threshold of 0 (a mode without stages counts its first reward reached).
// - A chapter without a progress record treats every reward as claimable.
// - A claim the profile refuses changes nothing and presents nothing.

#include "engine/audio/AudioClip.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "shop/widgets/DrawEggEffectSlot.h"
#include "ui/widgets/UIInvItemSlot.h"

class ResourceData;

class UIStageChapterRewardPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIStageChapterRewardPanel)
public:
    static constexpr float BreakSoundDelay = 1.2f;  // seconds from the start sound to the break

    engine::Ref<DrawEggEffectSlot> m_EggSlot;        // the egg that opens
    engine::Ref<engine::AudioClip> m_EggStartSound;  // played as the egg starts to move
    engine::Ref<engine::AudioClip> m_EggBreakSound;  // played BreakSoundDelay later
    engine::Ref<UIInvItemSlot> m_RewardItemSlot;     // the prize slot, made on first use

    void SetDisplayResource(const std::shared_ptr<ResourceData>& resource, int index);
    // Hides the presentation (bound to its close control in the scene).
    void Hide() { gameObject()->SetActive(false); }

private:
    engine::Routine PlayEgg();
};

class UIStageStarReward : public engine::Component {
    BD_REFLECT_OBJECT(UIStageStarReward)
public:
    static constexpr int RewardCount = 3;  // star rewards per chapter and mode

    engine::Ref<engine::GameObject> m_ChapterRewardBase;        // the reward row
    engine::Ref<engine::Button> m_ChapterRewardGetBtn;          // claim button
    engine::Ref<engine::GameObject> m_ChapterRewardGetBtnFX;    // shown while a claim is possible
    engine::Ref<engine::UIText> m_ChapterRewardNextStarCount;   // "stars/threshold"
    engine::Ref<engine::Image> m_ChapterRewardProgressBar;      // filled by stars / threshold
    engine::Ref<engine::UIText> m_ChapterRewardCrystalCount;    // quantity of the reward at hand
    engine::Ref<UIStageChapterRewardPanel> m_EvilRewardPanel;   // the grant presentation
    int32_t m_ChapterId = 0;                                    // chapter shown
    int32_t m_HardMode = 0;                                     // mode shown
    int32_t m_RewardIndex = 0;                                  // reward at hand, -1 when all are taken

    void SetInfo(int32_t chapterId, int32_t hardMode);
    void ReloadDisplay();
    void GetReward();
};
