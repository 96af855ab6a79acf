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
// customer-service buttons and the settings hint stay hidden.
//
// The marquee (m_MsgBar) is driven by HorseLightProcess, started once
// before the first frame: 10 s after it, each server marquee row becomes
// three message slots, shown one at a time with a random player name in
// their "{0}"; the bar fades in around each message and out after it,
// then waits 10 s, or the row's LoopWaitSecond before the first slot of a
// row from the second pause on. The slots are built once; a later server
// reply does not rebuild them. Server texts are outside input: a text the
// composite formatter refuses is shown with each "{0}" replaced by the
// name and everything else as sent (one warning per slot), never thrown.
// An empty name table gives an empty half of every name (one error per
// table, when the tables are taken).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "engine/core/time/DateTime.h"
#include "engine/content/assets/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/widgets/AnimMoveTo.h"
#include "ui/widgets/UIFaceIcon.h"
#include "menus/main/UIHorseLight.h"

class Inventory;
class RandomNameData;

class UIMainMenuTopBar : public UIMainMenuTopBarBase {
    BD_REFLECT_OBJECT(UIMainMenuTopBar)
public:
    static constexpr float COUNT_SECONDS = 2.0f;  // a cash or gold-coin count's length
    static constexpr float MARQUEE_START_SECONDS = 10.0f;  // from the first frame to the slots' build
    static constexpr int32_t MARQUEE_PAUSE_SECONDS = 10;   // each slot's m_TimeDelta
    static constexpr float MARQUEE_FADE_PER_SECOND = 2.0f; // alpha change of the bar's fades

    // One marquee message: a format text whose "{0}" takes a player name.
    struct MsgSlot {
        std::string m_Msg;              // the server's text
        engine::DateTime m_NextShown;   // local time when the slot is next due
        int32_t m_TimeDelta = 0;        // seconds added after each showing, and the ordinary pause; below 1: shown once
        int32_t m_LoopNextTime = 0;     // seconds of the pause before its row comes round again
        bool m_FormatWarned = false;    // the text was refused as a format and that was logged
    };
    using NameList = std::shared_ptr<const std::vector<std::shared_ptr<RandomNameData>>>;

    engine::Ref<AnimMoveTo> m_RewardGetEffectTemplate;  // the fly-to icon; its m_Speed also sets the length
    std::vector<engine::Ref<AnimMoveTo>> m_EffectList;  // the fly-to icons alive now
    engine::Ref<engine::UIText> m_PlayerNameText;       // player name
    engine::Ref<engine::UIText> m_LevelText;            // shown level
    engine::Ref<engine::UIText> m_ExpLeftNextLevelText; // "<shown experience>/<needed>"
    engine::Ref<engine::Image> m_ExpBarImage;           // experience bar (fill amount)
    engine::Ref<engine::UIText> m_PartyBP;              // the current party's battle point
    engine::Ref<engine::GameObject> m_VIPGroup;         // the VIP badge group
    engine::Ref<engine::Image> m_VIPNoneBtn;            // badge without a VIP level
    engine::Ref<engine::Image> m_VIPBtn;                // badge with a VIP level
    std::vector<engine::Ref<engine::Sprite>> m_VIPBtnImg;  // badge picture per VIP level, index level - 1
    engine::Ref<engine::Button> m_SocialButton;         // opens the publisher's forum view
    engine::Ref<engine::Button> m_CSButton;             // customer service (its action is bound in the scene)
    engine::Ref<engine::GameObject> m_SettingHints;     // hint dot on the settings button
    engine::Ref<UIHorseLight> m_MsgBar;                 // the marquee
    engine::Ref<engine::CanvasGroup> m_MsgBarCanvasGroup;  // fades the marquee
    std::vector<MsgSlot> msgList;                       // the marquee's slots; built once
    NameList preNameList;                               // first halves of random names
    NameList postNameList;                              // second halves of random names
    bool isInit = false;                                // the marquee's routine was started

    bool m_VipBadgeWarned = false;  // a VIP level past the badge pictures was logged
    int32_t m_UpdatePauseFlag = 0;  // held counters: 1 level and experience, 2 gold coins, 4 cash
    int32_t m_DisplayLevel = 0;     // the values shown now
    int32_t m_DisplayExp = 0;
    int32_t m_DisplayCash = 0;
    int32_t m_DisplayGoldCoin = 0;

    // The registered top bar when it is a main menu top bar, or none.
    static UIMainMenuTopBar* Instance();

    void PauseUIUpdate(int32_t pauseFlag) override { m_UpdatePauseFlag = pauseFlag; }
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
    // The marquee's driver, stepped once per frame while the bar lives.
    engine::Routine HorseLightProcess();
    // Takes the name tables; an empty or missing one logs one error.
    void SetNameTables(NameList pre, NameList post);
    // A random name from the tables (a half from an empty table is empty).
    std::string RandomPlayerName() const;
    // The slot's text with the name as "{0}" (see the header comment).
    static std::string FormatMessage(MsgSlot& slot, const std::string& name);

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
