#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "profile/services/CheckAppInstalledPlugIn.h"
#include "profile/services/DeviceIdPlugin.h"

namespace {

using engine::AndroidBridge;

// A new Application is made for each test, and the tests count on the device id plug-in not being
// initialised from an earlier one.
class DevicePluginsTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    // Adds up the comparison results, each counting as 0 or 1. The class name alone is not enough,
    // because instance, init and getDeviceId are recorded under the same class.
    static size_t CallsOf(const char* className, const char* method) {
        size_t n = 0;
        for (const auto& call : AndroidBridge::CallsOf(className)) n += call.method == method;
        return n;
    }
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(DevicePluginsTest, TheDeviceIdPluginIsFetchedOnce) {
    auto generator = engine::DeviceIdStandIn::Install();
    const std::string first = DeviceIdPlugin::getDeviceId();
    EXPECT_TRUE(std::regex_match(first, std::regex("devid-[0-9a-f]{12}"))) << first;
    EXPECT_EQ(DeviceIdPlugin::getDeviceId(), first);
    EXPECT_EQ(generator->instanceFetches(), 1);
    EXPECT_EQ(CallsOf(DeviceIdPlugin::PluginClassName, "init"), 1u);
    // Index 0 is the "instance" fetch and index 1 the init that follows it, with 0 as its single
    // argument.
    const auto init = AndroidBridge::CallsOf(DeviceIdPlugin::PluginClassName)[1];
    EXPECT_EQ(init.args, std::vector<engine::JavaValue>{int32_t{0}});
}

TEST_F(DevicePluginsTest, WithoutThePluginTheDeviceIdIsNil) {
    // Nothing answers "instance": no plug-in object, so every request asks again.
    EXPECT_EQ(DeviceIdPlugin::getDeviceId(), "nil");
    // The second request must behave like the first: a failed fetch is not remembered, which gives
    // two "instance" calls and no getDeviceId call.
    EXPECT_EQ(DeviceIdPlugin::getDeviceId(), "nil");
    EXPECT_FALSE(*DeviceIdPlugin::inited);
    EXPECT_EQ(CallsOf(DeviceIdPlugin::PluginClassName, "instance"), 2u);
    EXPECT_EQ(CallsOf(DeviceIdPlugin::PluginClassName, "getDeviceId"), 0u);
}

TEST_F(DevicePluginsTest, PluginFailuresAndBadAnswersReachTheCaller) {
    AndroidBridge::SetFailure(DeviceIdPlugin::PluginClassName, "instance", "java.lang.ClassNotFoundException");
    EXPECT_THROW(DeviceIdPlugin::getDeviceId(), engine::AndroidJavaException);
    AndroidBridge::SetFailure(DeviceIdPlugin::PluginClassName, "instance", "");

    engine::DeviceIdStandIn::Install();
    // A number where a text is expected raises an exception, while a Java null below gives an
    // empty text. Neither gives "nil", which stands for a missing plug-in object.
    AndroidBridge::SetReturn(DeviceIdPlugin::PluginClassName, "getDeviceId", int32_t{12});
    EXPECT_THROW(DeviceIdPlugin::getDeviceId(), engine::AndroidJavaException);
    AndroidBridge::SetReturn(DeviceIdPlugin::PluginClassName, "getDeviceId", engine::JavaNull{});
    EXPECT_EQ(DeviceIdPlugin::getDeviceId(), "");  // a missing text reads as empty
}

TEST_F(DevicePluginsTest, TheInstalledAppCheckNeedsAnActivity) {
    engine::AppInstalledStandIn::Install({"com.example.present"});
    EXPECT_TRUE(CheckAppInstalledPlugIn::IsAppInstalled("com.example.present"));
    EXPECT_FALSE(CheckAppInstalledPlugIn::IsAppInstalled("com.example.absent"));
    const auto call = AndroidBridge::CallsOf(CheckAppInstalledPlugIn::PluginClassName)[0];
    EXPECT_EQ(call.args[0], AndroidBridge::CurrentActivity());
    EXPECT_EQ(call.args[1], engine::JavaValue(std::string("com.example.present")));

    // Without an activity the answer is false even for the app that is installed, and Java is not
    // called at all.
    AndroidBridge::SetActivity(std::nullopt);
    AndroidBridge::Clear();
    EXPECT_FALSE(CheckAppInstalledPlugIn::IsAppInstalled("com.example.present"));
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

}  // namespace
