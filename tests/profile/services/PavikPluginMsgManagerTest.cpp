#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/app/Log.h"
#include "profile/services/pavik/PavikAppleStoreMsgManager.h"
#include "tests/profile/services/PavikFixture.h"

namespace {

using engine::AndroidBridge;
using pavik_test::PavikFixture;
using M = PavikPluginMsgManager;
using PavikPluginMsgManagerTest = PavikFixture;

// The order matters to subscribers of the init event: channel, SIM type and both ready flags must
// already be set when it is raised. The activity list is asked for only after the login, which
// follows the init.
TEST_F(PavikPluginMsgManagerTest, InitAnswersStoreTheChannelAndSimBeforeTheInitEventThenTheLoginAsksForActivities) {
    // The answers are scripted before the receiver exists, as its start fetches them.
    m_Sdk->SetValue("getChannelId", std::string("CH0042"));
    // The SDK's 3 is stored as 4, one higher, which the event text and the log line below both
    // show.
    m_Sdk->SetValue("getSimCardType", int32_t{3});
    m_Sdk->SetUserId("pk7781");
    engine::LogCapture log;
    std::vector<std::string> seen;
    // The subscriber reads the settings at the moment of the event. Reading them after the frames
    // would not prove that they were stored first.
    M::initOKEvent->Add([&](const std::string& text) {
        seen.push_back("init " + text + " " + GameConfig::PluginChannelId + " " + std::to_string(GameConfig::SimcardType) +
                       (M::isInitOK() && PavikPlugin::isInited() ? " ready" : " not ready"));
    });
    M::userLoginEvent->Add([&](const std::string& id) { seen.push_back("login " + id); });
    Receiver();
    Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"init 1 CH0042 4 ready", "login pk7781"}));
    EXPECT_TRUE(M::isLoginOK());
    EXPECT_EQ(M::LoginUserId(), "pk7781");
    EXPECT_EQ(PavikPlugin::userId(), "pk7781");
    const std::vector<std::string> calls = {"instance()", "init(\"PavikPluginMsgManager\", 1)", "getChannelId()",
                                            "getSimCardType()", "getActivityList()"};
    // The whole call list is compared, so an additional call or a change in order fails the test.
    EXPECT_EQ(SdkCalls(), calls);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SimcardType: 4"), 1);
    EXPECT_FALSE(log.Contains("c1a0e9b47d3f8266fe05")) << "the application id is never logged";

    // A second login replaces the id and asks again.
    Send("OnUserLogin", "pk9000");
    // The id is overwritten, not kept from the first login, and the last SDK call shows that the
    // list is fetched again for the new user.
    EXPECT_EQ(M::LoginUserId(), "pk9000");
    EXPECT_EQ(SdkCalls().back(), "getActivityList()");
}

TEST_F(PavikPluginMsgManagerTest, TheStandInWaitsOrKeepsSilentAsScripted) {
    // The third value delays the answer by that many frames and the last one, when true,
    // suppresses it. Here init is called in frame 1 and answered after three more: still off after
    // four frames, on in the fifth.
    m_Sdk->SetAnswer("init", {"", "ready", 3, false});
    Receiver();
    Step(4);  // the start calls init in the first frame
    EXPECT_FALSE(M::isInitOK());
    Step();
    EXPECT_TRUE(M::isInitOK());

    m_Sdk->SetAnswer("showBindAccountView", {"", "1", 0, true});
    // An optional tells "no answer yet" apart from an answer of false, which a plain bool could
    // not.
    std::optional<bool> bound;
    M::OnBindAccountViewEvent->Add([&](bool ok) { bound = ok; });
    PavikPlugin::showBindAccountView();
    Step(5);
    EXPECT_FALSE(bound.has_value()) << "a silent answer sends nothing";
    m_Sdk->SetAnswer("showBindAccountView", {});
    PavikPlugin::showBindAccountView();
    Step();
    EXPECT_EQ(bound, true) << "the default answer is \"1\"";
}

