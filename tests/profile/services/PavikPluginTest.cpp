#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/profile/services/PavikFixture.h"

namespace {

using engine::AndroidBridge;
using pavik_test::PavikFixture;
using PavikPluginTest = PavikFixture;

// Every operation that calls the SDK, once.
void CallEveryOperation() {
    PavikPlugin::login();
    PavikPlugin::getActivityList();
    PavikPlugin::showActivityView(3);
    PavikPlugin::reportUserGameData("level", "12");
    PavikPlugin::versionUpdateCheck();
    PavikPlugin::updateVersion();
    PavikPlugin::postUserInfo(7, "score", 120, 30);
    PavikPlugin::startBbsSdkMain(false);
    PavikPlugin::isShowQuestionnaireView();
    PavikPlugin::showQuestionnaireView(12, 3400, 5);
    PavikPlugin::showBindAccountView();
    PavikPlugin::getVerificationCode("13800001111");
    PavikPlugin::loginByPhone("13800001111", "4321");
    PavikPlugin::realNameAuth("Li Wei", "110101199001011234");
    PavikPlugin::bindUserInfo(true);
    PavikPlugin::bindUserInfo(false);
    PavikPlugin::getAccount();
}

// No init runs here, so each getter has to fall back to its own default: an empty text, 0, false
// or -1.
TEST_F(PavikPluginTest, WithoutTheSdkObjectEveryOperationTakesItsDefaultAndCallsNothing) {
    CallEveryOperation();
    EXPECT_EQ(PavikPlugin::getChannelId(), "");
    EXPECT_EQ(PavikPlugin::getVersionCode(), 0);
    EXPECT_FALSE(PavikPlugin::getIsRealNameAuth());
    EXPECT_EQ(PavikPlugin::getSimCardType(), -1);
    EXPECT_FALSE(PavikPlugin::isSupportChannel("com.example.Channel"));
    // Asked last, so that it covers the getters above as well as CallEveryOperation.
    EXPECT_TRUE(SdkCalls().empty());
}

TEST_F(PavikPluginTest, ArgumentsGoInOrderWithTheirJavaKindsAndSecretsStayHidden) {
    PavikPlugin::init("c1a0e9b47d3f8266fe05", "f00ca0d5df7024f9ee26");
    // Drops the recorded instance() and init() calls; the expected list and the index 12 below
    // both count from login().
    AndroidBridge::Clear();
    CallEveryOperation();
    // Same order as CallEveryOperation, so a new call there needs an entry here. Quotes mark a
    // string and bare digits a number: showQuestionnaireView(12, 3400, 5) goes out as five
    // strings, with "1" in front and an empty text at the end, while bindUserInfo turns true into
    // 0 and false into 1.
    const std::vector<std::string> expected = {
        "login()",
        "getActivityList()",
        "showActivityView(3)",
        "reportUserGameData(\"level\", \"12\")",
        "versionUpdateCheck()",
        "updateVersion()",
        "postUserInfo(7, \"score\", 120, 30)",
        "startBbsSdkMain(false)",
        "isShowQuestionnaireView()",
        "showQuestionnaireView(\"1\", \"12\", \"3400\", \"5\", \"\")",
        "showBindAccountView()",
        "getVerificationCode(<text 11 bytes>)",
        "loginByPhone(<text 11 bytes>, <text 4 bytes>)",
        "realNameAuth(<text 6 bytes>, <text 18 bytes>)",
        "bindUserInfo(0)",  // QQ
        "bindUserInfo(1)",  // WeChat
        "getAccount()",
    };
    EXPECT_EQ(SdkCalls(), expected);
    // The SDK still reads the hidden texts as strings.
    EXPECT_EQ(engine::JavaTextArg(AndroidBridge::CallsOf(PavikPlugin::PluginClassName)[12].args[1]), "4321");

    // The scripted answers differ from the defaults without an SDK (3 against -1, 41 against 0),
    // so a getter that skipped the call would fail.
    m_Sdk->SetValue("getChannelId", std::string("CH7"));
    m_Sdk->SetValue("getSimCardType", int32_t{3});
    m_Sdk->SetValue("getIsRealNameAuth", true);
    m_Sdk->SetValue("isSupportChannel", true);
    m_Sdk->SetValue("getVersionCode", int32_t{41});
    EXPECT_EQ(PavikPlugin::getChannelId(), "CH7");
    EXPECT_EQ(PavikPlugin::getSimCardType(), 3);
    EXPECT_TRUE(PavikPlugin::getIsRealNameAuth());
    EXPECT_TRUE(PavikPlugin::isSupportChannel("com.example.Channel"));
    EXPECT_EQ(PavikPlugin::getVersionCode(), 41);
}

TEST_F(PavikPluginTest, ASecondInitReusesTheSingletonAndCallsInitAgain) {
    PavikPlugin::init("c1a0e9b47d3f8266fe05", "f00ca0d5df7024f9ee26");
    PavikPlugin::init("c1a0e9b47d3f8266fe05", "f00ca0d5df7024f9ee26");
    // One fetch for two inits: the second init finds the object kept by the first, yet still sends
    // its own init call.
    EXPECT_EQ(m_Sdk->instanceFetches(), 1);
    const std::vector<std::string> expected = {"instance()", "init(\"PavikPluginMsgManager\", 1)",
                                               "init(\"PavikPluginMsgManager\", 1)"};
    EXPECT_EQ(SdkCalls(), expected) << "the application id and key are not forwarded";
}

TEST_F(PavikPluginTest, AFailingInstanceReachesTheCallerAndLeavesTheSdkOff) {
    m_Sdk->FailInstance("java.lang.ClassNotFoundException: KilnPavikPlugin");
    EXPECT_THROW(PavikPlugin::init("c1a0e9b47d3f8266fe05", "f00ca0d5df7024f9ee26"), engine::AndroidJavaException);
    EXPECT_FALSE(PavikPlugin::hasPluginObject());
    // An answer is ready, so the -1 below shows that the SDK was not asked after the failed init.
    m_Sdk->SetValue("getSimCardType", int32_t{3});
    EXPECT_EQ(PavikPlugin::getSimCardType(), -1);
    EXPECT_EQ(PavikPlugin::getChannelId(), "");
    // The failed fetch is the whole record: init was not sent, and the getters added nothing.
    EXPECT_EQ(SdkCalls(), std::vector<std::string>{"instance()"});
}

TEST_F(PavikPluginTest, TheStubsCallNothingAndAnswerFixedValues) {
    PavikPlugin::init("c1a0e9b47d3f8266fe05", "f00ca0d5df7024f9ee26");
    AndroidBridge::Clear();
    // Scripted to prove the opposite: getSoundStatus still answers -1, not 2.
    m_Sdk->SetValue("getSoundStatus", int32_t{2});
    EXPECT_EQ(PavikPlugin::getSoundStatus(), -1);
    EXPECT_TRUE(PavikPlugin::isOperaterVersion());
    EXPECT_FALSE(PavikPlugin::isOrbiAuthorized());
    PavikPlugin::onApplicationPause(true);
    PavikPlugin::reportScore("board", 10);
    PavikPlugin::showRankPage();
    // The overload with two arguments is a stub, while the one with a single argument in
    // CallEveryOperation reaches the SDK.
    PavikPlugin::showActivityView(3, 2);
    PavikPlugin::loginOrbi();
    PavikPlugin::onGamePause();
    PavikPlugin::orbiUserReport("levelUp", std::string("100001"), std::string("Kiln"), 1, 200, 5);
    EXPECT_TRUE(SdkCalls().empty());
}

}  // namespace
