/*
 * Drives the index page: it recomputes buttons and hints from the profile, the server data and the
 * ad service, and gates the entries that open other screens. UpdateDisplay is the full refresh on
 * enabling, while the event handlers redo only their own part. Two profile subscriptions run side
 * by side, one from OnStarted to OnDestroyed and one for each enabled span, and each remembers the
 * inventory it was added to. The cross-promotion icon rotates on a time that OnFrame polls.
 * Callbacks that answer later hold references, so a page gone by then is skipped.
 */
#include "menus/main/UIIndexPanel.h"

#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "menus/main/UICrossExtensionPanel.h"
#include "menus/main/UIMainMenuTopBar.h"
#include "menus/main/UIMiddlePanel.h"
#include "menus/party/UI3DModelController.h"
#include "menus/party/UIPlayerChangeNamePanel.h"
#include "profile/Inventory.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/records/CharAttrib.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/DownloadDayGiftData.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/advert/NewTarvoAgent.h"
#include "profile/shop/DayGiftLoginAgent.h"
#include "profile/shop/DayGiftVipAgent.h"
#include "progression/boxes/UIBossChallengePanelBase.h"
#include "progression/boxes/UICharacterUnlockPanelBase.h"
#include "progression/boxes/UIPromoteCharPanelBase.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "shop/popups/UICashLuckyDrawPanelBase.h"
#include "shop/popups/UITokenEventPanelBase.h"
#include "shop/popups/UIWishingPoolPanelBase.h"
#include "social/friends/FriendManager.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"

BD_REGISTER_TYPE(UIIndexPanel)

void UIIndexPanel::Reflect(engine::TypeBuilder<UIIndexPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_MiddlePanel", &UIIndexPanel::m_MiddlePanel)
        .Field("m_CameraAnimationControl", &UIIndexPanel::m_CameraAnimationControl)
        .Field("m_DailyLoginHints", &UIIndexPanel::m_DailyLoginHints)
        .Field("m_ExtraRedAlert", &UIIndexPanel::m_ExtraRedAlert)
        .Field("m_BtnGoodiesGoldcoin", &UIIndexPanel::m_BtnGoodiesGoldcoin)
        .Field("m_GoodiesGoldcoinHints", &UIIndexPanel::m_GoodiesGoldcoinHints)
        .Field("m_BtnNewTarvoFreeGift", &UIIndexPanel::m_BtnNewTarvoFreeGift)
        .Field("m_Btn7093KeyCode", &UIIndexPanel::m_Btn7093KeyCode)
        .Field("m_BtnTarvoNewRobotGift", &UIIndexPanel::m_BtnTarvoNewRobotGift)
        .Field("m_ChangeNamePanel", &UIIndexPanel::m_ChangeNamePanel)
        .Field("m_BtnBossChallenge", &UIIndexPanel::m_BtnBossChallenge)
        .Field("m_WorldBossRedPoint", &UIIndexPanel::m_WorldBossRedPoint)
        .Field("unlockCharEvent", &UIIndexPanel::unlockCharEvent)
        .Field("m_CrossExtensionIcon", &UIIndexPanel::m_CrossExtensionIcon)
        .Field("m_CrossExtensionText", &UIIndexPanel::m_CrossExtensionText)
        .Field("m_CrossExtensionPanel", &UIIndexPanel::m_CrossExtensionPanel)
        .Field("m_NonBasicFunctionList", &UIIndexPanel::m_NonBasicFunctionList)
        .Method("FadeInFinish", &UIIndexPanel::FadeInFinish)
        .Method("FadeOutStart", &UIIndexPanel::FadeOutStart)
        .Method("OnMonthCardButton", &UIIndexPanel::OnMonthCardButton)
        .Method("OnBtnConstellation", &UIIndexPanel::OnBtnConstellation)
        .Method("OnBtnWorldBoss", &UIIndexPanel::OnBtnWorldBoss)
        .Method("OnBtnFriendPanel", &UIIndexPanel::OnBtnFriendPanel)
        .Method("OnBtnNewTarvoFreeGift", &UIIndexPanel::OnBtnNewTarvoFreeGift)
        .Method("OnBtn7093KeyCode", &UIIndexPanel::OnBtn7093KeyCode)
        .Method("OnBtnTarvoNewRobot", &UIIndexPanel::OnBtnTarvoNewRobot)
        .Method("OnCrossExtensionBtnPress", &UIIndexPanel::OnCrossExtensionBtnPress);
}

