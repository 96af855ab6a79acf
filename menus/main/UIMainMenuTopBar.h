#pragma once
// UIMainMenuTopBar — the strip above every main menu screen: level with an
// experience bar, cash and gold-coin counters that count toward new values,
// the party leader's face, the player's name, the VIP badge and the party's
// battle point, the forum, customer-service and settings buttons, and the
// fly-to of reward icons into the counters. The one bar of a scene is
// Instance (the base's rule: a second bar warns and destroys itself).
//
// Counters (one routine each): cash and gold coins move linearly from the
// shown value to the target in 2 s of game time; level and experience run
// the bar through each level up to the target (a level-up's overflow is
// dropped: the next level's bar starts from 0). A shown level above the
// target (a restored profile) jumps to the target at once. Pause bits
// (m_UpdatePauseFlag: 1 level and experience, 2 gold coins, 4 cash) freeze
// a counter where it stands; it resumes from there. Every UpdatePlayerDetail
// (also each profile save) restarts the counts from the shown values.
//
// Without server data the server's switches read as off: the forum and
// customer-service buttons and the settings hint stay hidden. The marquee
// is not part of this bar yet.

#include <cstdint>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/content/assets/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "ui/popups/UIMainMenuTopBarBase.h"
#include "ui/widgets/AnimMoveTo.h"
#include "ui/widgets/UIFaceIcon.h"

class Inventory;

class UIMainMenuTopBar : public UIMainMenuTopBarBase {
    BD_REFLECT_OBJECT(UIMainMenuTopBar)
public:
    static constexpr float COUNT_SECONDS = 2.0f;  // a cash or gold-coin count's length

    engine::Ref<AnimMoveTo> m_RewardGetEffectTemplate;  // the fly-to icon; its m_Speed also sets the length
    std::vector<engine::Ref<AnimMoveTo>> m_EffectList;  // the fly-to icons alive now
    engine::Ref<UIFaceIcon> m_UnitFace;                 // the party leader's face
    engine::Ref<engine::UIText> m_PlayerNameText;       // player name
    engine::Ref<engine::UIText> m_LevelText;            // shown level
    engine::Ref<engine::UIText> m_ExpLeftNextLevelText; // "<shown experience>/<needed>"
    engine::Ref<engine::Image> m_ExpBarImage;           // experience bar (fill amount)
    engine::Ref<engine::UIText> m_CashText;             // shown cash
    engine::Ref<engine::UIText> m_GoldCoinText;         // shown gold coins
    engine::Ref<engine::UIText> m_PartyBP;              // the current party's battle point
    engine::Ref<engine::GameObject> m_VIPGroup;         // the VIP badge group
    engine::Ref<engine::Image> m_VIPNoneBtn;            // badge without a VIP level
    engine::Ref<engine::Image> m_VIPBtn;                // badge with a VIP level
    std::vector<engine::Ref<engine::Sprite>> m_VIPBtnImg;  // badge picture per VIP level, index level - 1
    engine::Ref<engine::Button> m_SocialButton;         // opens the publisher's forum view
    engine::Ref<engine::Button> m_CSButton;             // customer service (its action is bound in the scene)
    engine::Ref<engine::GameObject> m_SettingHints;     // hint dot on the settings button

    int32_t m_UpdatePauseFlag = 0;  // held counters: 1 level and experience, 2 gold coins, 4 cash
    int32_t m_DisplayLevel = 0;     // the values shown now
    int32_t m_DisplayExp = 0;
    int32_t m_DisplayCash = 0;
    int32_t m_DisplayGoldCoin = 0;

    // The registered top bar when it is a main menu top bar, or none.
    static UIMainMenuTopBar* Instance();

    void PauseUIUpdate(int32_t pauseFlag) { m_UpdatePauseFlag = pauseFlag; }
    void ResumeUIUpdate(int32_t resumeFlag) override { m_UpdatePauseFlag &= ~resumeFlag; }
    void ForceUIUpdate() override;
    void ForceUpdateGoldcoin();
    void UpdatePlayerDetail();
    void UpdateDisplayValue();
    void UpdatePavikSocialSDKButton(bool isShowing);
    void UpdatePavikSocialSDKButton() { UpdatePavikSocialSDKButton(true); }
    void UpdateCustomServiceButton(bool isShowing);
    // The index screen shows (true) or starts to leave (false).
    void OnIndexPanel(bool isShowing);
    void OnSocialButton();
    // The arena button: the arena's title scene through its loading scene.
    void OnBtnIO();
    engine::Routine StartRewardGetAnimation(std::vector<UIRewardGetEffect> effects,
                                            int32_t parentSiblingIndex) override;

    // The counts, each a routine of the bar (public for the frame tests).
    engine::Routine AnimateDisplayCash(int32_t target);
    engine::Routine AnimateDisplayGoldCoin(int32_t target);
    engine::Routine AnimateDisplayLevelExp(int32_t level, int32_t exp);

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void StopCounts();
    // The shown level, the experience text and the bar.
    void WriteLevelExp();
    void ClearEffects();
    engine::Routine AnimateCount(int32_t target, int32_t UIMainMenuTopBar::*shown, int32_t pauseBit);
    engine::RoutineHandle m_SavedRoutine;   // level and experience
    engine::RoutineHandle m_SavedRoutine1;  // cash
    engine::RoutineHandle m_SavedRoutine2;  // gold coins
    engine::Ref<Inventory> m_Subscribed;    // the profile whose saves refresh the bar
};