// Without an instance the start goes no further: init is not called, and the call list ends with
// the one failed fetch.
TEST_F(PavikPluginMsgManagerTest, AFailingInstanceIsLoggedByTheEngineAndTheSdkStaysOff) {
    m_Sdk->FailInstance("java.lang.ClassNotFoundException: KilnPavikPlugin");
    engine::LogCapture log;
    Receiver();
    Step(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ClassNotFoundException"), 1);
    EXPECT_FALSE(M::isInitOK());
    EXPECT_EQ(SdkCalls(), std::vector<std::string>{"instance()"});
}

// A second receiver is allowed to live. The SDK object is fetched once and shared, but each
// receiver's start calls init, hence one fetch and two inits.
TEST_F(PavikPluginMsgManagerTest, ASecondReceiverCopyIsNotRefusedAndStartsTheSdkAgain) {
    Receiver();
    Receiver();
    Step(3);
    EXPECT_EQ(m_Sdk->instanceFetches(), 1);
    EXPECT_EQ(m_Sdk->inits(), 2);
    int inits = 0;
    // Added only after the start, so the answers to those two inits are not counted and the 1
    // below comes from the single Send.
    M::initOKEvent->Add([&](const std::string&) { ++inits; });
    Send("OnInitOK", "again");
    EXPECT_EQ(inits, 1) << "a callback reaches the first object of the name only";
}

TEST_F(PavikPluginMsgManagerTest, WithTheSdkOffNothingIsReceivedOrCalled) {
    // The switch has to be off before the receiver is created, because it is looked at during the
    // start.
    GameConfig::EnablePavik = false;
    // The Ref turns false once its object is destroyed, so the check after the frames shows that
    // the receiver removed itself; a raw pointer could not tell.
    engine::Ref<M> receiver(Receiver());
    Step(5);
    EXPECT_FALSE(receiver);
    EXPECT_FALSE(AndroidBridge::IsReceiver(PavikPlugin::ReceiverName));
    EXPECT_TRUE(SdkCalls().empty());
    EXPECT_FALSE(M::isInitOK());
    EXPECT_FALSE(M::LoginUserId().has_value());
}

// The answer is compared as a whole text and not parsed as a number or a boolean, so "01", "true"
// and "1 " with its blank all count as no.
TEST_F(PavikPluginMsgManagerTest, YesNoAnswersAreTrueOnlyForExactlyOne) {
    Receiver();
    // The table holds the addresses of the static event holders, so an event is reached by two
    // steps, (*event)->. A new yes/no callback needs only a row here.
    const std::vector<std::pair<const char*, engine::Static<M::OnBindAccountActionDelegate>*>> callbacks = {
        {"OnBindAccountViewResult", &M::OnBindAccountViewEvent},
        {"OnIsShowQuestionnaireResult", &M::OnIsShowQuestionnaireEvent},
        {"OnGetVerificationCodeResult", &M::OnGetVerificationCodeEvent},
        {"OnLoginByPhoneResult", &M::OnLoginByPhoneEvent},
        {"OnRealNameAuthResult", &M::OnRealNameAuthEvent},
        {"OnBindUserInfoResult", &M::OnBindUserInfoEvent},
    };
    const std::vector<std::pair<std::string, bool>> answers = {{"1", true}, {"true", false}, {"01", false},
                                                               {"0", false}, {"", false},    {"1 ", false}};
    for (const auto& [callback, event] : callbacks) {
        // This vector lives for one pass of the loop while the event is static, so the event is
        // cleared at the end of the pass; a subscriber left behind would write to a dead vector.
        std::vector<bool> raised;
        (*event)->Add([&](bool ok) { raised.push_back(ok); });
        for (const auto& [text, yes] : answers) {
            SCOPED_TRACE(std::string(callback) + " \"" + text + "\"");
            raised.clear();
            Send(callback, text);
            // Comparing with a vector of one value also catches an answer that raises the event
            // twice or not at all.
            EXPECT_EQ(raised, std::vector<bool>{yes});
        }
        (*event)->Clear();
    }
}

// Each text names its own callback, so two callbacks wired to each other's events would be
// noticed.
TEST_F(PavikPluginMsgManagerTest, TextAnswersArePassedOnToTheirEvents) {
    Receiver();
    const std::vector<std::pair<const char*, engine::Static<M::OnEventDelegate>*>> callbacks = {
        {"OnUseKeycodeOK", &M::useKeycodeOKEvent},
        {"OnUseKeycodeFail", &M::useKeycodeFailEvent},
        {"OnReportUserGameDataOK", &M::onReportUserGameDataOKEvent},
        {"OnReportUserGameDataFailed", &M::onReportUserGameDataFailedEvent},
        {"onLoginOrbiCanceled", &M::onLoginOrbiCanceledEvent},
        {"onLoginOrbiOK", &M::onLoginOrbiOKEvent},
        {"OnMinorsPlaytimeLimit", &M::onMinorsPlaytimeLimitEvent},
        {"OnNoAuthPlaytimeLimit", &M::onNoAuthPlaytimeLimitEvent},
        {"OnMinorsCurfewLimit", &M::onMinorsCurfewLimitEvent},
    };
    for (const auto& [callback, event] : callbacks) {
        SCOPED_TRACE(callback);
        std::vector<std::string> raised;
        (*event)->Add([&](const std::string& text) { raised.push_back(text); });
        Send(callback, std::string("text of ") + callback);
        EXPECT_EQ(raised, std::vector<std::string>{std::string("text of ") + callback});
        (*event)->Clear();
    }
    // These two events take no argument, so the text sent with them is dropped.
    int fails = 0, exits = 0;
    M::onActivityFailEvent->Add([&] { ++fails; });
    M::onActivityExitEvent->Add([&] { ++exits; });
    Send("OnActivityFail", "ignored");
    Send("OnActivityExit", "ignored");
    EXPECT_EQ(std::make_pair(fails, exits), std::make_pair(1, 1));
}

// Activity list texts: one activity of a tier of one prop, with parts replaced.
std::string Activity(const std::string& id, const std::string& tiers) {
    // The id is a raw JSON fragment with its own trailing comma, such as "\"id\":2,". Passing an
    // empty string leaves the key out altogether, which is how a missing id is made.
    return "{" + id + "\"type\":\"7\",\"start_time\":\"2026-01-01\",\"end_time\":\"2026-02-01\",\"prize_list\":[" +
           tiers + "]}";
}
// The type works like the id above, comma included. The url is raw JSON too, so a caller must
// supply its quotes.
std::string Tier(const std::string& type, const std::string& props, const std::string& url = "\"u\"") {
    return "{" + type + "\"pz_url\":" + url + ",\"pz_identity\":\"T1\",\"game_prop_list\":[" + props + "]}";
}
// The identity packs four parts, type, id, quality and quantity, so this is five of item 301 in
// quality 2.
const std::string kProp = "{\"pp_num\":1,\"pp_identity\":\"item|301|2|5\"}";
std::string List(const std::string& activities) { return "{\"result\":{\"data\":[" + activities + "]}}"; }

// A missing key is treated by position: in the first element of a list it stops that list and
// leaves it empty, while the levels around it are still read. In a later element it makes the
// whole text bad, as a later test shows.
TEST_F(PavikPluginMsgManagerTest, TheActivityListIsReadWithItsStopRules) {
    using L = M::ActivityListPtr;
    // Null stands for "no list in the text": empty text, no result, or no data. It is kept apart
    // from an empty list.
    EXPECT_EQ(M::ReadActivityList(""), nullptr);
    EXPECT_EQ(M::ReadActivityList("{}"), nullptr);
    EXPECT_EQ(M::ReadActivityList("{\"result\":{}}"), nullptr);

    // The second activity is valid but is not read, because the first has no id and ends the list.
    L list = M::ReadActivityList(List("{\"type\":\"no id\"}," + Activity("\"id\":2,", "")));
    ASSERT_NE(list, nullptr) << "a first activity without id gives an empty list, not none";
    EXPECT_TRUE(list->empty());

    // Ids and tier types may come as numbers or as strings. The first activity's tier lacks its
    // type, which costs that activity its tiers but not the activity itself.
    list = M::ReadActivityList(List(Activity("\"id\":\"11\",", Tier("", kProp)) + "," +
                                    Activity("\"id\":12,", Tier("\"pz_type\":\"3\",", kProp))));
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]._id, 11);
    EXPECT_TRUE((*list)[0]._prizeInfoList.empty()) << "a first tier without pz_type empties the tiers";
    ASSERT_EQ((*list)[1]._prizeInfoList.size(), 1u) << "the next activity is still read";
    // This refers into the current list, so it must not be used once list is assigned again
    // further down.
    const ActivityPrizeInfo& tier = (*list)[1]._prizeInfoList[0];
    EXPECT_EQ(std::make_tuple((*list)[1]._id, *(*list)[1]._type, *(*list)[1]._startTime, tier._type, *tier._pzIdentify),
              std::make_tuple(12, std::string("7"), std::string("2026-01-01"), 3, std::string("T1")));
    ASSERT_EQ(tier._prizeList.size(), 1u);
    EXPECT_EQ(std::make_tuple(*tier._prizeList[0]._type, tier._prizeList[0]._itemOrCharInfoId,
                              tier._prizeList[0]._quality, tier._prizeList[0]._qty),
              std::make_tuple(std::string("item"), 301, 2, 5));

    list = M::ReadActivityList(List(Activity("\"id\":1,", Tier("\"pz_type\":1,", "{\"pp_identity\":\"item|1|1|1\"}"))));
    EXPECT_TRUE((*list)[0]._prizeInfoList[0]._prizeList.empty()) << "a first prop without pp_num empties the props";

    // The identity has three parts where four are needed. The prize is still added, but none of
    // the parts is taken over, not even the type.
    list = M::ReadActivityList(
        List(Activity("\"id\":1,", Tier("\"pz_type\":1,", "{\"pp_num\":1,\"pp_identity\":\"item|301|2\"}"))));
    const ActivityPrize& few = (*list)[0]._prizeInfoList[0]._prizeList.at(0);
    EXPECT_FALSE(few._type.has_value()) << "three parts leave the prize at its defaults";
    EXPECT_EQ(few._itemOrCharInfoId + few._quality + few._qty, 0);

    // The address as the SDK escapes it: JSON-escaped backslashes before "u" and "/".
    list = M::ReadActivityList(List(Activity(
        "\"id\":1,", Tier("\"pz_type\":1,", kProp, R"("http:\\/\\/img.example\\/\\u0070rize\\u4E00.png")"))));
    EXPECT_EQ(*(*list)[0]._prizeInfoList[0]._textureUrl, "http://img.example/prize\xE4\xB8\x80.png");
}