namespace {

constexpr int32_t kNoNetworkText = 38;           // Popup: no network
constexpr int32_t kFriendListFailedText = 50;    // Popup: the friend lists did not load
constexpr int32_t kUploadFailedText = 60;        // Popup: {0} account id, {1} friend code
constexpr int32_t kConstellationLevelText = 84;  // Popup: {0} the level limit
constexpr int32_t kWorldBossLevelText = 90;      // Popup: {0} the level limit
constexpr int32_t kWorldBossClosedText = 91;     // Popup: the world boss is not open
constexpr int32_t kCrossExtensionCaption = 207;  // UIText: the icon's caption

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// The server's switches read as off without a manager or its data.
const ConnectionManager* Loaded() {
    const ConnectionManager* connection = ConnectionManager::Registered();
    return connection && connection->loadServerDataOk ? connection : nullptr;
}

bool AtLeastTwo(const Inventory& inv, IntFlagEnum flag) { return inv.GetIntFlag(flag) >= 2; }

// Some threshold of the table is reached and not taken yet.
bool UnclaimedTier(const WorldBossRewardMap& table, int32_t points, const std::map<int32_t, bool>& taken) {
    // No table means no open tier. With thresholds 100, 200 and 300, 250 points and only 100
    // taken, 200 makes the result true. A threshold counts as taken when its key is in the map,
    // whatever the bool beside it says.
    if (!table) return false;
    for (const auto& [threshold, rows] : *table)
        if (threshold <= points && !taken.contains(threshold)) return true;
    return false;
}

}  // namespace

void UIIndexPanel::Popup(int32_t popupText) {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, popupText));
}

bool UIIndexPanel::Offline() {
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
}

void UIIndexPanel::OnStarted() {
    m_Inited = true;
    SubscribeProfile(true);
    SetShown(m_BtnBossChallenge.Get(), false);
}

void UIIndexPanel::OnDestroyed() { SubscribeProfile(false); }

// The delegates are built anew on both paths; removal works because one made from the same object
// and method equals the one that was added.
void UIIndexPanel::SubscribeProfile(bool add) {
    const engine::Delegate<void(std::shared_ptr<CharAttrib>)> added(this, &UIIndexPanel::OnCharAttribAdded);
    const engine::Delegate<void(int32_t)> updated(this, &UIIndexPanel::OnCharAttribUpdated);
    if (add) {
        Inventory* inv = Inventory::mainInstance();
        if (!inv) return;
        inv->charAttribAdded.Add(added);
        inv->charAttribChanged.Add(updated);
        // Remembers which inventory got the handlers, so that removal reaches that one even if
        // mainInstance() has changed since.
        m_Profile = engine::Ref<Inventory>(inv);
    } else if (Inventory* inv = m_Profile.Get()) {
        inv->charAttribAdded.Remove(added);
        inv->charAttribChanged.Remove(updated);
        m_Profile = engine::Ref<Inventory>();
    }
}

void UIIndexPanel::OnEnabled() {
    if (m_Inited) {
        ++m_EnableCounter;
        // Asked for from the second counted enabling on, so the first visit brings no full-screen
        // ad.
        if (m_EnableCounter >= 2) MobManager::Instance()->Mob()->showFullScreenAd(MobBase::ShowPlace::MainPage);
        UpdateNewTarvoFreeGiftBtn();
        UpdateTarvoNewRobotGiftBtn();
        const ConnectionManager* connection = ConnectionManager::Registered();
        // A filled list is enough here, without loadServerDataOk. UpdateDisplay does not cover
        // this button, so it changes only on enabling.
        SetShown(m_Btn7093KeyCode.Get(), connection && !connection->X7093KeycodeDataList.empty());
    }
    // Has to come before UpdateDisplay, which sets up the icon against this time. When the
    // rotation is already going, the group on show is held for the entry delay instead of being
    // passed over because its time ran out while the page was hidden.
    m_CrossExtensionNextUpdate = engine::DateTime::Now().AddSeconds(CROSS_EXTENSION_ENTRY_DELAY);
    if (UI3DModelController* platform = m_CameraAnimationControl.Get()) platform->SetIndexMode(true);
    CheckDailyLogin();
    // Must run before UpdateDisplay: the red point reads the energy, the points and the claimed
    // tiers that this reset may change.
    CheckWorldBossReset();
    UpdateDisplay();
    SubscribeWhileShown(true);
    TellTopBar(true);
}

