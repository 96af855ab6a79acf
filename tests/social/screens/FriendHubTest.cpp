// The friends hub in the main menu scene: the tab switches and the red
// hint, the friend-list page with its rows, ban test and achievement line,
// the detail window with removal and its character slots, and the own
// code group with the clipboard.

#include <gtest/gtest.h>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Log.h"
#include "profile/rewards/AchievementQuest.h"
#include "ui/popups/ToastMessagePanel.h"
#include "tests/social/screens/FriendScreensFixture.h"

namespace friend_screens_test {
namespace {

// Drives the friends hub through its tab switches, button handlers and manager events, then
// compares what the widgets show with the expected state. Test data goes straight into the
// scripted manager or the inventory, and a refresh follows through Reload, an invoked change event
// or a direct call to the page. Most tests keep their cases in a table and run them in order on
// one open hub, so a case can start from what the case before it left behind. The manager's ready
// flag gates the refreshes: with the flag down, a change event leaves the red hint and the rows as
// they were.
class FriendHubTest : public FriendScreensFixture {};

TEST_F(FriendHubTest, EachSwitchSelectsItsTabAndOnlyTheModeSwitchesChangeTitleAndHelp) {
    OpenHub();
    using S = void (UIFriendPanel::*)();
    struct Case {
        const char* what;
        std::vector<S> switches;
        const char* tab;
        bool challengeMode;
    };
    // The list and requests switches leave the mode alone, so each row runs a mode switch first.
    // Without it, the mode left by the row before would decide the title and help. In the last row
    // challenge sets the mode, dig gold replaces it and requests keeps it, so the expected mode is
    // dig gold.
    const Case cases[] = {
        {"challenge", {&UIFriendPanel::SwitchToChallengePanel}, "challenge", true},
        {"dig gold", {&UIFriendPanel::SwitchToDigGoldPanel}, "diggold", false},
        {"list after challenge keeps the challenge title and help",
         {&UIFriendPanel::SwitchToChallengePanel, &UIFriendPanel::SwitchtoFdListPanel}, "list", true},
        {"requests after dig gold", {&UIFriendPanel::SwitchToDigGoldPanel, &UIFriendPanel::SwitchToMsgListPanel},
         "requests", false},
        {"the last mode switch wins",
         {&UIFriendPanel::SwitchToChallengePanel, &UIFriendPanel::SwitchToDigGoldPanel,
          &UIFriendPanel::SwitchToMsgListPanel},
         "requests", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (S s : c.switches) (m_Hub->*s)();
        EXPECT_EQ(m_Hub->SelectedTab(), c.tab);
        const std::string tab = c.tab;
        EXPECT_EQ(Shown(m_Hub->m_ChallengePanel), tab == "challenge");
        EXPECT_EQ(Shown(m_Hub->m_DigGoldPanel), tab == "diggold");
        EXPECT_EQ(Shown(m_Hub->m_FdListPanel), tab == "list");
        EXPECT_EQ(Shown(m_Hub->m_MsgListPanel), tab == "requests");
        // Exactly the selected button is not interactable.
        int selected = 0;
        // The sum includes the mode button that is hidden at the moment. A hidden button left
        // non-interactable would raise it to 2 and fail the check.
        for (auto* b : {&m_Hub->m_ChallengeBtn, &m_Hub->m_DigGoldBtn, &m_Hub->m_FdListBtn, &m_Hub->m_MsgListBtn})
            selected += !(*b)->interactable();
        EXPECT_EQ(selected, 1);
        // The two mode buttons share one place in turn: challenge mode shows one with its hints
        // button and hides the other pair. This follows the mode and not the tab, so after
        // challenge and then list the challenge button is still the one shown.
        EXPECT_EQ(Shown(m_Hub->m_ChallengeBtn), c.challengeMode);
        EXPECT_EQ(Shown(m_Hub->m_DigGoldBtn), !c.challengeMode);
        EXPECT_EQ(Shown(m_Hub->m_ChallengeHintsButton), c.challengeMode);
        EXPECT_EQ(Shown(m_Hub->m_DigHintsButton), !c.challengeMode);
        EXPECT_EQ(m_Hub->m_Title->text(),
                  TextResLang::get(TextResGroupEnum::Extra, c.challengeMode ? UIFriendPanel::kChallengeTitleText
                                                                             : UIFriendPanel::kDigGoldTitleText));
    }
}

TEST_F(FriendHubTest, TheHubShowsNoPageUntilASwitchRuns) {
    LoadMenuReady();
    auto* hub = Screen("FriendPanel")->gameObject()->GetComponent<UIFriendPanel>();
    ASSERT_NE(hub, nullptr);
    // Shown through the middle panel and not with OpenHub, which takes a switch as its argument.
    // Here no switch may run before the tab is read.
    m_Middle->ShowPanel(Screen("FriendPanel"));
    ASSERT_GE(FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }), 0);
    EXPECT_EQ(hub->SelectedTab(), "none");
    for (auto* page : {&hub->m_ChallengePanel, &hub->m_DigGoldPanel, &hub->m_FdListPanel, &hub->m_MsgListPanel})
        EXPECT_FALSE(Shown(*page));
}

TEST_F(FriendHubTest, TheRedHintFollowsTheRequestsOnlyWhileTheManagerIsReady) {
    OpenHub();
    auto request = Request("Vex", "100008", 1001);
    struct Step {
        const char* what;
        bool ready;
        bool requests;
        bool hint;
    };
    // The order matters, because a step with ready false expects the hint the step before it left.
    // The second step has no requests but keeps the hint on from the first, and the fourth has a
    // request but keeps it off from the third.
    const Step steps[] = {
        {"a request arrives", true, true, true},
        {"during a load the hint keeps its state", false, false, true},
        {"the load ends without requests", true, false, false},
        {"during a load a request does not show", false, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        m_Friends->m_IsReady = s.ready;
        m_Friends->m_FriendRequestList.clear();
        if (s.requests) m_Friends->m_FriendRequestList.push_back(request);
        // The list was written directly, so the change event has to be raised by hand for the hub
        // to look at it.
        m_Friends->onFriendRequestListChanged.Invoke();
        EXPECT_EQ(Shown(m_Hub->m_MsgHints), s.hint);
    }
    // Hidden, the hub no longer listens.
    m_Friends->m_IsReady = true;
    // Ready is true again and a request is in the list, so the ready gate cannot be what keeps the
    // hint off. It was already off after the last step.
    m_Hub->gameObject()->SetActive(false);
    m_Friends->m_FriendRequestList = {request};
    m_Friends->onFriendRequestListChanged.Invoke();
    EXPECT_FALSE(Shown(m_Hub->m_MsgHints));
}

TEST_F(FriendHubTest, TheListRebuildsItsRowsCountsThemAndBansNamesOnlyInRows) {
    OpenHub();
    CharInfo* ranger = Def(1003, "Ranger");
    // The capture has to exist before the reloads, since the ban lines checked below are logged
    // while the rows are being built.
    engine::LogCapture log;
    Reload({});
    EXPECT_TRUE(m_List->Rows().empty());
    EXPECT_EQ(m_List->m_FriendCount->text(), "0/20");
    EXPECT_TRUE(Shown(m_List->m_EmptyListHints));

    struct Row {
        const char* name;
        const char* shown;
    };
    // The ban test drops spaces and tabs, ignores case and looks for a banned word anywhere in
    // what is left. "x g\tm x" becomes "xgmx", which contains "gm", so the row shows dashes. "Gem"
    // stays "Gem", where the e keeps g and m apart, and passes.
    const Row rows[] = {
        {"Nova", "Nova"},        {"Ad Min", "----"},        {"MODERATOR", "----"},
        {"x g\tm x", "----"},    {"Cheater", "----"},       {"Gem", "Gem"},
    };
    std::vector<std::shared_ptr<FriendAttrib>> friends;
    for (const Row& r : rows) friends.push_back(Friend(r.name, std::string("1") + r.name, {Own(ranger, 4, 2)}));
    friends.push_back(Friend("Empty", "1000", {}));  // no party: a blank face
    friends[0]->m_PlayerLevel = 17;
    friends[0]->m_PlayerLadderRank = 3;
    Reload(friends);
    const auto shownRows = m_List->Rows();
    ASSERT_EQ(shownRows.size(), friends.size());
    // Runs over the six table entries and not the seven rows; the last row is the friend with no
    // party, which has no expected name here.
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(shownRows[i]->m_NameText->text(), rows[i].shown) << rows[i].name;
    // The row shows the player's own level, 17, and not the level 4 of the character in the party.
    EXPECT_EQ(shownRows[0]->m_LevelText->text(), "17");
    EXPECT_EQ(shownRows[0]->m_BPText->text(), std::to_string(friends[0]->m_RefBattlePoint));
    EXPECT_FALSE(shownRows[0]->IsSelected());
    EXPECT_EQ(m_List->m_FriendCount->text(), "7/20");
    EXPECT_FALSE(Shown(m_List->m_EmptyListHints));
    // The stripped name and the word reach the information log.
    EXPECT_TRUE(log.Contains("AdMin : admin"));
    EXPECT_TRUE(log.Contains("xgmx : gm"));

    // A list change rebuilds from scratch: no row is kept or doubled.
    m_Friends->m_FriendList.erase(m_Friends->m_FriendList.begin());
    m_Friends->onFriendListChanged.Invoke();
    // Nova was first and is gone, so the front row is now "Ad Min", shown as dashes. Seven friends
    // less one leaves six rows; rows added to the old ones would give thirteen.
    EXPECT_EQ(RowNames(m_List->Rows()).front(), "----");
    EXPECT_EQ(m_List->Rows().size(), friends.size() - 1);

    // The banned friend's detail shows the name as it is.
    m_List->Rows().front()->OnFriendDetailPressed();
    EXPECT_TRUE(Shown(m_Detail));
    EXPECT_EQ(m_Detail->m_FriendName->text(), "Ad Min");

    // While a load runs the page keeps what it shows.
    m_Friends->m_IsReady = false;
    // The list is emptied while ready is false, so a page that ignored the flag would drop to zero
    // rows instead of keeping its six.
    m_Friends->m_FriendList.clear();
    m_Friends->onFriendListChanged.Invoke();
    EXPECT_EQ(m_List->Rows().size(), friends.size() - 1);
}

TEST_F(FriendHubTest, OnlyTheFirstUnrewardedFriendCountAchievementShows) {
    OpenHub();
    // The content's friend-count row asks for 3 friends.
    const int32_t id = 8;
    struct Case {
        const char* what;
        bool present;
        int32_t counter;
        bool rewarded;
        bool shown;
        bool claimable;
    };
    // Measured against the target of 3: a counter of 2 shows the line with a button that cannot be
    // pressed, and 3 makes it claimable. A counter of 5 that is already rewarded hides both, so
    // the reward flag outweighs the count.
    const Case cases[] = {
        {"no record", false, 0, false, false, false},
        {"below the target", true, 2, false, true, false},
        {"at the target", true, 3, false, true, true},
        {"rewarded", true, 5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the page finds at most the one record added below.
        m_Inv->achievementQuestArray.clear();
        if (c.present) {
            auto record = std::make_shared<AchievementQuest>(id);
            record->_counter = c.counter;
            record->_gotReward = c.rewarded;
            m_Inv->achievementQuestArray.push_back(record);
        }
        m_List->CheckFriendAchievement();
        EXPECT_EQ(Shown(m_List->m_AchievementDetail), c.shown);
        EXPECT_EQ(Shown(m_List->m_AchievementButton), c.shown);
        if (c.shown) {
            EXPECT_EQ(m_List->m_AchievementDetail->text(), "Have 3 friends");
            EXPECT_EQ(m_List->m_AchievementButton->interactable(), c.claimable);
        }
    }
}

TEST_F(FriendHubTest, TheDetailFillsTheSlotsThePartyHasAndHintsWithoutALeader) {
    OpenHub();
    CharInfo* ranger = Def(1003, "Ranger");
    CharInfo* striker = Def(1001, "Striker");
    CharInfo* titan = Def(1004, "Titan");
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<CharAttrib>> party;
        bool leader, one, two, hint;
    };
    // Slots fill in party order: leader, member one, member two. A party of two leaves the third
    // slot hidden, and the update hint appears just for the empty party.
    const Case cases[] = {
        {"an empty party", {}, false, false, false, true},
        {"a party of two", {Own(ranger, 12, 2), Own(striker, 8, 1)}, true, true, false, false},
        {"a party of three", {Own(ranger, 12, 2), Own(striker, 8, 1), Own(titan, 3, 3)}, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Detail->SetFriendAttrib(Friend("Rook", "100002", c.party));
        EXPECT_EQ(Shown(m_Detail->m_LeaderSlot), c.leader);
        EXPECT_EQ(Shown(m_Detail->m_MemberOneSlot), c.one);
        EXPECT_EQ(Shown(m_Detail->m_MemberTwoSlot), c.two);
        EXPECT_EQ(Shown(m_Detail->m_UpdateHints), c.hint);
        EXPECT_EQ(m_Detail->m_FriendCode->text(), "100002");
    }
    // The owned values overwrite the definition's: level with two digits, the character's battle point.
    const auto leader = Own(ranger, 7, 2);
    m_Detail->SetFriendAttrib(Friend("Rook", "100002", {leader}));
    UIFriendUnitAttribSlot* slot = m_Detail->m_LeaderSlot.Get();
    EXPECT_EQ(slot->m_CharLevel->text(), "07");
    EXPECT_EQ(slot->m_BattlePoint->text(), std::to_string(leader->GetBattlePoint()));
    // A definition alone: its initial level and a new character's battle point, the slot's visibility kept.
    slot->gameObject()->SetActive(false);
    slot->SetAttribDetail(striker);
    EXPECT_FALSE(Shown(slot));
    EXPECT_EQ(slot->m_CharLevel->text(), "01");
    EXPECT_EQ(slot->m_BattlePoint->text(), std::to_string(CharAttrib::createCharAttrib(striker)->GetBattlePoint()));
}

TEST_F(FriendHubTest, ARemovalConfirmsAndClosesOnlyOnSuccessOrNotFriend) {
    OpenHub();
    struct Case {
        const char* what;
        C code;
        int popup;       // the text shown after OK, or -1
        bool closed;
        size_t listed;   // friends listed afterwards
    };
    // Both cases that close the window show the same text but differ in the list. Success takes
    // Rook out of the manager's list, 2 to 1, while the not-friend answer leaves it alone, so both
    // rows stay.
    const Case cases[] = {
        {"success", C::NET_SUCCESS, UIFriendDetailPanel::kRemovedText, true, 1},
        {"no longer a friend: the row stays until the next load", C::NET_NOT_FRIEND, UIFriendDetailPanel::kRemovedText,
         true, 2},
        {"another failure shows nothing", C::NET_FAILED, -1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two friends again for each case, because a successful removal would otherwise shorten
        // the list for the cases after it.
        Reload({Friend("Nova", "100007"), Friend("Rook", "100002")});
        m_Friends->remove = c.code;
        // Cleared so that the counts of 0 after Cancel and 1 after OK belong to this case alone.
        m_Friends->calls.clear();
        m_List->Rows().back()->OnFriendDetailPressed();
        ASSERT_TRUE(Shown(m_Detail));
        m_Detail->OnDelFriendPressed();
        ASSERT_EQ(Confirm()->m_Text->text(), PopupText(UIFriendDetailPanel::kAskRemoveText));
        Confirm()->OnButton(0);  // Cancel: nothing
        Step();
        EXPECT_EQ(m_Friends->calls["remove"], 0);
        // Cancel left the detail open with its friend still set, so the same window can ask a
        // second time.
        m_Detail->OnDelFriendPressed();
        Confirm()->OnButton(1);  // OK
        Step();
        EXPECT_EQ(m_Friends->calls["remove"], 1);
        // The answer arrives as a step of its own, after the call count has been checked, so the
        // popup and the closing are results of the answer and not of pressing OK.
        m_Friends->AnswerRemoval();
        EXPECT_EQ(TakePopup(), PopupText(c.popup));
        EXPECT_EQ(Shown(m_Detail), !c.closed);
        EXPECT_EQ(m_List->Rows().size(), c.listed);
        // The failed case leaves the detail open; closing it here gives the next case a clean
        // start.
        m_Detail->gameObject()->SetActive(false);
    }
    // A delete press without a friend shown asks nothing.
    m_Detail->m_TargetAttrib.reset();
    m_Detail->OnDelFriendPressed();
    EXPECT_EQ(TakePopup(), "");
}

TEST_F(FriendHubTest, TheOwnCodeShowsDashesOfflineHidesCopyAndCopiesOnlyTheCode) {
    auto clipboard = engine::ClipboardStandIn::Install();
    OpenHub();
    ASSERT_TRUE(m_Code->bInited);
    // No friend code has been set in the inventory yet, so the group shows its placeholder.
    EXPECT_EQ(m_Code->m_FriendCodeText->text(), UIFriendCodeGroup::kNoCode);
    m_Inv->playerUniqueId = std::string("9001");
    m_Inv->playerFriendCode = std::string("200001");
    // Turned on by hand so that finding it hidden afterwards proves the refresh hid it.
    m_Code->m_CopyBtn->gameObject()->SetActive(true);
    m_Code->gameObject()->SetActive(false);
    m_Code->gameObject()->SetActive(true);  // enabled again: refreshed
    EXPECT_EQ(m_Code->m_FriendCodeText->text(), "200001");
    EXPECT_FALSE(Shown(m_Code->m_CopyBtn));

    engine::AndroidBridge::Clear();
    m_Code->CopyFriendCode();
    // An empty job that is waited for: work the copy queued on the UI thread before it is done
    // when this returns. The frames that follow let the game side catch up before the clipboard is
    // read.
    engine::AndroidBridge::RunOnUiThreadAndWait([] {});
    Step(3);
    EXPECT_EQ(clipboard->text(), "200001");
    EXPECT_EQ(clipboard->copies(), 1);
    EXPECT_FALSE(PopupPanel::Instance()->GetToastMessagePanel()->IsDisplay());  // a plain copy, no toast
}

TEST_F(FriendHubTest, AMissingRowTemplateLogsOnceAndTheRestRuns) {
    OpenHub();
    // An empty reference takes the row template away from a page that is otherwise complete.
    m_List->m_FriendSelectBoxTemplate = engine::Ref<UIFriendSelectBox>();
    engine::LogCapture log;
    Reload({Friend("Nova", "100007")});
    Reload({Friend("Nova", "100007"), Friend("Vex", "100008")});
    // Two reloads with rows to build give one error, so the page remembers that it has already
    // reported the missing template.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("/2DCanvas/MiddlePanel/FriendPanel/FdListPage: no row template"));
    EXPECT_TRUE(m_List->Rows().empty());
    // The count comes from the manager's list and not from the rows, so it reads 2 although no row
    // could be built.
    EXPECT_EQ(m_List->m_FriendCount->text(), "2/20");
}

}  // namespace
}  // namespace friend_screens_test
