#pragma once
// A fresh engine with the shipped build settings and the device's stand-ins
// (the publisher SDK, Flurry, the publisher log, TalkingData); the build
// switches each test changes come back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "foundation/config/GameConfig.h"
#include "profile/Inventory.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/services/pavik/PluginManager.h"

namespace pavik_test {

class PavikFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_Saved = {GameConfig::EnablePavik, GameConfig::EnableFlurry, GameConfig::EnableTalkingData};
        m_Target = GameConfig::GameBuildTarget;
        GameConfig::EnablePavik = GameConfig::EnableFlurry = GameConfig::EnableTalkingData = true;
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        m_App = std::make_unique<engine::Application>();
        m_Sdk = engine::PavikSdkStandIn::Install();
        m_Flurry = engine::FlurryAgentStandIn::Install();
        m_Trak = engine::TrakStandIn::Install();
        m_TalkingData = engine::TalkingDataStandIn::Install();
    }
    void TearDown() override {
        m_App.reset();
        GameConfig::EnablePavik = m_Saved[0];
        GameConfig::EnableFlurry = m_Saved[1];
        GameConfig::EnableTalkingData = m_Saved[2];
        GameConfig::GameBuildTarget = m_Target;
        GameConfig::PluginChannelId.clear();
        GameConfig::SimcardType = 8;
    }

public:
    static void Step(int frames = 1, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(seconds);
    }

protected:

    static PavikPluginMsgManager* Receiver() {
        return engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
    }
    // Sends a callback as the SDK would and lets it arrive.
    static void Send(const std::string& method, const std::string& text) {
        engine::AndroidBridge::SendToGame(PavikPlugin::ReceiverName, method, text);
        Step();
    }

    // A profile with a new game, loaded; `newGame` and `dailyEntry` set as asked.
    static Inventory* LoadedProfile(bool newGame = false, bool dailyEntry = false) {
        auto* profile = engine::GameObject::Create("Inventory")->AddComponent<Inventory>();
        for (int i = 0; i < 10 && !profile->loadGameFinished; ++i) Step();
        profile->isNewGame = newGame;
        profile->isDailyEnterGame = dailyEntry;
        return profile;
    }

    // The SDK's recorded calls as "method(args)".
    static std::vector<std::string> SdkCalls() {
        std::vector<std::string> out;
        const std::string prefix = std::string(PavikPlugin::PluginClassName) + ".";
        for (const auto& call : engine::AndroidBridge::CallsOf(PavikPlugin::PluginClassName))
            out.push_back(engine::AndroidBridge::Describe(call).substr(prefix.size()));
        return out;
    }

    // Ids of the Flurry events accepted so far, in order.
    std::vector<std::string> FlurryEvents() const {
        std::vector<std::string> out;
        for (const auto& e : m_Flurry->events()) out.push_back(e.id);
        return out;
    }

    std::unique_ptr<engine::Application> m_App;
    std::shared_ptr<engine::PavikSdkStandIn> m_Sdk;
    std::shared_ptr<engine::FlurryAgentStandIn> m_Flurry;
    std::shared_ptr<engine::TrakStandIn> m_Trak;
    std::shared_ptr<engine::TalkingDataStandIn> m_TalkingData;
    std::vector<bool> m_Saved;
    GameConfig::BuildTarget m_Target = GameConfig::BuildTarget::PAVIK_DEFAULT;
};

}  // namespace pavik_test