// The preparation hides the page before its first frame; once that pass
// ends the page counts as through it, so the first show is counted as one.
void UIIndexPanel::OnDisabled() {
    m_Inited = true;
    SubscribeWhileShown(false);
    TellTopBar(false);
}

// OnEnabled adds and OnDisabled removes, and the two must stay paired. The ConnectionManager
// events are reached without an instance, so they are added and removed even when there is no
// profile.
void UIIndexPanel::SubscribeWhileShown(bool add) {
    const engine::Delegate<void()> level(this, &UIIndexPanel::KingLevelChanged);
    const engine::Delegate<void()> cards(this, &UIIndexPanel::UpdateGoodiesGoldcoinButton);
    const engine::Delegate<void()> cross(this, &UIIndexPanel::SetupCrossExtensionBtn);
    if (add) {
        if (Inventory* inv = Inventory::mainInstance()) {
            inv->kingLevelChanged.Add(level);
            inv->monthCardStatusChanged.Add(cards);
            inv->memberCardStatusChanged.Add(cards);
            // Kept apart from m_Profile because the two subscriptions end at different times.
            m_ShownProfile = engine::Ref<Inventory>(inv);
        }
        ConnectionManager::OnEnableMonthCardEvent->Add(cards);
        ConnectionManager::OnEnableMemberCardEvent->Add(cards);
        ConnectionManager::OnUpdateCrossExtensionEvent->Add(cross);
        return;
    }
    if (Inventory* inv = m_ShownProfile.Get()) {
        inv->kingLevelChanged.Remove(level);
        inv->monthCardStatusChanged.Remove(cards);
        inv->memberCardStatusChanged.Remove(cards);
    }
    m_ShownProfile = engine::Ref<Inventory>();
    ConnectionManager::OnEnableMonthCardEvent->Remove(cards);
    ConnectionManager::OnEnableMemberCardEvent->Remove(cards);
    ConnectionManager::OnUpdateCrossExtensionEvent->Remove(cross);
}

// The bar may hear the same value twice in a row, once from a fade and once from OnEnabled or
// OnDisabled.
void UIIndexPanel::TellTopBar(bool isShowing) {
    if (UIMainMenuTopBar* bar = UIMainMenuTopBar::Instance()) bar->OnIndexPanel(isShowing);
}

void UIIndexPanel::FadeInFinish() { TellTopBar(true); }

void UIIndexPanel::FadeOutStart() { TellTopBar(false); }

// Only the return from a pause matters: both buttons depend on whether the ad service can show a
// video, and that may have changed meanwhile.
void UIIndexPanel::OnAppPause(bool paused) {
    if (paused) return;
    UpdateNewTarvoFreeGiftBtn();
    UpdateTarvoNewRobotGiftBtn();
}

void UIIndexPanel::OnFrame() {
    // Polled each frame; the call leaves early until the group's time is up. An empty list clears
    // the flag, and polling rests until an enabling or the server's update event sets the icon up
    // again.
    if (m_CrossCountDowning) SetupCrossExtensionBtn();
}

void UIIndexPanel::OnCharAttribAdded(std::shared_ptr<CharAttrib>) { UpdateTarvoNewRobotGiftBtn(); }

void UIIndexPanel::OnCharAttribUpdated(int32_t charInfoId) {
    const Inventory* inv = Inventory::mainInstance();
    // An id without a record in the main profile is ignored.
    if (inv && inv->getCharAttrib(charInfoId)) UpdateTarvoNewRobotGiftBtn();
}