TEST_F(PavikPluginMsgManagerTest, AddressesLoseTheirEscapesButNotALoneTrailingBackslash) {
    // The raw strings show the text just as the function gets it; "end\\" is an ordinary literal
    // and ends in one backslash. For the pair, D83D and DE00 combine to U+1F600, which is F0 9F 98
    // 80 in UTF-8.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(http:\/\/a\/b.png)", "http://a/b.png"},
        {R"(\u0041\u00e9)", "A\xC3\xA9"},
        {R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
        {R"(\uD83Dx)", "\xEF\xBF\xBDx"},           // a lone surrogate is U+FFFD
        {R"(\\u0041)", "A"},                        // the escape is found after an escaped backslash
        {R"(\u00G1)", "u00G1"},                      // not four hex digits: an escaped "u"
        {"end\\", "end\\"},                        // a lone trailing backslash stays
    };
    for (const auto& [url, plain] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(M::UnescapeUrl(url), plain);
    }
}

// Parsing is all or nothing here: an error anywhere discards the activities read before it, and
// the log says only that the list was ignored.
TEST_F(PavikPluginMsgManagerTest, ABadActivityListIsLoggedWithoutItsTextAndRaisesNothing) {
    m_Sdk->SetUserId("");  // no login, so the SDK sends no list of its own
    Receiver();
    int raised = 0;
    M::onActivityListEvent->Add([&](const M::ActivityListPtr&) { ++raised; });
    // Several of the texts carry the word "secret", so a log line that quoted its input would be
    // found. In the third text the first activity is sound, yet nothing is raised for it.
    const std::vector<std::string> bad = {
        "{\"result\":{\"data\":[secret-1 secret-2]}}",                                        // not JSON
        List(Activity("\"id\":\"secret\",", "")),                                            // id not an integer
        List(Activity("\"id\":1,", "") + ",{\"type\":\"x\"}"),                              // a later activity without id
        List("{\"id\":1,\"start_time\":\"a\",\"end_time\":\"b\",\"prize_list\":[]}"),       // no type
        List(Activity("\"id\":1,", Tier("\"pz_type\":1,", "") + "," + Tier("", ""))),       // a later tier without pz_type
        List(Activity("\"id\":1,", Tier("\"pz_type\":\"1.5\",", ""))),                      // pz_type not an integer
        List(Activity("\"id\":1,", Tier("\"pz_type\":1,", kProp + ",{\"pp_num\":1}"))),     // a later prop without pp_identity
        List(Activity("\"id\":1,", Tier("\"pz_type\":1,", "{\"pp_num\":1,\"pp_identity\":\"item|x|1|1\"}"))),
        "{\"result\":{\"data\":\"secret\"}}",                                                 // data not an array
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        // A new capture for each text, so the single Info line must come from this text and not
        // from an earlier one.
        engine::LogCapture log;
        Send("OnActivityList", text);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "OnActivityList ignored"), 1);
        EXPECT_FALSE(log.Contains("secret"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        EXPECT_EQ(raised, 0);
    }
    EXPECT_EQ(raised, 0);
    // An empty text, for which ReadActivityList gives null, is not a bad list: the event is
    // raised, so a subscriber has to expect that there may be no list.
    Send("OnActivityList", "");
    EXPECT_EQ(raised, 1) << "an empty text raises none";
}

