#include <gtest/gtest.h>

#include <memory>

#include "engine/android/AndroidJava.h"
#include "engine/core/app/Application.h"

namespace {

using engine::AndroidBridge;
using engine::AndroidJavaClass;
using engine::JavaValue;

class AndroidJavaTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(AndroidJavaTest, CallsAreRecordedInOrderWithTheirArguments) {
    const AndroidJavaClass sdk("com.example.Sdk");
    const AndroidJavaClass other("com.example.Other");
    engine::JavaStringMap map;
    map.pairs = {{"b", "2"}, {"a", "1"}};
    sdk.CallStatic("first", {std::string("text"), int32_t{7}, int64_t{8}, 1.5f, 2.25, true, JavaValue(engine::JavaNull{})});
    other.CallStatic("second");
    sdk.CallStaticSig("third", "(Ljava/util/Map;)V", {map});

    const auto& calls = AndroidBridge::Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(AndroidBridge::Describe(calls[0]), "com.example.Sdk.first(\"text\", 7, 8L, 1.5f, 2.25, true, null)");
    EXPECT_EQ(AndroidBridge::Describe(calls[1]), "com.example.Other.second()");
    EXPECT_EQ(calls[2].signature, "(Ljava/util/Map;)V");
    EXPECT_EQ(AndroidBridge::Describe(calls[2]), "com.example.Sdk.third({b=2, a=1})");  // insertion order kept
    ASSERT_EQ(AndroidBridge::CallsOf("com.example.Sdk").size(), 2u);
    EXPECT_EQ(AndroidBridge::CallsOf("com.example.Sdk")[1].method, "third");

    AndroidBridge::Clear();
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

TEST_F(AndroidJavaTest, ScriptedAnswersAndFailures) {
    const AndroidJavaClass sdk("com.example.Sdk");
    EXPECT_EQ(sdk.CallStatic("deviceId"), JavaValue(engine::JavaNull{}));  // nothing scripted
    AndroidBridge::SetReturn("com.example.Sdk", "deviceId", std::string("D-1"));
    EXPECT_EQ(sdk.CallStatic("deviceId"), JavaValue(std::string("D-1")));
    EXPECT_EQ(AndroidJavaClass("com.example.Other").CallStatic("deviceId"), JavaValue(engine::JavaNull{}));

    AndroidBridge::SetFailure("com.example.Sdk", "init", "java.lang.IllegalStateException");
    EXPECT_THROW(sdk.CallStatic("init", {std::string("key")}), engine::AndroidJavaException);
    ASSERT_EQ(AndroidBridge::Calls().size(), 4u);  // the failing call is still recorded
    EXPECT_EQ(AndroidBridge::Calls().back().method, "init");
    AndroidBridge::SetFailure("com.example.Sdk", "init", "");
    EXPECT_NO_THROW(sdk.CallStatic("init"));
}

TEST_F(AndroidJavaTest, HandlesAndRecordsBelongToOneApplication) {
    const engine::JavaObjectRef activity = std::get<engine::JavaObjectRef>(AndroidBridge::CurrentActivity());
    EXPECT_EQ(AndroidBridge::CurrentActivity(), JavaValue(activity));  // the same activity for the run
    const engine::JavaObjectRef account = AndroidBridge::NewObject("com.example.Account");
    EXPECT_NE(account.id, activity.id);
    EXPECT_EQ(AndroidBridge::Describe(JavaValue(account)), "com.example.Account#" + std::to_string(account.id));
    AndroidBridge::SetReturn("com.example.Sdk", "deviceId", std::string("D-1"));
    AndroidJavaClass("com.example.Sdk").CallStatic("deviceId");

    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    EXPECT_TRUE(AndroidBridge::Calls().empty());
    EXPECT_EQ(AndroidJavaClass("com.example.Sdk").CallStatic("deviceId"), JavaValue(engine::JavaNull{}));
    EXPECT_EQ(AndroidBridge::Activity()->id, 1);
}

}  // namespace