void UIIndexPanel::UpdateDisplay() {
    for (const auto& go : m_NonBasicFunctionList) SetShown(go.Get(), !GameConfig::BasicFunctionOnly);
    // Sums up the events sub-menu with the same markers and activity tests as
    // UIExtraMenuPanel::OnEnabled, so a feature added there belongs here too. The profile test
    // stands before the whole group, so without a profile even a claimable top-up reward lights
    // nothing.
    if (engine::Image* dot = m_ExtraRedAlert.Get()) {
        const Inventory* inv = Inventory::mainInstance();
        const bool any =
            inv && ((AtLeastTwo(*inv, IntFlagEnum::RedAlertLuckyDraw) && UICashLuckyDrawPanelBase::IsRunningActivity()) ||
                    (AtLeastTwo(*inv, IntFlagEnum::RedAlertWishingPool) && UIWishingPoolPanelBase::IsRunningActivity()) ||
                    (AtLeastTwo(*inv, IntFlagEnum::RedAlertTokenEvent) && UITokenEventPanelBase::IsRunningActivity()) ||
                    (AtLeastTwo(*inv, IntFlagEnum::RedAlertPromoteChar) && UIPromoteCharPanelBase::IsRunningActivity()) ||
                    (AtLeastTwo(*inv, IntFlagEnum::RedAlertBossChallenge) && UIBossChallengePanelBase::IsRunningActivity()) ||
                    PopupRmbRewardEventPanel::CanGetReward());
        SetShown(dot, any);
    }
    UpdateGoodiesGoldcoinButton();
    UpdateNewTarvoFreeGiftBtn();
    UpdateTarvoNewRobotGiftBtn();
    SetShown(m_WorldBossRedPoint.Get(), CheckWorldBossRedPoint());
    SetupCrossExtensionBtn();
}

void UIIndexPanel::CheckDailyLogin() {
    // Hidden first, so the return below and a walk without a hit both leave it off.
    SetShown(m_DailyLoginHints.Get(), false);
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->DownloadDayGiftDataList) return;
    // The first gift that can be picked lights the hint and ends the walk. The row's type text
    // chooses the agent that judges the day; a row with no type or an unlisted one never counts.
    for (const auto& row : *connection->DownloadDayGiftDataList) {
        if (!row || !row->Type) continue;
        const std::string& type = *row->Type;
        bool ok = false;
        if (type == "DayLogin")
            ok = DayGiftLoginAgent(row->Day).CheckPickStatus() == DayGiftLoginStatus::Ok;
        else if (type == "Vip1")
            ok = DayGiftVip1Agent(row->Day).CheckPickStatus() == DayGiftVipStatus::Ok;
        else if (type == "Vip2")
            ok = DayGiftVip2Agent(row->Day).CheckPickStatus() == DayGiftVipStatus::Ok;
        else if (type == "Vip3")
            ok = DayGiftVip3Agent(row->Day).CheckPickStatus() == DayGiftVipStatus::Ok;
        if (ok) {
            SetShown(m_DailyLoginHints.Get(), true);
            return;
        }
    }
}

void UIIndexPanel::CheckWorldBossReset() {
    const ConnectionManager* connection = Loaded();
    Inventory* inv = Inventory::mainInstance();
    // Without loaded server data there is no server day to reckon from, so the stored times and
    // counts stay as they are.
    if (!connection || !inv) return;
    const engine::DateTime local = engine::DateTime::Now();
    const engine::DateTime serverDay = connection->ServerDate.Date();
    // Joins the server's calendar day to the device's time of day: a server date of 5 June and a
    // device clock at 14:30 give 5 June 14:30, whatever date the device shows.
    const engine::DateTime now = serverDay + (local - local.Date());
    const engine::DateTime dayStart = serverDay.AddHours(WORLD_BOSS_DAY_START_HOUR);
    bool weekly = false;
    // Moves the weekly time on and only notes that the week has turned; the scores are reset
    // further down, after the daily part.
    if (now >= inv->worldBossStartTime) {
        // The coming Monday's day start; from a Sunday that is 8 days ahead.
        const int dayOfWeek = static_cast<int>(dayStart.DayOfWeek());
        // Sunday counts as 0, so a Wednesday gives 1 - 3 + 7 = 5 days, and a Monday gives 7, the
        // Monday after.
        inv->worldBossStartTime = dayStart.AddDays(1 - dayOfWeek + 7);
        weekly = true;
    }
    // Refills energy and resets, then sets the next refill to the day start of the following
    // server day; until that time the player's remaining counts are left alone.
    if (now >= inv->worldBossLoginTime) {
        inv->worldBossEnergy = GameConfig::WORLD_BOSS_MAX_ENERGY;
        inv->worldBossResetCount = GameConfig::WORLD_BOSS_MAX_RESET;
        inv->worldBossLoginTime = dayStart.AddDays(1);
        inv->IsDirty(true);
    }
    // Sets its own dirty mark, since the daily part may not have run; that mark also covers the
    // weekly time changed above.
    if (weekly) {
        inv->weeklyWorldBossTopPoint = 0;
        inv->weeklyWorldBossAccPoint = 0;
        inv->SaveWorldBossAccReward(-1);
        inv->SaveWorldBossTopReward(-1);
        inv->IsDirty(true);
    }
}

