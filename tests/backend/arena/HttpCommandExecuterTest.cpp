/*
 * Sends commands through HttpCommandExecuter to the fixture's server and checks what went out and
 * what the reply changed: the result object, the player, the server clock, popups, handlers and
 * title loads. A typical test sets the reply document for a method, sends, lets the frames settle
 * and then reads the server's record of the commands. Settling ends with the request finished or
 * with a popup waiting for a button, so tests that raise a popup press it and settle again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/arena/ActivityDataWithPrizeBase.h"
#include "backend/arena/CommandQuery.h"
#include "engine/core/app/Log.h"
#include "foundation/crypto/Hash.h"
#include "tests/backend/arena/ArenaFixture.h"

namespace {

using arena_test::ArenaFault;
using arena_test::ArenaFixture;
using arena_test::State;

using HttpCommandExecuterTest = ArenaFixture;

TEST_F(HttpCommandExecuterTest, CommandsAreNumberedFromTwoAndSignedOverTheRawJson) {
    Outcome first, second;
    auto a = Send(first, "K\"1\\x\n");  // quotes, a backslash and a control character
    auto b = Send(second, "K 2");
    // Two commands were queued, and the queue handles one at a time, so the test settles once for
    // each.
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(first.oks, 1);
    EXPECT_EQ(second.oks, 1);
    const auto commands = Commands();
    ASSERT_EQ(commands.size(), 2u);
    // Inside the raw string the backslashes are literal: the quote, the backslash and the newline
    // of the keycode each appear as a two-character JSON escape, and the signature covers them in
    // that form.
    const std::string json = R"({"PlayerId":4242,"Token":"tkn-fixture-5521","Keycode":"K\"1\\x\n"})";
    EXPECT_EQ(ValueOf(commands[0], "t"), "2");
    EXPECT_EQ(ValueOf(commands[1], "t"), "3");
    // The server recomputed the signature over the decoded "d" (else it
    // answers SignError); here the text itself is checked too.
    const std::string expected = Zestrun::CommandQuery::Build("Keycode", "useKeycode", 2, json, Zestrun::GameConfig::MD5_SALT);
    EXPECT_EQ(commands[0].query, expected);
    // Recomputed without CommandQuery, so that a mistake in Build cannot hide by appearing on both
    // sides of the comparison above.
    EXPECT_EQ(ValueOf(commands[0], "sign"), Hash::md5("Keycode" "useKeycode" "2" + json + Zestrun::GameConfig::MD5_SALT));
}

TEST_F(HttpCommandExecuterTest, AnOkReplyFillsTheResultThePlayerAndTheServerClock) {
    Outcome outcome;
    auto command = Send(outcome);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(outcome.oks, 1);
    ASSERT_EQ(command->Result()->Resources.size(), 2u);
    EXPECT_EQ(command->Result()->Resources[0].ResourceType, "Char");
    EXPECT_EQ(command->Result()->Resources[0].ResourceId, 10006);
    const auto& player = *Zestrun::InventoryNet::I()->playerInfo;
    EXPECT_EQ(player.Cash, 120);
    EXPECT_EQ(player.Goldcoin, 30);
    EXPECT_EQ(player.Id, 4242) << "fields the reply does not name stay";
    // The clock is the server's seconds since 1970 plus 28800, which is eight hours. 1798761600 is
    // 2027-01-01 00:00 UTC, so the expected reading is 08:00 on that day.
    const engine::DateTime expected =
        engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc).AddSeconds(1798761600.0 + 28800.0);
    EXPECT_EQ(*Zestrun::RuntimeDataManager::ServerDateTime, expected);
    // The clock follows real time: after a real second it has gained the real seconds since it last advanced.
    const float checked = *Zestrun::RuntimeDataManager::LastCheckTime;
    engine::Application::StepFrame(1.01);
    engine::Application::StepFrame(0.01);
    // Measured between the clock's own two check times and not taken as the 1.02 s stepped, so the
    // result does not depend on which frame advanced the clock.
    const float elapsed = *Zestrun::RuntimeDataManager::LastCheckTime - checked;
    EXPECT_GE(elapsed, 1.0f) << "the server clock runs";
    EXPECT_EQ(*Zestrun::RuntimeDataManager::ServerDateTime, expected.AddSeconds(static_cast<double>(elapsed)));
}

// Every row of the error reaction, pressing the popup's buttons.
TEST_F(HttpCommandExecuterTest, ErrorCodesFollowTheReactionTable) {
    enum class Answer { None, Ok, Cancel };
    // The rows show four kinds of reaction. Codes 0 to 3, 99, negative ones and 150 show a popup
    // whose OK leads to the title. Codes 250 and 450 offer a resend on OK, but Cancel loads the
    // title for 250 and calls the fail handler for 450. Codes 1101 and 1102 only show a text, and
    // 509 and 777 go straight to the fail handler. Code 3 is sent as a bare number, which must
    // read like the quoted ones.
    struct Case {
        const char* what;
        std::string reply;    // the reply document
        int popup;            // the popup text's index; -1 none, -2 the server's text, -3 empty
        Answer press;
        // The codes the fail handler received, in order. An empty list means it was not called,
        // which is what most popup rows expect.
        std::vector<int> fails;
        int titleLoads;
        bool resent;          // the same URL went out again
    } cases[] = {
        {"\"ok\" in lower case", R"({"Status":"ok"})", 23, Answer::Ok, {}, 1, false},
        {"code 1", R"({"Status":"Fail","ErrorCode":"1"})", 20, Answer::Ok, {}, 1, false},
        {"code 2", R"({"Status":"Fail","ErrorCode":"2"})", 21, Answer::Ok, {}, 1, false},
        {"code 3", R"({"Status":"Fail","ErrorCode":3})", 22, Answer::Ok, {}, 1, false},
        {"code 0", R"({"Status":"Fail","ErrorCode":"0"})", 23, Answer::Ok, {}, 1, false},
        {"a negative code", R"({"Status":"Fail","ErrorCode":"-4"})", 23, Answer::Ok, {}, 1, false},
        {"code 99", R"({"Status":"Fail","ErrorCode":"99"})", 23, Answer::Ok, {}, 1, false},
        {"code 150", R"({"Status":"Fail","ErrorCode":"150"})", 14, Answer::Ok, {}, 1, false},
        {"code 250, OK", R"({"Status":"Fail","ErrorCode":"250"})", 14, Answer::Ok, {}, 0, true},
        {"code 250, Cancel", R"({"Status":"Fail","ErrorCode":"250"})", 14, Answer::Cancel, {}, 1, false},
        {"code 450, OK", R"({"Status":"Fail","ErrorCode":"450"})", 14, Answer::Ok, {}, 0, true},
        {"code 450, Cancel", R"({"Status":"Fail","ErrorCode":"450"})", 14, Answer::Cancel, {450}, 0, false},
        {"code 1101", R"({"Status":"Fail","ErrorCode":"1101","ErrorParam":{"PopupTips":"Server says"}})", -2, Answer::Ok, {}, 0, false},
        {"code 1102", R"({"Status":"Fail","ErrorCode":"1102","ErrorParam":{"PopupIndex":"21"}})", 21, Answer::Ok, {}, 0, false},
        {"code 1102 naming no text", R"({"Status":"Fail","ErrorCode":"1102","ErrorParam":{"PopupIndex":"x"}})", -3, Answer::Ok, {}, 0, false},
        {"code 509", R"({"Status":"Fail","ErrorCode":"509"})", -1, Answer::None, {509}, 0, false},
        {"code 777", R"({"Status":"Fail","ErrorCode":"777"})", -1, Answer::None, {777}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->SetArenaDocument("useKeycode", c.reply);
        // Clearing the log makes the command count below belong to this row alone.
        server->ClearLog();
        titleLoads = 0;
        Outcome outcome;
        Send(outcome);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(PopupShown(), c.popup != -1);
        if (c.popup >= 0) EXPECT_EQ(PopupText(), Popup(c.popup));
        if (c.popup == -2) EXPECT_EQ(PopupText(), "Server says");
        if (c.popup == -3) EXPECT_EQ(PopupText(), "");
        if (c.popup != -1 && c.press != Answer::None) {
            // The reply of a resend succeeds, so the request can finish.
            server->SetArenaDocument("useKeycode", "");
            ASSERT_TRUE(Press(c.press == Answer::Ok));
            // The popup has to be gone before the next row starts, because the rows for 509 and
            // 777 expect none to be shown.
            FramesUntilHidden(confirm);
        }
        ASSERT_TRUE(Settle());
        // Whatever the reaction was, the request must have left the queue, or it would hold up the
        // commands after it.
        EXPECT_TRUE(manager->requests().empty());
        EXPECT_EQ(outcome.fails, c.fails);
        EXPECT_EQ(outcome.oks, c.resent ? 1 : 0);
        EXPECT_EQ(titleLoads, c.titleLoads);
        const auto commands = Commands();
        // Fatal on purpose: the next check indexes the second command.
        ASSERT_EQ(commands.size(), c.resent ? 2u : 1u);
        // The resend goes out with the first number still in it, so "t" and "sign" match and no
        // new number is used up.
        if (c.resent) EXPECT_EQ(commands[1].query, commands[0].query) << "same number and signature";
    }
}

TEST_F(HttpCommandExecuterTest, RepliesThatCannotBeReadCompleteWithoutAHandler) {
    // Both replies are well-formed JSON, and the failure comes only when a field is converted to
    // its type.
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        {"an ErrorCode that is no integer", R"({"Status":"Fail","ErrorCode":"abc"})"},
        {"a player field of the wrong kind", R"({"Status":"Ok","PlayerInfoSync":{"PlayerInfo":{"Cash":"lots"}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->SetArenaDocument("useKeycode", c.reply);
        // Created anew for each row, so the count of one error below is per reply.
        engine::LogCapture capture;
        Outcome outcome;
        Send(outcome);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(manager->requests().empty());
        EXPECT_FALSE(PopupShown());
        EXPECT_EQ(outcome.oks, 0);
        EXPECT_TRUE(outcome.fails.empty());
        // The exception is logged once and goes no further. The request still completes, which
        // keeps the queue moving, but the caller hears nothing from either handler.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error, "ExcuteCmd Exception: "), 1);
    }
}

TEST_F(HttpCommandExecuterTest, AnOkReplyWithoutTheMethodObjectSucceedsEmpty) {
    server->SetArenaDocument("useKeycode", R"({"Status":"Ok"})");
    Outcome outcome;
    auto command = Send(outcome);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(outcome.oks, 1);
    // A missing "useKeycode" object is no error: Result() can still be dereferenced, and its list
    // is empty.
    EXPECT_TRUE(command->Result()->Resources.empty());
}

// A keycode command sent in the background (no command of the game is one).
class BackgroundKeycode : public Zestrun::HttpBackgroundCommandBase<Zestrun::UseKeycodeData, Zestrun::ICommandResult> {
public:
    // The two names go out as "c" and "m" and also begin the signed text.
    std::string CtrlName() const override { return "Keycode"; }
    std::string MethodName() const override { return "useKeycode"; }
};

TEST_F(HttpCommandExecuterTest, BackgroundCommandsCarryNoNumberAndAFailedOneCallsNoHandler) {
    Outcome background;
    auto command = std::make_shared<BackgroundKeycode>();
    Zestrun::HttpCommandExecuter::ExcuteCmd(command, [&] { ++background.oks; }, [&](int c) { background.fails.push_back(c); });
    EXPECT_TRUE(manager->requests().empty()) << "background requests bypass the queue";
    // Waits on the handlers themselves, since the queue stays empty throughout and cannot tell
    // when a background request is done.
    ASSERT_TRUE(StepUntil([&] { return background.oks + background.fails.size() > 0; }));
    EXPECT_EQ(background.oks, 1) << "the server matched the signature without a number";
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(ValueOf(Commands()[0], "t"), "<none>");
    Outcome foreground;
    Send(foreground);
    ASSERT_TRUE(Settle());
    // Index 1, because the background command is still in the log. Had it taken a number, this one
    // would carry "3".
    EXPECT_EQ(ValueOf(Commands()[1], "t"), "2") << "the counter is untouched by background commands";

    // Without a reply the handler completes it and calls neither handler.
    Zestrun::GameConfig::HttpServerUrl = "http://127.0.0.1:1/Zestrun-CentreServer/IOCentre.php?";
    // Has to exist before the command is sent. The logged exception is the only sign of this
    // failure, and the wait below depends on it.
    engine::LogCapture capture;
    Outcome failed;
    Zestrun::HttpCommandExecuter::ExcuteCmd(std::make_shared<BackgroundKeycode>(), [&] { ++failed.oks; },
                                            [&](int c) { failed.fails.push_back(c); });
    ASSERT_TRUE(StepUntil([&] { return capture.Count(engine::LogLevel::Error, "ExcuteCmd Exception: ") > 0; }));
    EXPECT_EQ(failed.oks, 0);
    EXPECT_TRUE(failed.fails.empty());
    EXPECT_FALSE(PopupShown());
}

TEST_F(HttpCommandExecuterTest, ALoginReadsThePlayerTheTokenAndTheNews) {
    // The first row of "News" names the columns and the rows after it hold the values, so these
    // two rows make one news item. "ServerTime" comes as a string and must still set the clock.
    server->SetArenaDocument("tokenLogin", R"({"Status":"Ok","tokenLogin":{"PlayerInfo":{"Id":77,"Nickname":"Ann"},)"
                                           R"("Token":"tkn-new","ServerTime":"1798761600",)"
                                           R"("News":[["Title","StartTime","EndTime"],["Hello","2027-01-01","2027-02-01"]]}})");
    int newsLoaded = 0;
    // The news has its own event, separate from the command's ok handler, so the test counts it
    // and waits for it on its own.
    Zestrun::RuntimeDataManager::OnNewsDataLoaded->Add([&] { ++newsLoaded; });
    Outcome outcome;
    auto login = std::make_shared<Zestrun::CmdTokenLogin>();
    // The id is set by hand because this command is built here and not by the fixture's Send.
    login->Data()->PlayerId = 77;
    Zestrun::HttpCommandExecuter::ExcuteCmd(login, [&] { ++outcome.oks; }, [&](int c) { outcome.fails.push_back(c); });
    ASSERT_TRUE(Settle());
    ASSERT_EQ(outcome.oks, 1);
    const auto& player = *Zestrun::InventoryNet::I();
    EXPECT_TRUE(player.isLoaded());
    EXPECT_EQ(player.playerInfo->Id, 77);
    EXPECT_EQ(player.playerInfo->Nickname, "Ann");
    EXPECT_EQ(*Zestrun::RuntimeDataManager::Token, "tkn-new");
    EXPECT_EQ(*Zestrun::RuntimeDataManager::ServerDateTime,
              engine::DateTime(1970, 1, 1, engine::DateTimeKind::Utc).AddSeconds(1798761600.0 + 28800.0))
        << "the login object is read as synchronisation data too";
    ASSERT_TRUE(StepUntil([&] { return newsLoaded > 0; }));
    ASSERT_EQ(Zestrun::RuntimeDataManager::NewsDataFormattedList->size(), 1u);
    EXPECT_EQ(Zestrun::RuntimeDataManager::NewsDataFormattedList->front().Title, "Hello");
}

// The least an activity needs to be created. The test does not look at the id.
class BannerActivity : public Zestrun::ActivityDataBase {
public:
    int ActivityId() const override { return 3; }
};

// The activities' banners come through the request manager's agents.
TEST_F(HttpCommandExecuterTest, AnActivityFetchesItsBannerThroughAnAgent) {
    struct Case {
        const char* what;
        std::string url;
        bool image;
    } cases[] = {
        {"a picture", server->BaseUrl() + "img/banner.png", true},
        {"a page that is missing", server->BaseUrl() + "img/none.png", false},
        {"no address", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto activity = std::make_shared<BannerActivity>();
        activity->ImgUrl = c.url;
        activity->StartDownloadImg();
        // Until the picture is there or its request was answered, and a few frames more.
        const size_t before = server->Log().size();
        // The outcome of the wait is ignored, since the check at the end of the loop decides. With
        // an empty address no request is expected, so the wait ends at once and does not run to
        // its limit.
        StepUntil([&] { return activity->Image != nullptr || c.url.empty() || server->Log().size() > before; });
        // The server may have logged the request before the client has received and decoded the
        // picture. Twenty rounds of 2 ms leave about 40 ms of real time for that, and also for a
        // picture that should not appear.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::Application::StepFrame(0.002);
        }
        EXPECT_EQ(activity->Image != nullptr, c.image);
    }
}

TEST_F(HttpCommandExecuterTest, LogsNeverHoldTheTokenOrTheQuery) {
    engine::LogCapture capture;
    Outcome outcome;
    // Two failures are provoked, a reply with a wrong digest and a refused connection, because
    // error paths are where a URL or a reply is most likely to end up in a log text.
    server->SetArenaFault("useKeycode", ArenaFault::WrongDigest);
    Send(outcome);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    // Cancel drops the first request, so the second Send does not have to wait behind its popup.
    ASSERT_TRUE(Press(false));
    Zestrun::GameConfig::HttpServerUrl = "http://127.0.0.1:1/Zestrun-CentreServer/IOCentre.php?";  // nothing listens
    Send(outcome);
    ASSERT_TRUE(Settle());
    // Without any entries the loop below would pass without having checked a thing.
    ASSERT_FALSE(capture.Entries().empty());
    for (const auto& entry : capture.Entries()) {
        // The token, and three fragments that appear in a built query: its start, its data field
        // and its signature.
        for (const char* secret : {"tkn-fixture-5521", "?c=", "&d=", "sign="})
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
    }
}

}  // namespace