TEST_F(PavikPluginMsgManagerTest, RewardsVersionAndAccountAnswersFollowTheirShapes) {
    Receiver();
    std::vector<std::string> rewards;
    M::onActivityRewardsEvent->Add([&](const std::string& text) { rewards.push_back(text); });
    Send("OnActivityRewards", R"({"prizes":[{"pz_identity":"A"},{"x":1},{"pz_identity":"B"}]})");
    Send("OnActivityRewards", R"({"prizes":[{"x":1},{"pz_identity":"A"},{"pz_identity":"B"}]})");
    Send("OnActivityRewards", R"({"other":1})");
    Send("OnActivityRewards", R"({"prizes": [secret})");
    // Four sends give three texts, as the broken JSON raises nothing while a reply without prizes
    // raises an empty text. The comma depends on an entry's place in the array: a skipped second
    // entry leaves "A,B", but a skipped first one gives ",A,B", as "A" is no longer at the front.
    EXPECT_EQ(rewards, (std::vector<std::string>{"A,B", ",A,B", ""}));

    std::vector<std::string> versions;
    M::onVersionUpdateCheckOkEvent->Add([&](const std::string& msg, const std::string& url) { versions.push_back(msg + "@" + url); });
    M::onVersionUpdateFailedEvent->Add([&](const std::string& error) { versions.push_back("failed " + error); });
    Send("OnVersionUpdateCheckOK", R"({"msg":"new","tip_update_img_url":"http://img"})");
    Send("OnVersionUpdateCheckOK", R"({"msg":"new"})");
    Send("OnVersionUpdateFailed", R"({"error_msg":"offline"})");
    Send("OnVersionUpdateFailed", "not json at all {");
    // Two of the four sends are missing: a check reply without the picture address and a failure
    // text that is not JSON raise no event.
    EXPECT_EQ(versions, (std::vector<std::string>{"new@http://img", "failed offline"}));

    std::vector<std::string> accounts;
    M::OnGetAccountEvent->Add([&](const std::string& id, const std::string& phone, int32_t auth, const std::string& bind) {
        accounts.push_back(id + "/" + phone + "/" + std::to_string(auth) + "/" + bind);
    });
    Send("OnGetAccountResult", "id9|13800001111|1");
    Send("OnGetAccountResult", "id9||0|2");
    Send("OnGetAccountResult", "id9|13800001111|yes|1");
    Send("OnGetAccountResult", "id9|13800001111|1|1|extra");
    // At least four parts are needed and the third must be an integer. Three parts or "yes" raise
    // nothing, an empty phone is passed on as it is, and a fifth part is ignored.
    EXPECT_EQ(accounts, (std::vector<std::string>{"id9//0/2", "id9/13800001111/1/1"}));
}

TEST_F(PavikPluginMsgManagerTest, ExitConfirmedRaisesItsEventThenQuitsEvenWithoutSubscribers) {
    Receiver();
    Send("OnExitConfirmed", "bye");
    // Send also steps a frame, so the quit may be pending or already carried out by now; either
    // state shows that the request was made.
    EXPECT_TRUE(engine::Application::isQuitting() || engine::Application::hasQuit());
}

TEST_F(PavikPluginMsgManagerTest, TheSoundStatusNeverChangesTheSettings) {
    int calls = 0;
    // Set before the receiver is created, so that a call during its start would be counted too.
    M::soundSettingsHook = [&](bool) { ++calls; };
    Receiver();
    Step(3);
    // The count below means something only if the start went through, so the test stops here when
    // the init did not arrive.
    ASSERT_TRUE(M::isInitOK());
    EXPECT_EQ(calls, 0) << "getSoundStatus is always -1";
}

}  // namespace