bool UIIndexPanel::CheckWorldBossRedPoint() const {
    const ConnectionManager* connection = Loaded();
    const Inventory* inv = Inventory::mainInstance();
    if (!connection || !connection->m_EnableWorldBoss || !inv) return false;
    // Energy left lights the point by itself; the reward tables are read only when none remains.
    if (inv->worldBossEnergy > 0) return true;
    // The top score and the accumulated score each have their own table and their own record of
    // claims, and one open tier in either is enough.
    return UnclaimedTier(OfflineResourceLoader::GetTopWorldBossRewardDataList(), inv->weeklyWorldBossTopPoint,
                         inv->m_WorldBossTopReward) ||
           UnclaimedTier(OfflineResourceLoader::GetAccWorldBossRewardDataList(), inv->weeklyWorldBossAccPoint,
                         inv->m_WorldBossAccReward);
}

void UIIndexPanel::UpdateGoodiesGoldcoinButton() {
    const ConnectionManager* connection = Loaded();
    // Missing server data does not hide the button: it goes only when loaded data has both cards
    // off, or in the basic-function mode. A press without the data is answered in
    // OnMonthCardButton.
    if ((connection && !connection->enableMonthCard && !connection->enableMemberCard) || GameConfig::BasicFunctionOnly) {
        SetShown(m_BtnGoodiesGoldcoin.Get(), false);
        return;
    }
    SetShown(m_BtnGoodiesGoldcoin.Get(), true);
    // Turned off first, for the return below when the server data or the profile is missing.
    SetShown(m_GoodiesGoldcoinHints.Get(), false);
    const Inventory* inv = Inventory::mainInstance();
    if (!connection || !inv) return;
    // A card counts only while its own switch is on, and whether it can be picked is judged by the
    // server's date, not the device's.
    const bool hint = (connection->enableMonthCard && inv->IsMonthCardCanPick(connection->ServerDate)) ||
                      (connection->enableMemberCard && inv->IsMemberCardCanPick(connection->ServerDate));
    SetShown(m_GoodiesGoldcoinHints.Get(), hint);
}

void UIIndexPanel::UpdateNewTarvoFreeGiftBtn() {
    SetShown(m_BtnNewTarvoFreeGift.Get(),
             MobManager::Instance()->Mob()->canShowVideoAd(MobBase::ShowPlace::MainPageVideoFreeGift));
}

void UIIndexPanel::UpdateTarvoNewRobotGiftBtn() {
    // The tests stop at the first that fails: a video for this place, a character not yet owned,
    // then the agent's own answer.
    SetShown(m_BtnTarvoNewRobotGift.Get(),
             MobManager::Instance()->Mob()->canShowVideoAd(MobBase::ShowPlace::NewRobotVideo) && HasTarvoNewRobot() &&
                 NewTarvoAgent("NewRobotVideo").CanDisplay(false));
}

bool UIIndexPanel::HasTarvoNewRobot() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && UICharacterUnlockPanelBase::HasAnyNotOwned(*inv);
}

void UIIndexPanel::OnBtnNewTarvoFreeGift() {
    // The page may be gone when the video ends, so the callback holds a reference and looks the
    // page up again instead of using this.
    const engine::Ref<UIIndexPanel> self(this);
    MobManager::Instance()->Mob()->showVideoAd(MobBase::ShowPlace::MainPageVideoFreeGift, [self] {
        if (UIIndexPanel* live = self.Get()) live->UpdateNewTarvoFreeGiftBtn();
    });
    // Refreshed at once as well, so the button does not wait for the callback to show the present
    // state.
    UpdateNewTarvoFreeGiftBtn();
}

void UIIndexPanel::OnBtnTarvoNewRobot() {
    // Asked again at the press, since the profile may have changed after the button was last
    // updated.
    if (HasTarvoNewRobot()) unlockCharEvent.Invoke(TARVO_NEW_ROBOT_CHAR_ID);
}

void UIIndexPanel::OnMonthCardButton() {
    // Tests the loaded server data, not the connection, so an online player whose data did not
    // arrive also gets the no-network text.
    if (!Loaded()) {
        Popup(kNoNetworkText);
        return;
    }
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupGoodiesGoldcoinPanel({});
}

void UIIndexPanel::OnBtn7093KeyCode() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->Popup7093Keycode();
}

