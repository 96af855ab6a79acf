// The options screen in the main menu scene and on its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../main/MainMenuFixture.h"
#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidStandIns.h"
#include "engine/ui/RectTransform.h"
#include "menus/options/UIOptionPanel.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/pavik/PavikPlugin.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "ui/popups/ConfirmPanel.h"
#include "ui/popups/PopupPanel.h"

namespace {

// Opens the options panel in the main menu through its settings button and checks what it shows
// for different editions and profiles, what it hands to the platform, and what its debug button
// does to the profile. GameConfig's edition settings are statics, so the fixture saves them in
// SetUp and puts them back in TearDown. Tests set edition and profile before calling OpenOptions,
// and those that loop over cases with the fixture run TearDown and SetUp by hand to give the next
// case a fresh menu. One test builds a bare panel instead, to time the SDK's answer.
class OptionPanelTest : public menus_test::MainMenuFixture {
protected:
    void SetUp() override {
        MainMenuFixture::SetUp();
        m_Target = GameConfig::GameBuildTarget;
        m_ShowCS = GameConfig::ShowOptionCS;
    }
    void TearDown() override {
        GameConfig::GameBuildTarget = m_Target;
        GameConfig::ShowOptionCS = m_ShowCS;
        MainMenuFixture::TearDown();
    }
    UIOptionPanel* OpenOptions() {
        LoadMenuReady();
        engine::Transform* t = m_Scene->transform()->Find("OptionPanel");  // inactive until opened
        auto* panel = t ? t->gameObject()->GetComponent<UIOptionPanel>() : nullptr;
        // An ASSERT macro cannot be used in a function that returns a value, so a missing panel is
        // reported here and returned as null; callers assert on the result before using it.
        EXPECT_NE(panel, nullptr);
        if (!panel) return nullptr;
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        Find<engine::Button>("/2DCanvas/TopBar/SettingsButton")->Press();
        Step();
        EXPECT_TRUE(panel->m_Inited);
        return panel;
    }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }

    GameConfig::BuildTarget m_Target{};
    bool m_ShowCS = false;
};

TEST_F(OptionPanelTest, TheEditionSetsTheSuffixTheGiftCodeAndDebugButtons) {
    struct Case {
        GameConfig::BuildTarget target;
        bool showCS;
        std::string suffix;
        bool keycode, debug;
    };
    using T = GameConfig::BuildTarget;
    // In this table only DEBUG shows the debug button, and only the Apple store edition hides the
    // gift code and adds no suffix. The suffix can also depend on showCS: PAVIK_DEFAULT gives
    // "-PV" with it and "-PVN" without.
    const Case cases[] = {
        {T::DEBUG, true, "-D", true, true},
        {T::PAVIK_APPLE_STORE, true, "", false, false},
        {T::PAVIK_DEFAULT, true, "-PV", true, false},
        {T::PAVIK_DEFAULT, false, "-PVN", true, false},
        {T::PAVIK_CHANNEL_4096, true, "-C4K", true, false},
        {T::NEMBO_DEFAULT, true, "-XYZ", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        GameConfig::GameBuildTarget = c.target;
        GameConfig::ShowOptionCS = c.showCS;
        MakeProfile();
        UIOptionPanel* panel = OpenOptions();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->m_VersionNumberText->text(), GameConfig::ClientVersionNumber + c.suffix);
        EXPECT_EQ(Shown(panel->m_Keycode), c.keycode);
        EXPECT_EQ(Shown(panel->m_BtnDebug), c.debug);
        EXPECT_EQ(panel->m_ToggleCS->activeSelf(), c.showCS);
        EXPECT_FALSE(panel->m_QQGroup->activeSelf());
        // TearDown restores the edition before SetUp saves it again, so a row's values do not
        // become the saved ones. The last SetUp leaves the fixture ready for the TearDown that
        // gtest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(OptionPanelTest, TheAppleStoreGiftCodeHandlerShowsItsMessageAndDialingIsRecorded) {
    GameConfig::GameBuildTarget = GameConfig::BuildTarget::PAVIK_APPLE_STORE;
    UIOptionPanel* panel = OpenOptions();
    ASSERT_NE(panel, nullptr);
    // Called directly, since this edition hides the gift code button.
    panel->PopupKeycodePanel();
    Step();
    ConfirmPanel* confirm = PopupPanel::Instance()->GetConfirmPanel();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->IsDisplay());
    EXPECT_EQ(confirm->m_Text->text(), TextResLang::get(TextResGroupEnum::Popup, 23));
    panel->ContactCustomerService();
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"tel://" + panel->m_CSPhoneNumber});
    EXPECT_FALSE(panel->m_CSPhoneNumber.empty());
}

