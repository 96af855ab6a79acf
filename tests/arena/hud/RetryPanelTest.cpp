/*
 * Drives the panel a player sees after dying, together with its countdown panel, by firing the
 * events they listen to, calling the button handlers directly and stepping time. A death sets the
 * unit's HP to 0 and fires its update event; half a second later the panel picks a layout from the
 * room mode, revives left, level, settings and ranking. Tests read that layout back as one string,
 * while listeners collect what the panel reports in revives, joystick and results. Timed behaviour
 * is checked shortly before and shortly after it is due.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/hud/retry/RetryPanel.h"
#include "arena/hud/retry/UIAdCountPanel.h"
#include "arena/runtime/InventoryNet.h"
#include "engine/io/Preferences.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "realtime/messages/RoomMode.h"
#include "tests/arena/hud/ResultFixture.h"

namespace {

using arena_hud::ResultFixture;
using Zestrun::RetryPanel;
using Zestrun::RoomState;

class RetryPanelTest : public ::testing::Test, public ResultFixture {
protected:
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        room->PlayerIndex = 7;
        room->m_RoomState = RoomState::ROOM_STATE_PLAYING;
        // The joined index must equal the PlayerIndex set above: that is how the panel comes to
        // hold this unit as its own player.
        unit = Join(7, "Me");
        auto button = [](const char* name) {
            return Object(name)->AddComponent<engine::Button>();
        };
        panel = Object("RetryPanel")->AddComponent<RetryPanel>();
        panel->m_ReviveButton = button("Revive");
        panel->m_AdReviveButton = button("AdRevive");
        panel->m_QuitButton = button("Quit");
        panel->m_AutoReviveObj = Object("AutoRevive");
        panel->m_AutoReviveCDText = Text("AutoReviveCD");
        panel->m_AutoAimObj = Object("AutoAim");
        panel->m_DoubleRewardObj = Object("DoubleReward");
        panel->m_ResultText = Text("Result");
        panel->m_WinTitle = Object("Win");
        panel->m_LoseTitle = Object("Lose");
        count = Object("AdCount")->AddComponent<Zestrun::UIAdCountPanel>();
        count->m_TimeCountText = Text("AdCountText");
        // Starts inactive so that a test finding it active knows a button handler started the
        // count.
        count->gameObject()->SetActive(false);
        panel->m_AdCountPanel = count;
        panel->m_ReviveFunc.AddListener([this] { ++revives; });
        panel->m_JoystickModeFunc.AddListener([this] { ++joystick; });
        panel->m_ShowResultFunc.AddListener([this](bool doubled) { results.push_back(doubled ? "ffa x2" : "ffa"); });
        panel->m_ShowTeamResultFunc.AddListener(
            [this](bool doubled) { results.push_back(doubled ? "team x2" : "team"); });
        // The widgets, the listeners and the joined unit have to be in place before this frame,
        // because the panel hides itself, switches its buttons off and picks up its player during
        // it.
        Frame();
        inventory = Zestrun::InventoryNet::I();
        config = Zestrun::GameConfigManager::I();
        Frame();
    }
    // Goes through the unit's own event, so the panel hears of the death by its subscription and
    // no test calls its layout code. Calling this only schedules the layout; time still has to be
    // stepped.
    void Die() {
        unit->m_UnitAttrib->set_curhp(0);
        unit->UnitAttribUpdateEvent.Invoke();
    }
    // What the panel shows: itself, the three buttons, the groups.
    std::string Layout() const {
        // Has to come first: activeSelf is each object's own flag, so the children of a hidden
        // panel can still read as active from an earlier layout. An active panel with none of the
        // groups on gives an empty string, not "hidden".
        if (!panel->gameObject()->activeSelf()) return "hidden";
        std::string s;
        auto add = [&s](const char* name, engine::GameObject* go) {
            if (go->activeSelf()) s += s.empty() ? name : std::string(" ") + name;
        };
        add("revive", panel->m_ReviveButton->gameObject());
        add("ad", panel->m_AdReviveButton->gameObject());
        add("quit", panel->m_QuitButton->gameObject());
        add("auto", panel->m_AutoReviveObj.Get());
        add("aim", panel->m_AutoAimObj.Get());
        add("double", panel->m_DoubleRewardObj.Get());
        return s;
    }
    // Player 8 is a fixed rival, so a test changes only the own score. Without a row for player 7
    // the panel makes no offer and goes straight to the result.
    void OwnEntry(int64_t score) { room->RankData = Ranking({{8, 90}, {7, score}}); }

    Zestrun::DummyUnit* unit = nullptr;
    RetryPanel* panel = nullptr;
    Zestrun::UIAdCountPanel* count = nullptr;
    Zestrun::InventoryNet* inventory = nullptr;
    Zestrun::GameConfigManager* config = nullptr;
    int revives = 0, joystick = 0;
    // One entry per result event: the kind, with " x2" if doubled. Comparing the whole vector
    // therefore also catches a result that was sent twice or on the wrong event.
    std::vector<std::string> results;
};

TEST_F(RetryPanelTest, StartsHiddenListeningAndADeathLaysItOutHalfASecondLater) {
    EXPECT_EQ(Layout(), "hidden");
    EXPECT_FALSE(panel->m_ReviveButton->gameObject()->activeSelf());
    EXPECT_EQ(panel->m_PlayerDummy.Get(), unit);
    room->GetLobbyPlayer(7)->m_ReviveCount = 1;
    Die();
    Die();  // the HP and the death itself
    Seconds(0.4f);
    EXPECT_EQ(Layout(), "hidden") << "laid out 0.5 s after the death";
    Seconds(0.2f);
    EXPECT_EQ(Layout(), "revive ad quit");
    // A revive the server grants brings HP back while the room plays.
    unit->m_UnitAttrib->set_curhp(100);
    room->m_RoomState = RoomState::ROOM_STATE_WAITING;
    unit->UnitAttribUpdateEvent.Invoke();
    EXPECT_EQ(Layout(), "revive ad quit") << "only while the room plays";
    // HP is already back at 100 and the same event is fired again, so the room state is the only
    // difference between staying open and hiding.
    room->m_RoomState = RoomState::ROOM_STATE_PLAYING;
    unit->UnitAttribUpdateEvent.Invoke();
    EXPECT_EQ(Layout(), "hidden");
}

// Shows the order of the choices. Mode 1 takes the automatic revive first; otherwise revives left
// bring up the three buttons. With none left, a missing own entry ends at the result, level 4 with
// the tips unanswered asks about auto aim, and level 5 or answered tips lead to the double reward.
TEST_F(RetryPanelTest, LayoutPerSituation) {
    const struct {
        const char* what;
        uint32_t mode, revivesLeft, level;
        int32_t gold, tips;
        bool ownEntry;
        const char* layout;
        bool reviveInteractable;
    } cases[] = {
        {"team, no revives left", 1, 0, 1, 0, 0, true, "auto", false},
        {"revives left, 4 coins", 0, 1, 1, 4, 0, true, "revive ad quit", false},
        {"revives left, 5 coins", 0, 2, 1, 5, 0, true, "revive ad quit", true},
        {"no revives, level 4", 0, 0, 4, 20, 0, true, "aim", false},
        {"no revives, level 5", 0, 0, 5, 20, 0, true, "double", false},
        {"no revives, tips answered", 0, 0, 1, 20, 1, true, "double", false},
        {"no revives, no own entry", 0, 0, 5, 20, 1, false, "hidden", false},
    };
    // The cases share one panel, unit and room, so each sets every input again and none depends on
    // the row before it.
    for (const auto& c : cases) {
        room->RoomOption->set_mode(c.mode);
        room->GetLobbyPlayer(7)->m_ReviveCount = c.revivesLeft;
        unit->m_UnitAttrib->set_level(c.level);
        inventory->playerInfo->Goldcoin = c.gold;
        config->AutoAimTips->Value(c.tips);
        room->RankData = c.ownEntry ? Ranking({{8, 90}, {7, 40}}) : Ranking({{8, 90}});
        // Preset to the opposite of the expected value, so the check below passes only if the
        // panel really writes it. With 5 coins expected to enable the button, it starts disabled.
        panel->m_ReviveButton->SetInteractable(!c.reviveInteractable);
        results.clear();
        // Hides the layout of the previous case, which could otherwise be mistaken for the new
        // one.
        panel->gameObject()->SetActive(false);
        Die();
        Seconds(0.6f);
        EXPECT_EQ(Layout(), c.layout) << c.what;
        // Only rows that show the revive button are checked; in the others reviveInteractable is
        // just a filler.
        if (c.mode == 0 && c.revivesLeft)
            EXPECT_EQ(panel->m_ReviveButton->interactable(), c.reviveInteractable) << c.what;
        if (!c.ownEntry) EXPECT_EQ(results, std::vector<std::string>{"ffa"}) << c.what;
        // The rows ending here are free-for-all, so the text is the own score of 40 from the
        // ranking and neither team title shows.
        if (std::string(c.layout) == "double") {
            EXPECT_EQ(panel->m_ResultText->text(), "40") << c.what;
            EXPECT_FALSE(panel->m_WinTitle->activeSelf());
            EXPECT_FALSE(panel->m_LoseTitle->activeSelf());
        }
        // Ends what the case left running, such as the five-second count of the team row, before
        // it can act on the next case.
        panel->StopAllRoutines();
    }
}

TEST_F(RetryPanelTest, TeamBattleCountsFiveRealSecondsAndAsksARevive) {
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    room->GetLobbyPlayer(7)->m_ReviveCount = 0;
    Die();
    // Stops right at the layout, so the first text sampled is still the "5" the count begins with.
    Seconds(0.5f);
    std::vector<std::string> shown{panel->m_AutoReviveCDText->text()};
    engine::Time::SetTimeScale(0);  // real seconds: a halted game does not stop the count
    // At most 50 steps of 0.1 s, which is the five seconds the count may take. Only changes of the
    // text are kept, so each figure appears once however many steps it lasts.
    for (int i = 0; i < 50 && revives == 0; ++i) {
        Seconds(0.1f);
        if (shown.back() != panel->m_AutoReviveCDText->text()) shown.push_back(panel->m_AutoReviveCDText->text());
    }
    // The time scale is set through a static call, so it is put back before the checks and the
    // tests that follow.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // The revive is asked for although m_ReviveCount is 0: team battle does not depend on the
    // revives left.
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(Layout(), "hidden");
}

TEST_F(RetryPanelTest, GoldRevivePaysFiveOnlyAboveFourAndCountReviveWorksAtAnyBalance) {
    room->GetLobbyPlayer(7)->m_ReviveCount = 1;
    const struct {
        int32_t gold, after, revives;
    } cases[] = {{4, 4, 0}, {5, 0, 1}, {12, 7, 1}};
    for (const auto& c : cases) {
        inventory->playerInfo->Goldcoin = c.gold;
        revives = 0;
        panel->gameObject()->SetActive(true);
        // Calls the handler directly, past the button's interactable state, so the handler itself
        // has to refuse 4 coins. With 12 it takes 5 and leaves 7.
        panel->OnReviveBtnPress();
        EXPECT_EQ(inventory->playerInfo->Goldcoin, c.after) << c.gold;
        EXPECT_EQ(revives, c.revives) << c.gold;
        // No death was played here, so the buttons were never laid out; only hidden or not hidden
        // is meaningful.
        EXPECT_EQ(Layout() == "hidden", c.revives == 1) << c.gold;
    }
    inventory->playerInfo->Goldcoin = 0;
    revives = 0;
    panel->gameObject()->SetActive(true);
    panel->OnAdReviveBtnPress();
    EXPECT_TRUE(count->gameObject()->activeSelf());
    // The count lasts 15 s: 14.5 s is just short of it, and the further second below passes it.
    Seconds(14.5f);
    EXPECT_EQ(revives, 0);
    EXPECT_NE(Layout(), "hidden") << "the death panel stays under the count panel";
    Seconds(1);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(Layout(), "hidden");
    EXPECT_FALSE(count->gameObject()->activeSelf());
    EXPECT_EQ(inventory->playerInfo->Goldcoin, 0);
}

TEST_F(RetryPanelTest, AutoAimAnswersAreStoredAndTheQuestionIsAskedOnce) {
    const struct {
        bool yes;
        int mode, joystick;
    } cases[] = {{true, 1, 1}, {false, 0, 0}};
    for (const auto& c : cases) {
        // Reopens the question, which the answer in the previous case had marked as asked.
        config->AutoAimTips->Value(0);
        // Stores the opposite answer first, so finding c.mode afterwards proves that the handler
        // wrote it.
        config->AutoAimMode->Value(1 - c.mode);
        joystick = 0;
        room->GetLobbyPlayer(7)->m_ReviveCount = 0;
        OwnEntry(40);
        panel->gameObject()->SetActive(false);
        Die();
        Seconds(0.6f);
        ASSERT_EQ(Layout(), "aim");
        if (c.yes)
            panel->OnSetAutoAimMode();
        else
            panel->OnCancelAutoAimMode();
        // The default of -1 matches neither answer, so a key that was never written fails the
        // check.
        EXPECT_EQ(engine::Preferences::GetFloat(Zestrun::GameConfigManager::AUTOAIM_KEY, -1), static_cast<float>(c.mode)) << c.yes;
        EXPECT_EQ(engine::Preferences::GetFloat(Zestrun::GameConfigManager::AUTOAIM_TIPS, -1), 1.0f) << c.yes;
        EXPECT_EQ(joystick, c.joystick) << c.yes;
        EXPECT_EQ(Layout(), "double") << c.yes;
        // The next death goes straight to the offer.
        panel->gameObject()->SetActive(false);
        Die();
        Seconds(0.6f);
        EXPECT_EQ(Layout(), "double") << c.yes;
    }
}

TEST_F(RetryPanelTest, DoubleRewardAcceptedAfterTheCountDeclinedAtOnce) {
    OwnEntry(40);
    // The mode decides which event carries the result: 0 uses m_ShowResultFunc and 1 uses
    // m_ShowTeamResultFunc.
    for (const uint32_t mode : {0u, 1u}) {
        room->RoomOption->set_mode(mode);
        const std::string kind = mode == 0 ? "ffa" : "team";
        results.clear();
        panel->ShowDoubleRewardPanel();
        ASSERT_EQ(Layout(), "double");
        panel->OnDoubleBtnPress();
        EXPECT_EQ(Layout(), "hidden");
        EXPECT_TRUE(count->gameObject()->activeSelf());
        Seconds(14.5f);
        EXPECT_TRUE(results.empty());
        Seconds(1);
        EXPECT_EQ(results, std::vector<std::string>{kind + " x2"});

        results.clear();
        panel->ShowDoubleRewardPanel();
        // No time is stepped after this call, so declining has to report the plain result within
        // the call itself.
        panel->OnCancelDoubleBtnPress();
        EXPECT_EQ(Layout(), "hidden");
        EXPECT_EQ(results, std::vector<std::string>{kind});
    }
}

// A kill landing just before the death is ranked after the offer opened:
// the offer follows the own score while it shows, so it offers to double
// the score the result will double, and stops following once it hides.
TEST_F(RetryPanelTest, TheDoubleOfferFollowsTheOwnScoreWhileShown) {
    OwnEntry(40);
    panel->ShowDoubleRewardPanel();
    ASSERT_EQ(panel->m_ResultText->text(), "40");
    OwnEntry(90);
    Frame();
    EXPECT_EQ(panel->m_ResultText->text(), "90");
    room->RankData = Ranking({{8, 90}});  // the own row gone: the last figure stays
    Frame();
    EXPECT_EQ(panel->m_ResultText->text(), "90");
    OwnEntry(120);
    // This frame has to run before the offer is declined, because it is what brings 120 into the
    // text that must then stay.
    Frame();
    panel->OnCancelDoubleBtnPress();
    OwnEntry(150);
    Frame();
    EXPECT_EQ(panel->m_ResultText->text(), "120") << "hidden, the offer no longer follows";
}

TEST_F(RetryPanelTest, RoomFinishedOffersTheDoubleRewardAgain) {
    OwnEntry(40);
    room->GetLobbyPlayer(7)->m_ReviveCount = 0;
    config->AutoAimTips->Value(1);
    Die();
    Seconds(0.6f);
    ASSERT_EQ(Layout(), "double");
    panel->OnCancelDoubleBtnPress();
    ASSERT_EQ(results.size(), 1u);
    // Only the event carries the new state; m_RoomState is left at PLAYING, so the panel has to go
    // by the argument.
    room->OnRoomStateChange.Invoke(RoomState::ROOM_STATE_WAITING);
    Seconds(0.6f);
    EXPECT_EQ(Layout(), "hidden") << "only FINISHED offers";
    room->OnRoomStateChange.Invoke(RoomState::ROOM_STATE_FINISHED);
    Seconds(0.4f);
    EXPECT_EQ(Layout(), "hidden");
    Seconds(0.2f);
    EXPECT_EQ(Layout(), "double");
}

TEST_F(RetryPanelTest, CountPanelShowsFifteenToOneAndANewStartReplacesTheAction) {
    std::vector<std::string> shown;
    int first = 0, second = 0;
    count->SetupTime(15, [&] { ++first; });
    shown.push_back(count->m_TimeCountText->text());
    // Allows 16 s for a 15 s count, so a count that never ends fails the checks instead of looping
    // forever.
    for (int i = 0; i < 160 && first == 0; ++i) {
        Seconds(0.1f);
        // Reads the text only while the panel is active, so whatever the label holds after closing
        // is not collected. The last figure expected is therefore "1 s".
        if (count->gameObject()->activeSelf() && shown.back() != count->m_TimeCountText->text())
            shown.push_back(count->m_TimeCountText->text());
    }
    std::vector<std::string> expected;
    for (int s = 15; s >= 1; --s) expected.push_back(std::to_string(s) + " s");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(count->gameObject()->activeSelf());

    // The finished count above left this at 1; it is cleared so that the final check speaks only
    // of the replaced action.
    first = 0;
    count->SetupTime(15, [&] { ++first; });
    Seconds(3);
    count->SetupTime(5, [&] { ++second; });
    EXPECT_EQ(count->m_TimeCountText->text(), "5 s");
    Seconds(4.5f);
    EXPECT_EQ(second, 0);
    Seconds(1);
    EXPECT_EQ(second, 1);
    // The first count had 12 s left when it was replaced, so these 15 s run well past the moment
    // it would have fired.
    Seconds(15);
    EXPECT_EQ(first, 0) << "the replaced action never runs";
}

}  // namespace