// Below the level limit: the popup text formatted with the limit.
bool UIIndexPanel::BelowLevel(int32_t limit, int32_t popupText) {
    const Inventory* inv = Inventory::mainInstance();
    // A missing profile does not count as below the limit, so the entry goes on. With a limit of
    // 20, level 19 is refused and level 20 passes.
    if (!inv || inv->kingLevel >= limit) return false;
    if (PopupPanel* hub = PopupPanel::Instance())
        hub->Confirm(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, popupText), limit));
    // True even when no hub was there to show the text, so the caller still keeps the screen
    // closed.
    return true;
}

void UIIndexPanel::ShowWhenOnline(UIFadePanel* target) {
    // Offline gives the message; online without a middle panel, the press does nothing.
    if (Offline())
        Popup(kNoNetworkText);
    else if (UIMiddlePanel* switcher = m_MiddlePanel.Get())
        switcher->ShowPanel(target);
}

void UIIndexPanel::OnBtnConstellation(UIFadePanel* target) {
    if (!BelowLevel(GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT, kConstellationLevelText)) ShowWhenOnline(target);
}

// Asks in the order open, level, network, and the first failure gives the only message: an offline
// player below the limit sees the level text.
void UIIndexPanel::OnBtnWorldBoss(UIFadePanel* target) {
    const ConnectionManager* connection = Loaded();
    if (!connection || !connection->m_EnableWorldBoss)
        Popup(kWorldBossClosedText);
    else if (!BelowLevel(GameConfig::WORLD_BOSS_LV_LIMIT, kWorldBossLevelText))
        ShowWhenOnline(target);
}

void UIIndexPanel::OnBtnFriendPanel(UIFadePanel* target) {
    if (Offline()) {
        Popup(kNoNetworkText);
        return;
    }
    const Inventory* inv = Inventory::mainInstance();
    UIPlayerChangeNamePanel* rename = m_ChangeNamePanel.Get();
    // The rename step comes first only for a profile that is still an offline account alone.
    // Without a profile or a rename panel the friend list is requested directly.
    if (!inv || !inv->isOnlyOfflineAccount() || !rename) {
        InitFriendList(target);
        return;
    }
    // Restarted so that its pending action belongs to this press only.
    rename->Hide();
    rename->Show();
    const engine::Ref<UIIndexPanel> self(this);
    const engine::Ref<UIFadePanel> screen(target);
    // The friend list is requested only on success; on any other code this page adds no message
    // and the press ends there.
    rename->m_PendingAction.Add([self, screen](FriendNetCode code) {
        if (UIIndexPanel* live = self.Get(); live && code == FriendNetCode::NET_SUCCESS)
            live->InitFriendList(screen.Get());
    });
}

void UIIndexPanel::InitFriendList(UIFadePanel* target) {
    const engine::Ref<UIIndexPanel> self(this);
    const engine::Ref<UIFadePanel> screen(target);
    // Two requests follow each other: the account data goes up first, and the friend list is asked
    // for only inside its success callback. The screen opens in the second callback, so a failure
    // at either step leaves the current page in place.
    FriendManager::Instance()->UploadAccountData([self, screen](FriendNetCode code, std::string message) {
        if (code != FriendNetCode::NET_SUCCESS) {
            // The server's message is outside text: one line in the log.
            engine::Log::Warning("Warning UploadAccountData Failed : " +
                                 engine::TypeOf<FriendNetCode>()->EnumName(static_cast<int64_t>(code)) + " =" +
                                 engine::Log::EscapeForLine(message));
            PopupPanel* hub = PopupPanel::Instance();
            if (!hub) return;
            // A message from the server is shown as it came; only the log line above is escaped.
            // Without one, the stock text is filled with the account id and friend code, each left
            // empty when the profile does not have it.
            if (!message.empty()) {
                hub->Confirm(message);
            } else {
                const Inventory* inv = Inventory::mainInstance();
                hub->Confirm(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Popup, kUploadFailedText),
                                                     inv ? inv->playerUniqueId.value_or(std::string()) : std::string(),
                                                     inv ? inv->playerFriendCode.value_or(std::string()) : std::string()));
            }
            return;
        }
        FriendManager* friends = FriendManager::Instance();
        // A manager that is not ready ends the press here, with neither a list nor a message.
        if (!friends->m_IsReady) return;
        friends->InitFriendList([self, screen](FriendNetCode listed) {
            if (listed != FriendNetCode::NET_SUCCESS) {
                Popup(kFriendListFailedText);
                return;
            }
            // Opening the screen needs the page for its switcher, so it is looked up only now. The
            // failure text above goes through the hub and does not need it.
            UIIndexPanel* live = self.Get();
            if (UIMiddlePanel* switcher = live ? live->m_MiddlePanel.Get() : nullptr)
                switcher->ShowPanelWithCleanStack(screen.Get());
        });
    });
}

