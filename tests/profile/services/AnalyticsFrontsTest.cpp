/*
 * Checks what the analytics front classes send to Java, using the calls that AndroidBridge records
 * instead of a device. A test drives a helper, then compares the recorded calls, as descriptions
 * or argument by argument, with the expected ones. The fixture turns the three analytics switches
 * on before a test and puts the saved values back afterwards. Tests that look at event calls alone
 * clear the record after the set-up calls. Others turn a switch off, or make Java fail, and expect
 * silence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Application.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/DateTime.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/FlurryPluginAndroid.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/PavikTrakPlugin.h"
#include "profile/services/TalkingDataPlugin.h"
#include "profile/services/TrakPluginHelper.h"

namespace {

using engine::AndroidBridge;
using F = FlurryEventEnum;
using P = FlurryEventParaEnum;

// The analytics switches are build constants: each test sets its own and
// gets the shipped values back.
class AnalyticsFrontsTest : public ::testing::Test {
protected:
    // The switches are globals shared with the other tests of the process, so they are saved
    // before they are changed.
    void SetUp() override {
        // TearDown reads these by index: 0 is Flurry, 1 is Pavik, 2 is TalkingData. Keep both
        // places in the same order.
        m_Saved = {GameConfig::EnableFlurry, GameConfig::EnablePavik, GameConfig::EnableTalkingData};
        m_SavedChannel = GameConfig::PluginChannelId;
        GameConfig::EnableFlurry = GameConfig::EnablePavik = GameConfig::EnableTalkingData = true;
        m_App = std::make_unique<engine::Application>();
    }
    void TearDown() override {
        m_App.reset();
        // The values go back here and not at the end of a test, so a test that stops at a failed
        // ASSERT still restores them.
        GameConfig::EnableFlurry = m_Saved[0];
        GameConfig::EnablePavik = m_Saved[1];
        GameConfig::EnableTalkingData = m_Saved[2];
        GameConfig::PluginChannelId = m_SavedChannel;
    }

    // The recorded calls of one class, described.
    static std::vector<std::string> Calls(const char* className) {
        // Keeps the order in which CallsOf lists the calls, and the tests compare whole vectors,
        // so a missing, extra or swapped call fails as well.
        std::vector<std::string> out;
        for (const auto& call : AndroidBridge::CallsOf(className)) out.push_back(AndroidBridge::Describe(call));
        return out;
    }
    static std::vector<std::string> FlurryCalls() { return Calls(FlurryPluginAndroid::AgentClassName); }

    std::unique_ptr<engine::Application> m_App;
    std::vector<bool> m_Saved;
    std::string m_SavedChannel;
};

TEST_F(AnalyticsFrontsTest, FlurryEventsCarryTheEnumerationNames) {
    FlurryPluginHelper::Init("api-key");
    FlurryPluginHelper::StartSession();
    // Drops the calls made by Init and StartSession, so the indexes and the expected list below
    // start at the first event.
    AndroidBridge::Clear();

    FlurryPluginHelper::LogEvent(F::AppStart);
    FlurryPluginHelper::LogEvent(F::Achievement, P::Completed, "12");
    // Two keys and one value: AddCash is paired with 100, and AddItem is left out because it has
    // no value.
    FlurryPluginHelper::LogEvent(F::AddResourceData, {P::AddCash, P::AddItem}, {"100"});  // the shorter length wins
    FlurryPluginHelper::LogEvent(F::BuyItemall, {{P::ItemmallId, "3"}, {P::ItemmallDoubleGain, "1"}, {P::ItemmallId, "4"}});
    const std::vector<std::string> expected = {
        "com.flurry.android.FlurryAgent.logEvent(\"AppStart\")",
        "com.flurry.android.FlurryAgent.logEvent(\"Achievement\", {Completed=12}, false)",
        "com.flurry.android.FlurryAgent.logEvent(\"AddResourceData\", {AddCash=100}, false)",
        // a key given twice keeps its place and takes the later value
        "com.flurry.android.FlurryAgent.logEvent(\"BuyItemall\", {ItemmallId=4, ItemmallDoubleGain=1}, false)",
    };
    EXPECT_EQ(FlurryCalls(), expected);
    // An event without parameters and one with a map go to different Java overloads. The
    // description does not show which was picked, so the signatures are checked separately.
    EXPECT_EQ(AndroidBridge::CallsOf(FlurryPluginAndroid::AgentClassName)[0].signature,
              FlurryPluginAndroid::LogEventSignature);
    EXPECT_EQ(AndroidBridge::CallsOf(FlurryPluginAndroid::AgentClassName)[1].signature,
              FlurryPluginAndroid::LogEventMapSignature);
}

TEST_F(AnalyticsFrontsTest, ChannelFormsAppendTheChannelId) {
    FlurryPluginHelper::Init("api-key");
    AndroidBridge::Clear();
    // Any fixed text would do here; TearDown puts the previous channel id back.
    GameConfig::PluginChannelId = "EMPTY000000";
    FlurryPluginHelper::LogEventWithChannel(F::ChannelLuckyDraw, P::Count, "10");
    // The suffix goes onto each value of the map, not once onto the event: "1" becomes
    // "1;ChannelId:EMPTY000000" and "7" becomes "7;ChannelId:EMPTY000000".
    FlurryPluginHelper::LogEventWithChannel(F::ChannelDrawEgg, {P::Count, P::Prize}, {"1", "7"});
    const std::vector<std::string> expected = {
        "com.flurry.android.FlurryAgent.logEvent(\"ChannelLuckyDraw\", {Count=10;ChannelId:EMPTY000000}, false)",
        "com.flurry.android.FlurryAgent.logEvent(\"ChannelDrawEgg\", {Count=1;ChannelId:EMPTY000000, "
        "Prize=7;ChannelId:EMPTY000000}, false)",
    };
    EXPECT_EQ(FlurryCalls(), expected);
}

TEST_F(AnalyticsFrontsTest, FlurrySendsNothingSwitchedOffOrBeforeInit) {
    // The switch is on at this point, so it is the missing Init alone that holds these two calls
    // back.
    FlurryPluginHelper::LogEvent(F::AppStart);  // not initialised yet: dropped
    FlurryPluginHelper::StartSession();
    EXPECT_TRUE(FlurryCalls().empty());

    GameConfig::EnableFlurry = false;
    // With the switch off, Init must not reach Java and must not mark the plug-in as initialised,
    // which the last check confirms.
    FlurryPluginHelper::Init("api-key");
    FlurryPluginHelper::StartSession();
    FlurryPluginHelper::LogEvent(F::AppStart);
    FlurryPluginHelper::LogEvent(F::Achievement, P::Completed, "1");
    FlurryPluginHelper::EndSession();
    EXPECT_TRUE(FlurryCalls().empty());
    EXPECT_FALSE(FlurryPluginAndroid::isInited());
}

TEST_F(AnalyticsFrontsTest, AFailedInitLeavesFlurrySilent) {
    // Scripts the Java init call to fail. The exception passes through the helper to its caller,
    // and the initialised mark stays unset, so the event that follows is not sent.
    AndroidBridge::SetFailure(FlurryPluginAndroid::AgentClassName, "init", "no network");
    EXPECT_THROW(FlurryPluginHelper::Init("api-key"), engine::AndroidJavaException);
    EXPECT_FALSE(FlurryPluginAndroid::isInited());
    FlurryPluginHelper::LogEvent(F::AppStart);
    ASSERT_EQ(FlurryCalls().size(), 1u);  // only the failed init
    // Calling rfind with position 0 tests for a prefix. The rest of the text, beginning with the
    // number after the activity's # sign, is left out of the comparison.
    EXPECT_EQ(AndroidBridge::Describe(AndroidBridge::Calls()[0]).rfind("com.flurry.android.FlurryAgent.init(android.app.Activity#", 0), 0u);
}

// Enumerations reach Java as numbers, and the Java methods take more arguments than the helpers
// do. In moneyflow, Reduce goes as 1, Goldcoin as 1 and DrawEgg10 as 2; a 0 is put in before the
// 7, and the null text at the end goes as "". In itemflow the text "helper" goes as 5, and in
// roundflow true goes as 1.
TEST_F(AnalyticsFrontsTest, TrakFlowsForwardTheirValues) {
    TrakPluginHelper::customEventFlow("ButtonClick", "Start", "", std::nullopt);
    TrakPluginHelper::customEventFlow("Ev", "P", "V", std::string("x"));
    TrakPluginHelper::playerExpFlow(50, 3, 4, TrakPluginHelper::Reason::None);
    TrakPluginHelper::moneyflow(TrakPluginHelper::ActionType::Reduce, 10, TrakPluginHelper::MoneyType::Goldcoin,
                                TrakPluginHelper::Reason::DrawEgg10, 7, std::nullopt);
    TrakPluginHelper::itemflow(TrakPluginHelper::ActionType::Add, 2, "helper", 3001, TrakPluginHelper::Reason::None);
    TrakPluginHelper::roundflow(TrakPluginHelper::BattleType::StarChallenge, 900, 61, true);
    const std::string k = "com.vantorworks.kilnpaviktrak.KilnPavikTrak.";
    const std::vector<std::string> expected = {
        k + "customEventFlow(\"ButtonClick\", \"Start\", \"\", \"\")",  // a null extra goes as the empty text
        k + "customEventFlow(\"Ev\", \"P\", \"V\", \"x\")",
        k + "playerExpFlow(50, 3, 4, 0, 0)",
        k + "moneyflow(1, 10, 1, 2, 0, 7, \"\")",
        k + "itemflow(0, 2, 5, 3001, 0, 0)",
        k + "roundflow(0, 4, 900, 61, 1, 0, 0)",
    };
    EXPECT_EQ(Calls(PavikTrakPlugin::TrakClassName), expected);

    AndroidBridge::Clear();
    GameConfig::EnablePavik = false;
    TrakPluginHelper::customEventFlow("ButtonClick", "Start", "", std::nullopt);
    TrakPluginHelper::playerExpFlow(50, 3, 4, TrakPluginHelper::Reason::None);
    // Looks at the calls of all classes, so a flow that went to another class would be caught too.
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

// The comparison is case-sensitive, and a text that is not known, the empty one included, gives
// None instead of an error.
TEST_F(AnalyticsFrontsTest, GoodsTypesCompareExactly) {
    using G = TrakPluginHelper::GoodsType;
    const std::pair<const char*, G> cases[] = {
        {"cash", G::Cash}, {"goldcoin", G::Goldcoin}, {"item", G::Item},  {"char", G::Char},
        {"helper", G::Helper}, {"vip1", G::Vip1},     {"Cash", G::None},  {"vip2", G::None}, {"", G::None},
    };
    for (const auto& [text, type] : cases) EXPECT_EQ(TrakPluginHelper::ConvertToGoodsType(text), type) << text;
}

TEST_F(AnalyticsFrontsTest, TalkingDataNamesTheAccountOnceAndReportsCharges) {
    // Has to come before startSession, which builds the account id from the device id.
    AndroidBridge::SetReturn(TalkingDataPlugin::AnalyticsClassName, "getDeviceId", std::string("DEV9"));
    // The 2 ends up in the account id: "DY", the 2, an underscore and the device id make DY2_DEV9,
    // which is the 8 bytes the description reports.
    TalkingDataPlugin::startSession("PAVIK_DEFAULT", 2, "app-id");
    EXPECT_EQ(TalkingDataPlugin::GetPlayerUniqueID(8), "DY2_DEV9");  // built once, another target changes nothing
    // The account id holds the device id: the record keeps it, descriptions hide it.
    EXPECT_EQ(Calls(TalkingDataPlugin::AccountClassName),
              std::vector<std::string>{"com.tendcloud.tenddata.TDGAAccount.setAccount(<text 8 bytes>)"});
    // JavaTextArg reads the recorded text itself, which the description replaces by its length.
    EXPECT_EQ(engine::JavaTextArg(AndroidBridge::CallsOf(TalkingDataPlugin::AccountClassName)[0].args[0]), "DY2_DEV9");
    const auto start = AndroidBridge::CallsOf(TalkingDataPlugin::AnalyticsClassName)[0];
    EXPECT_EQ(AndroidBridge::Describe(start.args[1]), "<text 6 bytes>");  // the application id
    EXPECT_EQ(start.args[2], engine::JavaValue(std::string("PAVIK_DEFAULT")));

    // The random part comes from the shared generator: scripted by its seed.
    engine::Random::InitState(77);
    // Draws the number that the purchase will draw, then seeds again so that the purchase starts
    // from the same state. This holds as long as the order number is the first value taken from
    // the generator after the seeding.
    const int expectedNumber = engine::Random::Range(0, 10000);
    engine::Random::InitState(77);
    // The order id contains the time, so the wall clock is set to a known moment before the
    // purchase.
    engine::Clock::SetWallClockMs(1'700'000'000'000);
    TalkingDataPlugin::buyItemMall(2, "11", 6, 0, "NA");
    const auto charges = AndroidBridge::CallsOf(TalkingDataPlugin::CurrencyClassName);
    ASSERT_EQ(charges.size(), 2u);
    EXPECT_EQ(charges[0].method, "onChargeRequest");
    EXPECT_EQ(charges[1].method, "onChargeSuccess");
    // The request and the success must carry the same order id, or the two reports could not be
    // matched.
    const std::string orderId = engine::JavaTextArg(charges[0].args[0]).value_or("");
    EXPECT_EQ(engine::JavaTextArg(charges[1].args[0]), orderId);
    // The id is the 9 characters "DY2_DEV9_", 18 digits that begin with the time, "_00" and a
    // four-digit number, 34 characters in all. Smaller numbers are padded with zeros: 42 would
    // appear as _000042.
    EXPECT_TRUE(std::regex_match(orderId, std::regex("DY2_DEV9_[0-9]{18}_00[0-9]{4}"))) << orderId;
    // The time fills 14 characters from offset 9; four more digits follow before the underscore.
    EXPECT_EQ(orderId.substr(9, 14), engine::DateTime::Now().ToString("yyyyMMddHHmmss"));
    // The underscore is at 9 + 18 = 27, so the number starts at 28. The leading zeros do not
    // matter to stoi, which reads base ten.
    EXPECT_EQ(std::stoi(orderId.substr(28)), expectedNumber);
    EXPECT_EQ(AndroidBridge::Describe(charges[0]),
              "com.tendcloud.tenddata.TDGAVirtualCurrency.onChargeRequest(<text " + std::to_string(orderId.size()) +
                  " bytes>, \"11\", 6, \"CNY\", 0, \"NA\")");
}

TEST_F(AnalyticsFrontsTest, TheSessionStartReseedsTheSharedGeneratorByFrameCount) {
    // Moves the frame count on before the session starts, so that the seed comes from a run
    // already under way.
    for (int i = 0; i < 3; ++i) engine::Application::StepFrame(1.0 / 60);
    TalkingDataPlugin::startSession("PAVIK_DEFAULT", 2, "app-id");
    std::vector<int> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(engine::Random::Range(0, 1000000));
    // No frame is stepped between startSession and this line, so the frame count is still the seed
    // the session used, and the same four numbers must come out.
    engine::Random::InitState(engine::Time::frameCount());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(engine::Random::Range(0, 1000000), drawn[i]) << i;
}

TEST_F(AnalyticsFrontsTest, TalkingDataSwitchedOffSendsNothing) {
    GameConfig::EnableTalkingData = false;
    TalkingDataPlugin::startSession("PAVIK_DEFAULT", 2, "app-id");
    TalkingDataPlugin::buyItemMall(2, "11", 6, 0, "NA");
    TalkingDataPlugin::endSession();
    // Nothing at all may be recorded, so with the switch off not even the device id is asked for.
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

}  // namespace