TEST_F(OptionPanelTest, ThePlayerWithoutAServerAccountSeesNoRenameButton) {
    for (const char* id : {"", "4711"}) {
        SCOPED_TRACE(id);
        MakeProfile([&](Inventory& i) { i.playerUniqueId = std::string(id); });
        UIOptionPanel* panel = OpenOptions();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Shown(panel->m_ChangeName), std::string(id) != "");
        EXPECT_FALSE(Shown(panel->m_bindAccount)) << "the server's switch reads off without server data";
        TearDown();
        SetUp();
    }
}

// The questionnaire button follows the SDK's answer; pressing it sends
// level, gold coins and login days only.
TEST(OptionPanelSdk, TheQuestionnaireButtonWaitsForTheSdksAnswer) {
    // This test does not use the menu fixture, so it loads the build configuration and starts the
    // Application itself.
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    engine::Application app;
    auto sdk = engine::PavikSdkStandIn::Install();
    engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
    PavikPlugin::init("", "");
    for (int i = 0; i < 3; ++i) engine::Application::StepFrame(1.0 / 60);
    struct Case {
        const char* answer;
        bool shown;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.answer);
        engine::PavikSdkStandIn::Answer answer;
        answer.text = c.answer;
        // The answer is due after two frames: the single frame stepped below must still find the
        // button hidden, and the four after that leave enough time for it to arrive.
        answer.delayFrames = 2;
        sdk->SetAnswer("isShowQuestionnaireView", answer);
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Options");
        // Kept inactive until m_questionnaire is set, because the panel must already have hidden
        // the button right after it is enabled.
        go->SetActive(false);
        auto* panel = go->AddComponent<UIOptionPanel>();
        engine::GameObject* q = engine::GameObject::Create<engine::RectTransform>("Q", go->transform());
        panel->m_questionnaire = q->AddComponent<engine::Button>();
        go->SetActive(true);
        EXPECT_FALSE(q->activeSelf());
        engine::Application::StepFrame(1.0 / 60);
        EXPECT_FALSE(q->activeSelf()) << "hidden until the SDK answers";
        for (int i = 0; i < 4; ++i) engine::Application::StepFrame(1.0 / 60);
        EXPECT_EQ(q->activeSelf(), c.shown);
        engine::Object::Destroy(go);
        engine::Application::StepFrame(1.0 / 60);
    }
}

// What leaves the screen for the platform: the questionnaire gets level,
// gold coins and login days, the clipboard the label's text, nothing more.
TEST_F(OptionPanelTest, TheQuestionnaireAndTheClipboardGetOnlyTheirValues) {
    auto clipboard = engine::ClipboardStandIn::Install();
    engine::PavikSdkStandIn::Install();
    engine::GameObject::Create(PavikPlugin::ReceiverName)->AddComponent<PavikPluginMsgManager>();
    PavikPlugin::init("", "");
    // Distinct values, so that each can be recognised in the call; the player name is there to
    // show that it does not get sent.
    MakeProfile([](Inventory& i) {
        i.kingLevel = 12;
        i.goldcoin = 3400;
        i.m_consecutiveLogin = 5;
        i.playerName = std::string("Secretive");
    });
    UIOptionPanel* panel = OpenOptions();
    ASSERT_NE(panel, nullptr);
    // Start-up and opening the panel can have made calls of their own; clearing leaves only what
    // the press causes, which the count of one below relies on.
    engine::AndroidBridge::Clear();
    panel->OnQuestionnairePressed();
    const auto calls = engine::AndroidBridge::CallsOf(PavikPlugin::PluginClassName);
    ASSERT_EQ(calls.size(), 1u);
    const std::string prefix = std::string(PavikPlugin::PluginClassName) + ".";
    // With the class name and the dot cut off, the method and its arguments remain: level 12, gold
    // coins 3400 and login days 5 come as the second to fourth argument, passed as strings.
    EXPECT_EQ(engine::AndroidBridge::Describe(calls[0]).substr(prefix.size()),
              "showQuestionnaireView(\"1\", \"12\", \"3400\", \"5\", \"\")");
    engine::GameObject* label = engine::GameObject::Create<engine::RectTransform>("Number");
    auto* text = label->AddComponent<engine::UIText>();
    text->SetText("12345");
    panel->CopyQQNumToClipboard(text);
    engine::AndroidBridge::RunOnUiThreadAndWait([] {});  // the copy runs on the UI thread
    EXPECT_EQ(clipboard->text(), "12345");
}

}  // namespace

