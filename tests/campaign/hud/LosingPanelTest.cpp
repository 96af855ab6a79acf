// The lose screen's records: the analytics event and the publisher's
// logs of the lost stage, by stage type.
#include "campaign/hud/UILosingPanel.h"
#include "engine/android/AndroidJava.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/FlurryPluginAndroid.h"
#include "profile/services/PavikTrakPlugin.h"
#include "tests/campaign/hud/PanelFixture.h"

namespace campaign_test {
namespace {

// Each test runs a battle, shows the lose panel over it and reads back the Java calls recorded by
// the engine's bridge. The two switches are static, so their old values are kept here and put back
// afterwards.
class LosingPanel : public PanelFixture {
protected:
    void SetUp() override {
        m_SavedFlurry = GameConfig::EnableFlurry;
        m_SavedPavik = GameConfig::EnablePavik;
        GameConfig::EnableFlurry = true;
        GameConfig::EnablePavik = true;
        // The switches are turned on before the base set-up, so whatever it starts already finds
        // them on.
        PanelFixture::SetUp();
    }
    void TearDown() override {
        // The base is torn down first, while the switches still hold the test's values.
        PanelFixture::TearDown();
        GameConfig::EnableFlurry = m_SavedFlurry;
        GameConfig::EnablePavik = m_SavedPavik;
    }
    static std::vector<std::string> Calls(const std::string& className, const std::string& fragment) {
        std::vector<std::string> out;
        // Matches on the described text, which holds the arguments too, so a caller can compare a
        // whole call as one string.
        for (const auto& call : engine::AndroidBridge::CallsOf(className)) {
            const std::string text = engine::AndroidBridge::Describe(call);
            if (text.find(fragment) != std::string::npos) out.push_back(text);
        }
        return out;
    }
    // The panel shown for the first time; whether it is still shown after its first frame.
    bool ShowPanel() {
        engine::GameObject* root = Rect("LosingPanel", Canvas());
        // Held inactive while the component is added, so the panel does not wake before the bridge
        // has been cleared.
        root->SetActive(false);
        root->AddComponent<UILosingPanel>();
        // Drops the calls recorded while the battle started; what is left afterwards comes from
        // showing the panel.
        engine::AndroidBridge::Clear();
        root->SetActive(true);
        Frames(1);
        return root->activeSelf();
    }
    bool m_SavedFlurry = false;
    bool m_SavedPavik = false;
};

TEST_F(LosingPanel, RecordsTheLostStageWithItsBattleType) {
    struct Case {
        StageType type;
        const char* name;
        int battleType;  // the publisher's round type; 0: no round record
        bool stays;      // the panel stays shown
    };
    const Case cases[] = {
        {StageType::Normal, "Normal", 0, true},
        {StageType::BossChallenge, "BossChallenge", 1, true},
        {StageType::TimedBossChallenge, "TimedBossChallenge", 2, true},
        {StageType::DefenseChallenge, "DefenseChallenge", 3, true},
        {StageType::StarChallenge, "StarChallenge", 0, true},
        {StageType::FriendChallenge, "FriendChallenge", 0, false},
    };
    const std::string trak = PavikTrakPlugin::TrakClassName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new start for each stage type, so no record or panel is carried over; the modules are
        // added again where missing.
        Fresh();
        Modules();
        Own(m_Striker, "101");
        Party("101");
        Stage(c.type, 705);
        ASSERT_NE(StartBattle(), nullptr);
        EXPECT_EQ(ShowPanel(), c.stays);
        // Comparing with a list of one also proves that the event is not sent twice.
        EXPECT_EQ(Calls(FlurryPluginAndroid::AgentClassName, "EndStage"),
                  std::vector<std::string>{"com.flurry.android.FlurryAgent.logEvent(\"EndStage\", {StageId=705, "
                                           "Lose=705}, false)"});
        const std::vector<std::string> rounds = Calls(trak, "roundflow");
        if (c.battleType == 0) {
            EXPECT_TRUE(rounds.empty());
        } else {
            ASSERT_EQ(rounds.size(), 1u);
            // A BossChallenge gives "roundflow(0, 1, 0, 0, 0". The fragment ends there, so later
            // arguments are left open.
            EXPECT_NE(rounds[0].find("roundflow(0, " + std::to_string(c.battleType) + ", 0, 0, 0"), std::string::npos)
                << rounds[0];
        }
        EXPECT_EQ(Calls(trak, "customEventFlow"),
                  std::vector<std::string>{trak + ".customEventFlow(\"Battle" + c.name +
                                           "LevelInfo\", \"705\", \"0\", \"\")"});
    }
}

TEST_F(LosingPanel, WithoutABattleStageNothingIsRecorded) {
    Own(m_Striker, "101");
    Party("101");
    Stage(StageType::Normal);
    ASSERT_NE(StartBattle(), nullptr);
    // Removed after the battle has started, so that the panel is what meets the missing stage.
    m_Inv->battleStageInfo = nullptr;
    EXPECT_TRUE(ShowPanel());
    EXPECT_TRUE(engine::AndroidBridge::Calls().empty());
}

}  // namespace
}  // namespace campaign_test