// Runs on enabling, on the server's update event and from OnFrame while counting. When the time is
// up it moves to the next group; before that it leaves a running count alone, or starts one with
// the kept index.
void UIIndexPanel::SetupCrossExtensionBtn() {
    if (engine::UIText* caption = m_CrossExtensionText.Get())
        caption->SetText(TextResLang::get(TextResGroupEnum::UIText, kCrossExtensionCaption));
    const ConnectionManager* connection = ConnectionManager::Registered();
    // With nothing to promote the icon is hidden and the countdown stops. The index is kept, which
    // is why it is checked again once groups return.
    if (!connection || connection->m_CrossExtensionGroupDataList.empty()) {
        m_CrossCountDowning = false;
        SetShown(m_CrossExtensionIcon.Get(), false);
        return;
    }
    const auto& groups = connection->m_CrossExtensionGroupDataList;
    SetShown(m_CrossExtensionIcon.Get(), true);
    const engine::DateTime now = engine::DateTime::Now();
    const bool inRange = m_CrossExtensionIndex >= 0 && size_t(m_CrossExtensionIndex) < groups.size();
    if (now >= m_CrossExtensionNextUpdate) {
        // In a list of 3 the index goes 0, 1, 2 and back to 0; an index outside the list also
        // starts at 0, and a single group follows itself.
        m_CrossExtensionIndex = inRange && size_t(m_CrossExtensionIndex) + 1 < groups.size() ? m_CrossExtensionIndex + 1 : 0;
    } else if (m_CrossCountDowning) {
        // The usual frame: the icon and its time stay as they are. An index left outside a
        // shortened list waits here too until the time is up, and ShownGroup gives null for it
        // meanwhile.
        return;
    } else if (!inRange) {
        m_CrossExtensionIndex = 0;  // the list shrank while the timer was stopped
    }
    // The index is inside the list from here on, since each path above has checked it or set it to
    // 0; the direct access below relies on that.
    ShowCrossExtensionIcon();
    m_CrossCountDowning = true;
    const auto& group = groups[size_t(m_CrossExtensionIndex)];
    // A hole in the list or a group without data gets 0 seconds, so the next frame already moves
    // past it.
    const int32_t duration = group && group->m_CrossExtensionGroupData ? group->m_CrossExtensionGroupData->Duration : 0;
    m_CrossExtensionNextUpdate = now.AddSeconds(duration);
}

// Checks the range at each call, because the list belongs to the manager and may change between
// two calls.
const CrossExtensionGroupDataFormatted* UIIndexPanel::ShownGroup() const {
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || m_CrossExtensionIndex < 0 ||
        size_t(m_CrossExtensionIndex) >= connection->m_CrossExtensionGroupDataList.size())
        return nullptr;
    return connection->m_CrossExtensionGroupDataList[size_t(m_CrossExtensionIndex)].get();
}

void UIIndexPanel::ShowCrossExtensionIcon() {
    const CrossExtensionGroupDataFormatted* group = ShownGroup();
    engine::RawImage* icon = m_CrossExtensionIcon.Get();
    if (!group || !icon) return;
    engine::Texture2D* texture = group->m_IconTexture.Get();
    // Written only when it differs, so repeated calls for the same group do not set the texture
    // again.
    if (icon->texture() != texture) icon->SetTexture(texture);
}

void UIIndexPanel::OnCrossExtensionBtnPress() {
    // Nothing opens when the index has no group at the moment, whether the list is empty,
    // shortened or has a hole there.
    if (!ShownGroup()) return;
    ShowCrossExtensionIcon();
    if (UICrossExtensionPanel* panel = m_CrossExtensionPanel.Get()) {
        panel->gameObject()->SetActive(true);
        // Both classes index the same list, so the carousel opens on the group whose icon was
        // pressed.
        panel->SetupPanel(m_CrossExtensionIndex);
    }
}