namespace {

// The debug button fills the profile in the debug edition only.
// The debug button's changes, on the live profile and as a new run of the
// game reads them back from the save it wrote.
TEST_F(OptionPanelTest, TheDebugButtonFillsTheProfileInTheDebugEditionOnly) {
    using T = GameConfig::BuildTarget;
    // The stage and item tables, the same in both runs.
    auto tables = [](Inventory& p) {
        auto* stages = p.gameObject()->AddComponent<StageInfoRes>();
        p.stageInfoRes = stages;
        for (auto [id, type] : {std::pair{601, StageType::Normal}, std::pair{602, StageType::BossChallenge}}) {
            auto* s = engine::GameObject::Create("Stage" + std::to_string(id), p.transform())->AddComponent<StageInfo>();
            s->stageId = id;
            s->stageType = type;
            stages->stageInfoArray.emplace_back(s);
        }
        // The third value is the item's maxQty. The debug button fills the material and the shard
        // up to it, to 99 and 50, while the equipment stays at 0 even though its limit is 1.
        const std::tuple<int, InvItemClass, int> items[] = {
            {4001, InvItemClass::MATERIAL, 99}, {4002, InvItemClass::CHAR_SHARD, 50}, {4003, InvItemClass::EQUIP, 1}};
        for (const auto& [id, cls, maxQty] : items) {
            // Under the profile, which outlives the scene load.
            auto* i = engine::GameObject::Create("Item" + std::to_string(id), p.transform())->AddComponent<InvItemInfo>();
            i->itemId = id;
            i->itemClass = cls;
            i->maxQty = maxQty;
            p.invItemInfoRes->itemInfoArray.emplace_back(i);
        }
    };
    for (T target : {T(0), T::DEBUG}) {
        SCOPED_TRACE(static_cast<int>(target));
        GameConfig::GameBuildTarget = target;
        Inventory* inv = MakeProfile([&](Inventory& p) {
            tables(p);
            // Neither count is 0, so the debug button's reset to 0 can be told from a profile left
            // alone.
            p.luckyDrawCount = 3;
            p.ladderFightCount = 2;
        });
        UIOptionPanel* panel = OpenOptions();
        ASSERT_NE(panel, nullptr);
        // Taken before the press; check compares both the live profile and the reloaded one with
        // these two numbers.
        const int exp = inv->getQuantityResource(QuantityResourceEnum::EXP);
        const int token = inv->getQuantityResource(QuantityResourceEnum::TOKEN);
        panel->m_BtnDebug->gameObject()->SetActive(true);  // pressable in either edition
        panel->m_BtnDebug->Press();
        Step();
        inv->saveGame();  // the other edition changed nothing, so its frame wrote nothing
        const bool debug = target == T::DEBUG;
        auto check = [&](const Inventory& p) {
            EXPECT_EQ(p.luckyDrawCount, debug ? 0 : 3);
            EXPECT_EQ(p.ladderFightCount, debug ? 0 : 2);
            EXPECT_EQ(p.isStageCleared(601), debug);
            EXPECT_FALSE(p.isStageCleared(602)) << "only Normal stages";
            EXPECT_EQ(p.getItemQtyX(4001), debug ? 99 : 0);
            EXPECT_EQ(p.getItemQtyX(4002), debug ? 50 : 0);
            EXPECT_EQ(p.getItemQtyX(4003), 0);
            // For whole numbers, greater than exp - 1 means at least exp: with 100 before the
            // press, the debug edition needs 101 or more and the other one 100 or more. The token
            // gain below is exact.
            EXPECT_GT(p.getQuantityResource(QuantityResourceEnum::EXP), debug ? exp : exp - 1);
            EXPECT_EQ(p.getQuantityResource(QuantityResourceEnum::TOKEN) - token, debug ? 99999 : 0);
        };
        {
            SCOPED_TRACE("the live profile");
            check(*inv);
        }
        Restart();
        // The two counts are left out here, so the 3 and 2 expected in the other edition have to
        // come from the save and not from this setup.
        Inventory* loaded = MakeProfile([&](Inventory& p) {
            tables(p);
            p.initLoadGame = true;
        });
        {
            SCOPED_TRACE("read back by a new run");
            EXPECT_NE(loaded->saveVersion, 0) << "the new run loaded the save";
            check(*loaded);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
