#pragma once
// UITutorMainScene — the lesson director of the main menu scene. Before its
// first frame it chooses at most one lesson from the profile's lesson flags
// and possessions (OnStarted, in a fixed order) and runs it over the real
// menu buttons; the dig-gold lesson starts later on the friend manager's
// reload and on the king level's change, the constellation lesson on the
// constellation screen's first opening. Each lesson ends by storing its
// flag with the profile's IsDirty, clearing InTutorMode and deactivating
// the overlay (which stops every routine still running on it); the draw
// lesson instead hands its run to the party steps, InTutorMode kept set.
//
// The lessons never time out: a wait for a screen lasts until the player
// opens it. A scene reference a lesson waits on that is empty ends that
// lesson with one warning, the menus left usable; a target step without its
// target is skipped with its warning, as every step of the overlay is.
// With LessonsOff set nothing is subscribed and nothing starts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "profile/Inventory.h"
#include "profile/offline/EggPoolData.h"
#include "tutorial/core/UITutorSystem.h"

class UIMainScene;
class UIFadePanel;
class UIMainMenuBotBar;
class DrawEggPanel;
class PopupPanel;
class UIUpgradePanel;
class UICharacterUnlockViewPanel;
class UIConstellationPanel;
class UICharDragBox;

class UITutorMainScene : public UITutorSystem {
    BD_REFLECT_OBJECT(UITutorMainScene)
public:
    using TutorLesson = Inventory::TutorLesson;

    engine::Ref<engine::Image> m_DefaultGirl;                   // the guide figure beside messages
    engine::Ref<engine::RawImage> m_FaceUI;                     // a face picture beside messages
    engine::Ref<engine::RawImage> m_CardGraphicUI;              // a character card beside messages
    engine::Ref<UIMainScene> m_MainScene;                       // main-scene readiness
    engine::Ref<UIFadePanel> m_IndexPanel;                      // the index screen
    engine::Ref<UIMainMenuBotBar> m_BotBarPanel;                // the bottom bar
    engine::Ref<engine::Button> m_FadeBackButton;               // the back button of the menu screens
    engine::Ref<engine::Button> m_DrawEggPanelButton;           // opens the egg draw screen
    engine::Ref<UIFadePanel> m_DrawEggFadePanel;                // the egg draw screen
    engine::Ref<DrawEggPanel> m_DrawEggPanel;                   // its logic
    engine::Ref<engine::Button> m_DrawTenButton;                // its draw-ten button
    std::vector<std::shared_ptr<EggPoolData>> m_FirstDrawEggResultList;  // the fixed results of the first draw
    engine::Ref<PopupPanel> m_PopUpPanel;                       // the popup hub
    engine::Ref<engine::Button> m_PartyPanelButton;             // opens the party screen
    engine::Ref<UIFadePanel> m_PartyFadePanel;                  // the party screen
    engine::Ref<engine::Transform> m_PartyIconParent;           // parent of its character heads
    engine::Ref<engine::Button> m_DirectStageButton;            // opens stage selection directly
    engine::Ref<UIFadePanel> m_StageFadePanel;                  // the stage screen
    engine::Ref<engine::Button> m_GoFightBtn;                   // starts the stage
    engine::Ref<engine::Button> m_UpgradePanelButton;           // opens the upgrade screen
    engine::Ref<UIFadePanel> m_UpgradeFadePanel;                // the upgrade screen
    engine::Ref<UIUpgradePanel> m_UpgradePanel;                 // its logic
    engine::Ref<engine::Button> m_RareUpgradeButton;            // its rarity tab
    engine::Ref<engine::Button> m_ExecuteCharRareUpButton;      // executes a rarity upgrade
    engine::Ref<engine::Button> m_UnlockPanelButton;            // opens the unlock screen
    engine::Ref<UIFadePanel> m_UnlockFadePanel;                 // the unlock screen
    engine::Ref<UICharacterUnlockViewPanel> m_UnlockPanel;      // its logic
    engine::Ref<engine::Button> m_UnlockButton;                 // unlocks the selected character
    engine::Ref<engine::Transform> m_CharacterViewBorder;       // unlock screen parts hidden during its lesson
    engine::Ref<engine::Transform> m_CharacterViewBorder2;
    engine::Ref<engine::Transform> m_CharacterOwnedGroup;
    engine::Ref<engine::Button> m_DailyLoginButton;             // opens the daily login gift
    engine::Ref<UIFadePanel> m_DigGoldFadePanel;                // the dig-gold screen
    engine::Ref<engine::Transform> m_DigGoldListParent;         // parent of its friend entries
    engine::Ref<engine::Button> m_DigGoldStartButton;           // starts digging
    engine::Ref<engine::Button> m_LadderButton;                 // opens the ladder
    engine::Ref<engine::Button> m_FriendChallengeButton;        // opens the friend challenge
    engine::Ref<UIConstellationPanel> m_UIConstellationPanel;   // the constellation screen

    static constexpr int32_t kConstellationCardCharId = 1051;  // the card shown by the constellation lesson

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

    // The name of the lesson the choice at start picks, or empty for none
    // (rules 3 to 7.4; rule 1 is the caller's). Reads only the profile and
    // the server's day gift list.
    static std::string ChooseLesson(int32_t* charInfoId);

    void CheckDigGoldTutorial();
    void CheckConstellationChallengeTutorial();
    engine::Routine WaitMainSceneReady();

    engine::Routine TutorDrawEgg();
    engine::Routine TutorParty();
    engine::Routine TutorDirectParty();
    engine::Routine TutorUpgradeCharRare(int32_t charInfoId);
    engine::Routine TutorUnlockChar();
    engine::Routine TutorDailyLogin();
    engine::Routine TutorPartyFull();
    engine::Routine TutorFriendDigGold();
    engine::Routine TutorLadder();
    engine::Routine TutorFriendChallenge();
    engine::Routine TutorConstellationChallenge();

    // The flag (false outside the profile's flags); storing sets IsDirty,
    // and a flag outside the array warns and is skipped.
    static bool TutorFlag(TutorLesson flag);
    static void SetTutorFlag(TutorLesson flag);

protected:
    std::vector<uint8_t> LessonFlags() const override;
    std::string LessonFlagName(size_t flag) const override;

private:
    // Subscribes or removes CheckDigGoldTutorial on both of its events.
    void DigGoldEvents(bool add);
    bool m_DigGoldSubscribed = false;
    bool m_ConstellationSubscribed = false;
    // The lesson's end: its flag (none for a negative one) with IsDirty,
    // InTutorMode cleared, the end told and the overlay deactivated, which
    // stops the routine that calls it.
    void Finish(int32_t flag);
    // A reference the lesson needs: when empty, warns and ends the lesson.
    bool Need(bool present, const char* field);
    // Waits until the screen is ready (ends the lesson when it is missing).
    engine::Routine WaitReady(engine::Ref<UIFadePanel> panel, const char* field);
    // The unselected heads under the party parent; `moveFront` moves each to
    // the front in turn, so the last moved leads; returns the target's button.
    engine::Ref<engine::Button> PickHead(bool moveFront);
    engine::Routine PartyHead(bool slotTwo);
    static engine::RectTransform* RectOf(engine::Transform* t);
    void MovePanel(float x, float y);
};
