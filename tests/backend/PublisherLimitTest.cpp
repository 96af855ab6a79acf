#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/PopupFixture.h"
#include "backend/popups/PopupRealNameNevigate.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/android/AndroidStandIns.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/services/pavik/PluginManager.h"

namespace {

// The publisher SDK's limit notices reaching a real popup hub through the
// plug-in manager, over the SDK stand-in.
class PublisherLimitTest : public popups_test::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // GameConfig's values are static and outlive the fixture, so the flag is kept here and put
        // back in TearDown.
        m_SavedPavik = GameConfig::EnablePavik;
        GameConfig::EnablePavik = true;
        GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
        m_Sdk = engine::PavikSdkStandIn::Install();
        engine::FlurryAgentStandIn::Install();
        engine::TalkingDataStandIn::Install();
        // SendToGame addresses this object by name, so the component has to sit on an object
        // called ReceiverName for the messages to arrive.
        engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
        m_Manager = engine::GameObject::Create("Managers")->AddComponent<PluginManager>();
        Step(3);
    }
    void TearDown() override {
        PopupFixture::TearDown();
        // Restored after the base teardown, so whatever that runs still sees the value the test
        // ran with.
        GameConfig::EnablePavik = m_SavedPavik;
        GameConfig::PluginChannelId.clear();
        GameConfig::SimcardType = 8;
    }

    PopupPanel* LimitHub() { return Hub({Template<PopupRealNameNevigate>("RealNameNevigatePanel")}); }

    std::shared_ptr<engine::PavikSdkStandIn> m_Sdk;
    PluginManager* m_Manager = nullptr;
    bool m_SavedPavik = true;
};

TEST_F(PublisherLimitTest, ALimitOpensTheNoticeAtOnceWhereTheSceneHasAHub) {
    PopupPanel* hub = LimitHub();
    ASSERT_EQ(PopupHostSeam::Host(), hub);
    m_Sdk->Notify("OnMinorsCurfewLimit", "0");
    Step();
    PopupRealNameNevigate* notice = hub->GetRealNameNevigate();
    ASSERT_TRUE(notice->IsDisplay());
    EXPECT_EQ(notice->m_Info->realNameStatus, PavikRealNameStatus::MinorsCurfewLimit);
    EXPECT_EQ(notice->m_Info->limitStatus, "0");
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::MinorsCurfewLimit);

    // The notice clears the status; the next menu start finds nothing to show.
    m_Manager->FinishPavikRealnameStatus();
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::None);
    // Finishing resets the status alone; the limit text "0" stays readable, so only the status
    // tells whether a notice is pending.
    EXPECT_EQ(m_Manager->GetPavikLimitStatus(), "0");
}

TEST_F(PublisherLimitTest, WithoutAHubTheStatusWaitsForTheNextMenu) {
    PopupPanel* hub = LimitHub();
    engine::Object::DestroyImmediate(hub->gameObject());
    EXPECT_EQ(PopupHostSeam::Host(), nullptr) << "a destroyed hub reads as none";
    m_Sdk->Notify("OnNoAuthPlaytimeLimit", "played 90 min");
    Step();
    EXPECT_EQ(m_Manager->GetPavikRealnameStatus(), PavikRealNameStatus::NoAuthPlaytimeLimit);
    EXPECT_EQ(m_Manager->GetPavikLimitStatus(), "played 90 min");

    // A later scene's hub shows it when the menu asks.
    PopupPanel* next = LimitHub();
    next->PopupRealNameNevigate(m_Manager->GetPavikRealnameStatus(), m_Manager->GetPavikLimitStatus());
    EXPECT_TRUE(next->GetRealNameNevigate()->IsDisplay());
}

TEST_F(PublisherLimitTest, TheSdkSoundStatusLeavesTheSoundSettings) {
    engine::GameObject::Create("GameConfigManager")->AddComponent<GameConfigManager>();
    GameConfigManager* settings = GameConfigManager::I();
    // With one setting off and the other on, a single status written to both would change one of
    // them and fail the test.
    settings->EnableBGM->Value(false);
    settings->EnableSFX->Value(true);
    engine::AndroidBridge::SendToGame(PavikPlugin::ReceiverName, "OnInitOK", "again");
    Step();
    ASSERT_TRUE(PavikPluginMsgManager::isInitOK());
    EXPECT_FALSE(settings->EnableBGM->Value());
    EXPECT_TRUE(settings->EnableSFX->Value());
}

}  // namespace