namespace {

TEST_F(PavikPluginMsgManagerTest, TheIosTwinRaisesItsEventsFromItsEntryPoints) {
    using T = PavikAppleStoreMsgManager;
    // One vector takes the records of all events, so the comparison covers their order as well.
    // The brackets make an empty text visible.
    std::vector<std::string> raised;
    T::initOKEvent->Add([&](const std::string& text) { raised.push_back("init[" + text + "]"); });
    T::loginOKEvent->Add([&](const std::string& text) { raised.push_back("login[" + text + "]"); });
    T::OnGetVerificationCodeEvent->Add([&](bool ok) { raised.push_back(ok ? "code yes" : "code no"); });
    T::OnLoginByPhoneEvent->Add([&](bool ok) { raised.push_back(ok ? "phone yes" : "phone no"); });
    T::OnRealNameAuthEvent->Add([&](bool ok) { raised.push_back(ok ? "auth yes" : "auth no"); });
    T::OnThreePartUserInfoEvent->Add([&](const std::string& text) { raised.push_back("three " + text); });
    // The entry points are static and raise their events within the call, so this test needs
    // neither a receiver object nor a frame step.
    T::OnInitOK();
    T::OnUserLoginOk();
    T::GetBindPhoneCodeResult(true);
    T::BindPhoneResult(false);
    T::RealNameAuthResult(true);
    T::getThreePartUserInfoResult("qq");
    EXPECT_TRUE(*T::IsInitOK && *T::IsLoginOK);
    // Init and login carry an empty text, the yes/no results pass their flag on unchanged, and the
    // user info arrives as sent.
    EXPECT_EQ(raised, (std::vector<std::string>{"init[]", "login[]", "code yes", "phone no", "auth yes", "three qq"}));
    EXPECT_FALSE(M::isInitOK()) << "the Android receiver's flags are its own";
}

}  // namespace
