// The walk's sdk step: it reads its callback and text, sends the callback
// to the SDK's registered receiver only, and never prints the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/android/AndroidJava.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"

namespace {

// A receiver that keeps each text it is sent, in order. The callback is looked up by name, so it
// has to be listed in Reflect at the end of the file as well as declared here.
class SdkSink : public engine::Component {
    BD_REFLECT_OBJECT(SdkSink)
public:
    void OnUseKeycodeOK(const std::string& text) { received.push_back(text); }
    std::vector<std::string> received;
};

// The application is a plain member, so it exists before a test body creates its objects. Printed
// lines are collected in m_Lines, where the tests search them afterwards.
class SdkStepTest : public ::testing::Test {
protected:
    UIScript* Start(const std::string& json) {
        const ScriptParse p = ParseScript(json);
        EXPECT_EQ(p.error, "");
        return UIScript::StartWalk(p.steps, [this](const std::string& line) { m_Lines.push_back(line); });
    }
    // Each frame advances a fixed 1/60 second, so the tests do not depend on the real clock: 4
    // frames are about 0.07 seconds and 10 frames about 0.17.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::StepFrame(1.0 / 60.0);
    }
    // It looks only at the lines gathered so far, so it has to be called after the frames have
    // run.
    void ExpectTextNeverPrinted(const std::string& text) const {
        for (const std::string& line : m_Lines) EXPECT_EQ(line.find(text), std::string::npos) << line;
    }

    engine::Application m_App;
    std::vector<std::string> m_Lines;
};

// Both keys must be present and text must be a string, yet text may be empty while method may not.
// An extra key inside the sdk object is refused, and so is optional on the step.
TEST(SdkStepParse, ReadsTheCallbackAndItsTextAndRefusesOtherShapes) {
    const ScriptParse p = ParseScript(R"({"steps": [{"sdk": {"method": "OnUseKeycodeOK", "text": ""}, "timeout": 2}]})");
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.steps[0].action, ScriptAction::Sdk);
    EXPECT_EQ(p.steps[0].method, "OnUseKeycodeOK");
    EXPECT_EQ(p.steps[0].text, "");
    EXPECT_EQ(p.steps[0].timeout, 2.0);
    const std::pair<const char*, const char*> refused[] = {
        {R"({"steps": [{"sdk": "OnUseKeycodeOK"}]})", "/steps/0/sdk: an object"},
        {R"({"steps": [{"sdk": {"method": "M"}}]})", "/steps/0/sdk: an object"},
        {R"({"steps": [{"sdk": {"method": "", "text": "t"}}]})", "/steps/0/sdk/method: a callback name"},
        {R"({"steps": [{"sdk": {"method": "M", "text": 5}}]})", "/steps/0/sdk/text: a string"},
        {R"({"steps": [{"sdk": {"method": "M", "text": "t", "to": "x"}}]})", "/steps/0/sdk/to: unknown key"},
        {R"({"steps": [{"sdk": {"method": "M", "text": "t"}, "optional": true}]})", "/steps/0/optional: unknown key"},
    };
    for (const auto& [json, error] : refused) {
        const ScriptParse r = ParseScript(json);
        EXPECT_EQ(r.error.rfind(error, 0), 0u) << json << " -> " << r.error;
    }
}

// The receiver is registered by object name before the walk starts, and four frames are enough to
// deliver the callback and end the walk with code 0.
TEST_F(SdkStepTest, TheCallbackReachesTheRegisteredReceiverAndTheTextIsNeverPrinted) {
    auto* sink = engine::GameObject::Create("PavikPluginMsgManager")->AddComponent<SdkSink>();
    engine::AndroidBridge::RegisterReceiver("PavikPluginMsgManager");
    UIScript* walk = Start(R"({"steps": [{"sdk": {"method": "OnUseKeycodeOK", "text": "item|4001|1|5"}}]})");
    Frames(4);
    // This comes before the checks, so the registration is gone whatever they find. The next test
    // needs the name to be unregistered.
    engine::AndroidBridge::UnregisterReceiver("PavikPluginMsgManager");
    EXPECT_EQ(sink->received, (std::vector<std::string>{"item|4001|1|5"}));
    EXPECT_TRUE(walk->WalkEnded());
    EXPECT_EQ(walk->WalkCode(), 0);
    // Only a part of the text is searched for, so a line that printed just some of it would fail
    // too.
    ExpectTextNeverPrinted("4001");
}

TEST_F(SdkStepTest, WithoutTheReceiverTheStepTimesOutNamingTheReceiverOnly) {
    // The object and its component are the same as in the test above, and only the registration is
    // missing. An object with the right name must therefore not be enough to receive the callback.
    auto* sink = engine::GameObject::Create("PavikPluginMsgManager")->AddComponent<SdkSink>();  // not registered
    Start(R"({"steps": [{"sdk": {"method": "OnUseKeycodeOK", "text": "SECRET-CODE"}, "timeout": 0.05}]})");
    // Ten frames make about 0.17 seconds, well past the timeout of 0.05.
    Frames(10);
    EXPECT_TRUE(sink->received.empty());
    bool named = false;
    for (const std::string& line : m_Lines) named = named || line.find("no SDK receiver PavikPluginMsgManager") != std::string::npos;
    EXPECT_TRUE(named);
    ExpectTextNeverPrinted("SECRET");
}

}  // namespace

BD_REGISTER_TYPE(SdkSink)
void SdkSink::Reflect(engine::TypeBuilder<SdkSink>& type) {
    // The string here is what the step's method has to match.
    type.Base<engine::Component>().Method("OnUseKeycodeOK", &SdkSink::OnUseKeycodeOK);
}
