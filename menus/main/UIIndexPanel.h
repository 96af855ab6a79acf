#pragma once
// UIIndexPanel — the home screen of the main menu: the party platform in
// its index pose, the entry buttons of the periodic modes and side
// features with their red dots, and a rotating cross-promotion icon. On
// every entry it applies the world boss's daily and weekly resets.
//
// Lifecycle: the page's first activation (screen preparation, before its
// first frame) only arms the cross-promotion timer, poses the platform,
// runs the checks and subscribes; from the next activation on (the page is
// initialised by its first frame or by the end of that first activation)
// each entry also counts itself, asks for a full-screen advert from the
// second show on, and refreshes the advert and keycode buttons.
//
// World boss resets (only with server data): "now" is the server's date
// with the local time of day; the day starts at 03:00 of the server's date.
// Once now reaches worldBossStartTime the next week starts on the coming
// Monday 03:00 (8 days ahead from a Sunday) and the week's points and taken
// tiers are cleared; once now reaches worldBossLoginTime the energy and
// resets refill and the next daily reset is the next day's 03:00.
//
// Gates: without server data the world boss answers Popup 91 and the card
// gifts Popup 38; below the level limits Popups 84 and 90; without a
// network Popup 38. The friends entry uploads the account first (an
// offline-only profile names itself on the rename screen first); a failed
// upload shows the server's message (else Popup 60 with the player's id
// and friend code) and writes one warning line with the message escaped.
//
// Cross-promotion: with promoted groups the icon shows one group and moves
// to the next when its Duration has passed (an index past the end wraps to
// 0, also when the list shrank); each entry puts the next change 30 s
// ahead. Without groups the icon hides and the timer stops. Pressing the
// icon opens the banner carousel on the group shown.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UIText.h"
#include "social/friends/FriendNetCode.h"

class CharAttrib;
class CrossExtensionGroupDataFormatted;
class Inventory;
class UI3DModelController;
class UICrossExtensionPanel;
class UIFadePanel;
class UIMiddlePanel;
class UIPlayerChangeNamePanel;

class UIIndexPanel : public engine::Component {
    BD_REFLECT_OBJECT(UIIndexPanel)
public:
    static constexpr double CROSS_EXTENSION_ENTRY_DELAY = 30.0;  // seconds to the icon's next change on entry
    static constexpr int32_t TARVO_NEW_ROBOT_CHAR_ID = 1057;     // the robot the free-robot button opens on
    static constexpr int32_t WORLD_BOSS_DAY_START_HOUR = 3;      // hour of the world boss's daily reset

    // Raised with a character definition id (bound to the unlock view).
    using SelectedTargetChangedEvent = engine::BoundEvent<int32_t>;

    engine::Ref<UIMiddlePanel> m_MiddlePanel;                   // the screen switcher
    engine::Ref<UI3DModelController> m_CameraAnimationControl;  // the party platform, optional
    engine::Ref<engine::GameObject> m_DailyLoginHints;          // dot of the daily login gift
    engine::Ref<engine::Image> m_ExtraRedAlert;                 // dot of the events sub-menu
    engine::Ref<engine::Button> m_BtnGoodiesGoldcoin;           // month and member card gifts
    engine::Ref<engine::GameObject> m_GoodiesGoldcoinHints;     // its dot
    engine::Ref<engine::Button> m_BtnNewTarvoFreeGift;          // the rewarded-video free gift
    engine::Ref<engine::Button> m_Btn7093KeyCode;               // the portal edition's keycodes
    engine::Ref<engine::Button> m_BtnTarvoNewRobotGift;         // the rewarded-video robot offer
    engine::Ref<UIPlayerChangeNamePanel> m_ChangeNamePanel;     // the rename screen, before the first friend list
    engine::Ref<engine::Button> m_BtnBossChallenge;             // hidden before the first frame
    engine::Ref<engine::GameObject> m_WorldBossRedPoint;        // dot of the world boss
    bool m_Inited = false;                                      // the page has passed its first frame or activation
    int32_t m_EnableCounter = 0;                                // enables after the first frame
    SelectedTargetChangedEvent unlockCharEvent;                 // opens the unlock view on a character
    engine::Ref<engine::RawImage> m_CrossExtensionIcon;         // the cross-promotion icon
    int32_t m_CrossExtensionIndex = 0;                          // the promoted group shown
    bool m_CrossCountDowning = false;                           // the icon's timer runs
    engine::DateTime m_CrossExtensionNextUpdate;                // when the icon moves on (local time)
    engine::Ref<engine::UIText> m_CrossExtensionText;           // the icon's caption
    engine::Ref<UICrossExtensionPanel> m_CrossExtensionPanel;   // the banner carousel, optional
    std::vector<engine::Ref<engine::GameObject>> m_NonBasicFunctionList;  // hidden in a basic-function build

    void UpdateDisplay();
    void CheckDailyLogin();
    void CheckWorldBossReset();
    bool CheckWorldBossRedPoint() const;
    void UpdateGoodiesGoldcoinButton();
    void UpdateNewTarvoFreeGiftBtn();
    void UpdateTarvoNewRobotGiftBtn();
    bool HasTarvoNewRobot() const;
    void SetupCrossExtensionBtn();
    void KingLevelChanged() { UpdateDisplay(); }

    // The screen messages.
    void FadeInFinish();
    void FadeOutStart();

    // Button handlers bound in the scene.
    void OnMonthCardButton();
    void OnBtnConstellation(UIFadePanel* target);
    void OnBtnWorldBoss(UIFadePanel* target);
    void OnBtnFriendPanel(UIFadePanel* target);
    void OnBtnNewTarvoFreeGift();
    void OnBtn7093KeyCode();
    void OnBtnTarvoNewRobot();
    void OnCrossExtensionBtnPress();

    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

private:
    void InitFriendList(UIFadePanel* target);
    void OnCharAttribAdded(std::shared_ptr<CharAttrib> added);
    void OnCharAttribUpdated(int32_t charInfoId);
    void SubscribeWhileShown(bool add);
    void SubscribeProfile(bool add);
    void TellTopBar(bool isShowing);
    // The group shown, or null when the index lies outside the list.
    const CrossExtensionGroupDataFormatted* ShownGroup() const;
    // Shows the group's icon when it changed.
    void ShowCrossExtensionIcon();
    static void Popup(int32_t popupText);
    static bool BelowLevel(int32_t limit, int32_t popupText);
    void ShowWhenOnline(UIFadePanel* target);
    static bool Offline();

    engine::Ref<Inventory> m_Profile;       // the profile whose character events are heard
    engine::Ref<Inventory> m_ShownProfile;  // the profile heard while the page is shown
};
