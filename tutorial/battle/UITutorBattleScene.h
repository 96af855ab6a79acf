#pragma once
// UITutorBattleScene — the lesson director of the campaign battle scene.
// At creation it finds the scene's battle driver and subscribes its
// checkers to the driver's start, boss-warning-end and win events; each
// checker that applies activates the overlay and starts its lesson on it:
// the controls of the first battle, the upgrade after its win, switching
// partners, the helper hint, the forced exits towards the ladder and the
// friend challenge, the constellation hint and the world boss introduction.
// Every lesson flag is stored through SetTutorFlag (the flag and IsDirty).
// With LessonsOff set nothing is subscribed.

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/SkillButton.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "tutorial/core/UITutorSystem.h"
#include "ui/input/JoystickNormal.h"

class UITutorBattleScene : public UITutorSystem {
    BD_REFLECT_OBJECT(UITutorBattleScene)
public:
    using TutorLesson = Inventory::TutorLesson;

    engine::Ref<engine::Image> m_DefaultGirl;             // the guide figure
    engine::Ref<engine::RawImage> m_FaceUI;               // a face picture
    engine::Ref<engine::RawImage> m_CardGraphicUI;        // a character card (boss pictures)
    engine::Ref<engine::Transform> m_WinningPanel;        // the win panel
    engine::Ref<engine::Button> m_ConfirmButton;          // its confirm button
    engine::Ref<engine::Transform> m_QuickUpgradePanel;   // the ending panel's quick upgrade area
    engine::Ref<engine::Transform> m_QuickUpgradeSlotParent;  // parent of the quick upgrade slots
    engine::Ref<engine::Transform> m_EndingLowerBar;      // the ending panel's lower bar
    engine::Ref<engine::Button> m_ExitGameBtn;            // the ending panel's exit button
    engine::Ref<engine::Button> m_SwitchPartnerBtn;       // the battle's switch-partner button
    engine::Ref<engine::Button> m_NextStageBtn;           // the ending panel's next-stage button
    engine::Ref<JoystickNormal> m_MovementControl;        // the movement joystick
    engine::Ref<SkillButton> m_AttackBtn;                 // the attack button
    engine::Ref<SkillButton> m_SkillABtn;                 // the skill buttons
    engine::Ref<SkillButton> m_SkillBBtn;
    engine::Ref<engine::Transform> m_TransformBtn;        // the transform button
    engine::Ref<engine::Transform> m_DashBtn;             // the dash button
    engine::Ref<engine::Transform> m_SwitchCharGroup;     // the member switch group
    engine::Ref<engine::Transform> m_ExitButton;          // the battle's exit button
    engine::Ref<CharInfo> m_TryUseHelperInfo;             // trial helper of the helper hint, may be empty
    engine::Ref<StageInfo> m_ForceLadderStage;            // its win sends the player to the ladder
    engine::Ref<StageInfo> m_ForceFriendChallengeStage;   // its win sends the player to the friend challenge
    engine::Ref<BattleLogicController> m_BattleLogic;     // the scene's driver, found at creation
    bool m_IsDead = false;                                // a lose event of the first battle not yet handled

    static constexpr int32_t constellationAriesChapterStageNum = 65;  // first constellation stage (Aries)
    static constexpr float kCloseDistance = 4.0f;  // a unit nearer than this counts as close

    // The profile's battle stage type is Normal.
    static bool m_CanStartTutorial();

    void OnCreated() override;

    // Checkers, subscribed in this order.
    void CheckBasicTutorial();
    void CheckPartnerTutorial();
    void CheckConstellationChallengeTutorial();
    void CheckWorldBossTutorial();
    void CheckUpgradeTutorial();
    void CheckHelperTutorial();
    void CheckLadderTutorial();
    void CheckFriendChallengeTutorial();

    // Lessons.
    engine::Routine TutorBasicControl();
    engine::Routine TutorUpgradeCharLevel();
    engine::Routine ChangePartner();
    engine::Routine ShowHelperHints();
    engine::Routine TutorForceLadder();
    engine::Routine TutorForceFriendChallenge();
    engine::Routine TutorConstellationChallenge(int32_t chapterStageNum);
    engine::Routine TutorWorldBoss();

    // Spawners below the driver's root and every living unit's targeting on or off.
    void TutorEnemyController(bool enable);
    // Ends in the frame after `targetCount` units with an AI stood nearer than 4.0 to the controlled unit.
    engine::Routine WaitForUnitGetClose(int32_t targetCount);
    // Units with an AI nearer than 4.0 to the controlled unit (not counting it).
    int32_t CountUnitsClose() const;
    // Revives the party when the controlled unit is dead (false otherwise or when refused).
    bool TutorAutoRes();
    void ShowResPanel();

    // The flag and the profile's IsDirty; a flag outside the array warns and is skipped.
    static void SetTutorFlag(int32_t flag);
    static bool TutorFlag(int32_t flag);

protected:
    std::vector<uint8_t> LessonFlags() const override;
    std::string LessonFlagName(size_t flag) const override;

private:
    // The lesson's exit: flag stored and InTutorMode cleared, run by the exit click.
    engine::Delegate<void()> StoreOnExit(const char* name, TutorLesson flag);
    engine::Routine ForcedExit(const char* name, TutorLesson pre, TutorLesson tutor, bool eventPresent, int32_t text);
    // The boss card over a still game, the text once (skipShort: texts of 3 characters or fewer skipped).
    engine::Routine BossCard(const char* name, int32_t textId, int32_t flag, bool skipShort);
    static void Hide(engine::Transform* t);
    static void Show(engine::Transform* t);
};
