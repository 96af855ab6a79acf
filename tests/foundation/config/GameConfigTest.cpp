/*
 * Checks the values that the two configuration classes derive at run time: channel ids, gem item
 * ids, edition masks, version labels and asset bundle addresses. Most tests write a static field
 * or the content root and then read the derived result. Because that state is global, the fixture
 * saves four fields before each test and restores them afterwards. Other fields start afresh with
 * a new engine::Application, so some tests create one before they read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"

namespace {

// Restores the run-time-written fields after each test.
class GameConfigTest : public ::testing::Test {
protected:
    // SimcardType is not among the saved fields; the test that writes it relies on a later
    // Application to reset it.
    void SetUp() override {
        m_Plugin = GameConfig::PluginChannelId;
        m_Pavik = GameConfig::EnablePavik;
        m_ArenaPlugin = Zestrun::GameConfig::PluginChannelId;
        m_AssetVersion = Zestrun::GameConfig::AssetBundleVersion;
    }
    void TearDown() override {
        GameConfig::PluginChannelId = m_Plugin;
        GameConfig::EnablePavik = m_Pavik;
        Zestrun::GameConfig::PluginChannelId = m_ArenaPlugin;
        Zestrun::GameConfig::AssetBundleVersion = m_AssetVersion;
    }

private:
    std::string m_Plugin;
    bool m_Pavik = false;
    std::string m_ArenaPlugin;
    int32_t m_AssetVersion = 0;
};

TEST_F(GameConfigTest, ChannelIdPrefersPluginThenPublisherMarkThenDefault) {
    struct Case {
        std::string plugin;
        bool pavik;
        std::string expected;
    };
    // A plugin id wins whatever the flag says. Only when it is empty does the flag choose between
    // the two fixed ids.
    const Case cases[] = {
        {"", true, "EMPTY000000"},
        {"CH0042", true, "CH0042"},
        {"CH0042", false, "CH0042"},
        {"", false, "TEST0000000"},
    };
    for (const auto& c : cases) {
        GameConfig::PluginChannelId = c.plugin;
        GameConfig::EnablePavik = c.pavik;
        EXPECT_EQ(GameConfig::GetChannelId(), c.expected) << c.plugin << " " << c.pavik;
    }
}

TEST_F(GameConfigTest, PluginWrittenFieldsStartAfreshWithEachApplication) {
    {
        // The inner scope ends this application before the next one is created, so the values
        // written here belong to a finished run.
        engine::Application app;
        GameConfig::PluginChannelId = "CH9";
        GameConfig::SimcardType = 2;
    }
    engine::Application app;
    EXPECT_EQ(GameConfig::PluginChannelId, "");
    EXPECT_EQ(GameConfig::SimcardType, 8);
}

TEST_F(GameConfigTest, GemItemIdsCoverTheFourTypesOnly) {
    // For types 0, 1 and 3 the id is 4144 plus the type. Values below and above the range give 0,
    // and the very large one makes sure that it is not used as an index.
    const std::pair<int, int> cases[] = {{0, 4144}, {1, 4145}, {3, 4147}, {4, 0}, {-1, 0}, {1 << 30, 0}};
    for (const auto& [type, id] : cases) EXPECT_EQ(GameConfig::GetGemItemIdByType(type), id) << type;
}

TEST_F(GameConfigTest, EditionMasksShareBits) {
    using BT = GameConfig::BuildTarget;
    // The value 6 has the bits 2 and 4 set, and sharing one of them with the edition is enough.
    EXPECT_TRUE(GameConfig::SharesBuildTarget(static_cast<BT>(6), GameConfig::GameBuildTarget));
    EXPECT_FALSE(GameConfig::SharesBuildTarget(BT::DEBUG, GameConfig::GameBuildTarget));
    EXPECT_EQ(GameConfig::BuildTargetName(BT::PAVIK_CHANNEL_4096), "PAVIK_CHANNEL_4096");
    // A combination of bits has no name of its own and gives an empty text, not the name of one of
    // its parts.
    EXPECT_EQ(GameConfig::BuildTargetName(static_cast<BT>(6)), "");
}

TEST_F(GameConfigTest, SocialButtonIsOnInThisEdition) {
    // Derived at start-up from the advert switch and the edition defined above it.
    EXPECT_TRUE(GameConfig::EnablePavikSocialSDK);
}

TEST_F(GameConfigTest, ArenaChannelAndVersionLabelComeFromTheEdition) {
    EXPECT_EQ(Zestrun::GameConfig::DefaultChannelId, "DEBUG");
    EXPECT_TRUE(Zestrun::GameConfig::EnableDebug);
    EXPECT_EQ(Zestrun::GameConfig::GetChannelId(), "DEBUG");
    Zestrun::GameConfig::PluginChannelId = "P1";
    EXPECT_EQ(Zestrun::GameConfig::GetChannelId(), "P1");
    // The fourth number is AssetBundleVersion, so this line needs the field to be still 0; setting
    // it to 12 below changes only that part.
    EXPECT_EQ(Zestrun::GameConfig::DisplayVersionNumber(), "V 0.1.1.0D");
    Zestrun::GameConfig::AssetBundleVersion = 12;
    EXPECT_EQ(Zestrun::GameConfig::DisplayVersionNumber(), "V 0.1.1.12D");
}

TEST_F(GameConfigTest, ArenaAssetBundleUrlsPointIntoTheStreamingAssets) {
    struct Case {
        std::string contentRoot;
        std::string url;
    };
    // A plain path becomes a file URL with its special characters encoded: an unencoded # would
    // start the fragment and cut the path off. A root that is already a URL is kept as it is.
    const Case cases[] = {
        {"/opt/game data", "file:///opt/game%20data/streaming/AssetBundle/"},
        {"/opt/g#1", "file:///opt/g%231/streaming/AssetBundle/"},
        {"jar:file:///data/app.apk!/assets", "jar:file:///data/app.apk!/assets/streaming/AssetBundle/"},
    };
    for (const auto& c : cases) {
        engine::Application app;  // each run builds the list afresh
        engine::Folders::SetContentRoot(c.contentRoot);
        // Stops the test here if the list is empty, since the next line reads its first element.
        ASSERT_EQ(Zestrun::GameConfig::AssetBundleUrls().size(), 1u);
        EXPECT_EQ(Zestrun::GameConfig::AssetBundleUrls()[0], c.url);
        EXPECT_EQ(Zestrun::GameConfig::masterAssetBundleUrl(), 0);
        EXPECT_EQ(Zestrun::GameConfig::StreamingAssetBundleUrl("{1}/{0}/"),
                  c.url.substr(0, c.url.size() - std::string("AssetBundle/").size()) + "Android/");
    }
    // Drops the root set by the last case; the new application then builds its list from the
    // default content directory under the working directory.
    engine::Folders::Reset();
    engine::Application app;
    const std::string relative = Zestrun::GameConfig::AssetBundleUrls()[0];
    // The expected path is not percent-encoded, so the test has to run from a directory whose path
    // needs no encoding.
    EXPECT_EQ(relative, "file://" + (std::filesystem::current_path() / "content/streaming/AssetBundle/").string());
    EXPECT_EQ(Zestrun::GameConfig::ExternalAssetBundleUrl("http://cdn.test/{0}/bundles/"),
              "http://cdn.test/Android/bundles/");
}

}  // namespace
