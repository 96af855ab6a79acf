// The arena menu's navigator and top bar over a menu built as the scene
// authors it (panels with the real fade animator below the navigator, the
// bar beside them): start-up, each switch row of the menu, the dropped and
// refreshing switches, the back stack and back key, the counters through the
// menu seam, and the gift button.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArenaPopupFixture.h"
#include "arena/ui/ArenaMenuSeam.h"
#include "arena/ui/UILoadingScene.h"
#include "arena/ui/UIMainScene.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Event.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/input/InputDriver.h"
#include "tests/arena/ArenaScenes.h"

namespace popups_test {
namespace {

using arena_scenes::RecordedScenes;
using Zestrun::UIFadePanel;
using Zestrun::UIMainScene;
using Zestrun::UITopBarObj;

// A panel that counts the steps the navigator runs on it and, like the
// menu's panels, sets its title when its fade-in ends.
class MenuPanel : public UIFadePanel {
public:
    std::string title;                          // its bar title; empty: it sets none
    bool counters = true;                       // its bar shows the counters
    bool subPage = false;                       // a sub page is open
    int fadeInStarts = 0, fadeInFinishes = 0;
    std::vector<std::string>* cleared = nullptr;  // where the sub-page clearing is noted

    bool NeedBackSubPage() override { return subPage; }
    void BackToMainPage_ClearSubPage() override {
        if (cleared) cleared->push_back(gameObject()->GetName());
    }
    void FadeInStart() override { ++fadeInStarts; }
    void FadeInFinish() override {
        ++fadeInFinishes;
        if (title.empty()) return;
        if (UIMainScene* scene = UIMainScene::Instance())
            if (UITopBarObj* bar = scene->m_TopBarObj.Get()) bar->SetupTopBar(true, title, counters);
    }
};

// A menu host answering from its fields.
class MenuHost : public Zestrun::IArenaMenuHost {
public:
    bool popup = false;
    int discarded = 0;
    Counters counters{1234, 56};
    engine::Event<> updated;
    std::map<uint32_t, std::string> stages;

    bool IsArenaPopupDisplayed() const override { return popup; }
    void DiscardRuntimeData() override { ++discarded; }
    Counters PlayerCounters() const override { return counters; }
    void AddPlayerInfoUpdated(const engine::Delegate<void()>& handler) override { updated.Add(handler); }
    void RemovePlayerInfoUpdated(const engine::Delegate<void()>& handler) override { updated.Remove(handler); }
    std::optional<std::string> StageMapScene(uint32_t id) const override {
        auto it = stages.find(id);
        return it == stages.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

const char* const kPanels[] = {"IndexPanel",    "ShopPanel",   "FriendPanel", "TeamBattlePanel",   "SettingPanel",
                               "CharListPanel", "QRCodePanel", "NoticePanel", "OnlinePresentPanel"};

class ArenaMenuFixture : public ArenaPopupFixture {
protected:
    void TearDown() override {
        Zestrun::ArenaMenuSeam::UnregisterHost(&host);
        ArenaPopupFixture::TearDown();
    }

    MenuPanel* AddPanel(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = Rect(name, parent);
        go->AddComponent<engine::CanvasGroup>();
        go->AddComponent<engine::Animator>()->SetController(
            engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"));
        auto* panel = static_cast<MenuPanel*>(go->AddComponent(std::make_unique<MenuPanel>()));
        panel->cleared = &cleared;
        panels[name] = panel;
        return panel;
    }
    static engine::UIText* Label(const std::string& name, engine::GameObject* parent) {
        return Rect(name, parent)->AddComponent<engine::UIText>();
    }
    // The menu: every panel of the scene (the last one inactive, as an
    // author may leave it), then the bar; started and its home panel shown.
    UIMainScene* Menu(bool start = true) {
        engine::GameObject* root = Rect("Menu");
        for (const char* name : kPanels) AddPanel(name, root);
        panels["OnlinePresentPanel"]->gameObject()->SetActive(false);
        engine::GameObject* barGo = Rect("TopBar", root);
        barGo->SetActive(false);  // shown once its fields are set, as a scene's are
        bar = barGo->AddComponent<UITopBarObj>();
        bar->m_MainBar = engine::Ref<engine::GameObject>(Rect("MainBar", barGo));
        bar->m_TitleBg = engine::Ref<engine::GameObject>(Rect("TitleBg", barGo));
        bar->m_Title = engine::Ref<engine::UIText>(Label("Title", bar->m_TitleBg.Get()));
        bar->m_BackBtn = engine::Ref<engine::GameObject>(Rect("BackButton", barGo));
        bar->m_CoinObj = engine::Ref<engine::GameObject>(Rect("Coin", barGo));
        bar->m_CoinCountText = engine::Ref<engine::UIText>(Label("Count", bar->m_CoinObj.Get()));
        bar->m_CrystalObj = engine::Ref<engine::GameObject>(Rect("Crystal", barGo));
        bar->m_CrystalCountText = engine::Ref<engine::UIText>(Label("Count", bar->m_CrystalObj.Get()));
        UIMainScene* menu = root->AddComponent<UIMainScene>();
        menu->m_IndexPanel = engine::Ref<UIFadePanel>(panels["IndexPanel"]);
        menu->m_TopBarObj = engine::Ref<UITopBarObj>(bar);
        barGo->SetActive(true);
        if (start) {
            Step(2);  // start-up, then a frame later the home panel's switch
            Settle();
        }
        return menu;
    }
    // Steps until no panel of the menu is fading, and one frame more: the
    // fade's own watch sees the full alpha the frame after the animation.
    static void Settle() {
        UIMainScene* menu = UIMainScene::Instance();
        for (int i = 0, still = 0; i < 300; ++i) {
            bool fading = false;
            for (UIFadePanel* p : menu->gameObject()->GetComponentsInChildren<UIFadePanel>(true)) {
                const float a = p->m_PanelCanvasGroup ? p->m_PanelCanvasGroup->alpha() : 0.0f;
                if (p->gameObject()->activeSelf() && (!p->m_IsReadyFade() || (a > 0 && a < 1))) fading = true;
            }
            still = fading ? 0 : still + 1;
            if (still == 2) return;
            Step();
        }
        ADD_FAILURE() << "the fades never ended";
    }
    static void Escape() {
        engine::InputDriver::PressKey(engine::KeyCode::Escape);
        engine::InputDriver::ReleaseKey(engine::KeyCode::Escape);
        Step();
    }
    // The bar as a line: "main coins=on" or "title <text> back=on coins=on".
    std::string Bar() const {
        const std::string coins = std::string(" coins=") + (bar->m_CoinObj->activeSelf() ? "on" : "off");
        if (bar->m_MainBar->activeSelf()) {
            EXPECT_FALSE(bar->m_TitleBg->activeSelf());
            return "main" + coins;
        }
        return "title " + bar->m_Title->text() + " back=" + (bar->m_BackBtn->activeSelf() ? "on" : "off") + coins;
    }
    static std::vector<std::string> Stack(const UIMainScene* menu) {
        std::vector<std::string> names;
        for (const auto& p : menu->m_MenuStack) names.push_back(p ? p->gameObject()->GetName() : "-");
        return names;
    }
    static std::string Showing(const UIMainScene* menu) {
        return menu->m_ShowingPanel ? menu->m_ShowingPanel->gameObject()->GetName() : "-";
    }

    std::map<std::string, MenuPanel*> panels;
    std::vector<std::string> cleared;
    UITopBarObj* bar = nullptr;
    MenuHost host;
};

TEST_F(ArenaMenuFixture, StartUpRegistersEveryPanelHidesThemAndShowsTheHomePanel) {
    UIMainScene* menu = Menu(false);
    EXPECT_EQ(UIMainScene::Instance(), menu);
    Step();
    EXPECT_EQ(menu->m_FadePanelDict.size(), std::size(kPanels)) << "inactive panels too";
    for (const char* name : kPanels) {
        EXPECT_EQ(menu->GetFadePanel(name), panels[name]) << name;
        EXPECT_FALSE(panels[name]->gameObject()->activeSelf()) << name;
    }
    EXPECT_EQ(menu->GetFadePanel("NoSuchPanel"), nullptr);
    EXPECT_TRUE(menu->isIndexPanel()) << "nothing shows before the home panel";
    Step();
    Settle();
    EXPECT_EQ(Showing(menu), "IndexPanel");
    EXPECT_TRUE(panels["IndexPanel"]->m_IsReadyFade());
    EXPECT_EQ(Bar(), "main coins=on");
    EXPECT_TRUE(Stack(menu).empty());

    // A second navigator in the scene destroys its own object.
    const engine::Ref<engine::GameObject> other(Rect("OtherMenu"));
    other->AddComponent<UIMainScene>();
    Step(2);
    EXPECT_FALSE(other);
    EXPECT_EQ(UIMainScene::Instance(), menu);
}

TEST_F(ArenaMenuFixture, ADuplicatePanelNameKeepsTheFirstAndLogsTheLaterOneByPath) {
    UIMainScene* menu = Menu(false);
    engine::GameObject* holder = Rect("Extra", menu->gameObject());
    MenuPanel* first = panels["ShopPanel"];
    MenuPanel* twin = AddPanel("ShopPanel", holder);
    engine::LogCapture log;
    Step();
    EXPECT_EQ(menu->GetFadePanel("ShopPanel"), first);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"ShopPanel\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, twin->gameObject()->GetPath()), 1);
    EXPECT_FALSE(twin->gameObject()->activeSelf()) << "hidden like every panel";
}

// Each panel the menu opens, by the opener the menu gives it: the switch
// stacks the home panel, the panel sets its title when shown, and back
// returns to the home panel's main bar with an empty stack.
TEST_F(ArenaMenuFixture, EachPanelOfTheMenuOpensStackedWithItsBarAndBackReturnsHome) {
    Zestrun::ArenaMenuSeam::RegisterHost(&host);
    UIMainScene* menu = Menu();
    struct Row {
        const char* name;
        std::function<void()> open;
        const char* title;
        bool counters;
    };
    const Row rows[] = {
        {"ShopPanel", [&] { bar->OnShopBtnPress(); }, "Shop", true},
        {"FriendPanel", [&] { menu->ShowPanel("FriendPanel", false); }, "Friends", true},
        {"TeamBattlePanel", [&] { menu->ShowPanel("TeamBattlePanel", true); }, "Team", false},
        {"SettingPanel", [&] { bar->OnSettingBtnPress(); }, "Settings", true},
        {"CharListPanel", [&] { menu->ShowPanel("CharListPanel", false); }, "Characters", true},
        {"QRCodePanel", [&] { bar->OnQRBtnPress(); }, "Gift code", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        panels[row.name]->title = row.title;
        panels[row.name]->counters = row.counters;
        row.open();
        Settle();
        EXPECT_EQ(Showing(menu), row.name);
        EXPECT_FALSE(panels["IndexPanel"]->gameObject()->activeSelf());
        EXPECT_EQ(Stack(menu), std::vector<std::string>{"IndexPanel"});
        EXPECT_EQ(Bar(), std::string("title ") + row.title + " back=on coins=" + (row.counters ? "on" : "off"));
        bar->OnBackBtnPress();
        Settle();
        EXPECT_EQ(Showing(menu), "IndexPanel");
        EXPECT_TRUE(Stack(menu).empty());
        EXPECT_EQ(Bar(), "main coins=on");
    }
    // The overlays fade in over the home panel and leave the switch alone.
    menu->ShowOverlayPanel("OnlinePresentPanel");
    menu->ShowOverlayPanel("NoSuchPanel");
    Settle();
    EXPECT_TRUE(panels["OnlinePresentPanel"]->m_IsReadyFade());
    EXPECT_EQ(Showing(menu), "IndexPanel");
    EXPECT_TRUE(Stack(menu).empty());
    EXPECT_EQ(Bar(), "main coins=on");
}

TEST_F(ArenaMenuFixture, SwitchesWhileAPanelFadesInAreDroppedButTheHomePanelSetsTheMainBar) {
    UIMainScene* menu = Menu();
    // Two requests in one frame: the second finds the first still fading in.
    menu->ShowPanel("ShopPanel", false);
    menu->ShowPanel("FriendPanel", false);
    EXPECT_EQ(Showing(menu), "ShopPanel");
    EXPECT_FALSE(panels["FriendPanel"]->gameObject()->activeSelf());
    // The home panel while the shop fades in: dropped, the main bar set all the same.
    bar->SetupTopBar(true, "Shop", false);
    menu->ShowPanel(panels["IndexPanel"], true);
    EXPECT_EQ(Showing(menu), "ShopPanel");
    EXPECT_EQ(Bar(), "main coins=on");
    Settle();
    EXPECT_EQ(Stack(menu), std::vector<std::string>{"IndexPanel"}) << "nothing pushed by the dropped requests";
    // The home panel while it is showing: nothing but the main bar.
    menu->ShowPanelWithCleanStack(panels["IndexPanel"]);
    Settle();
    bar->SetupTopBar(true, "Other", false);
    const int starts = panels["IndexPanel"]->fadeInStarts;
    menu->ShowPanel(panels["IndexPanel"], true);
    EXPECT_EQ(Bar(), "main coins=on");
    EXPECT_EQ(panels["IndexPanel"]->fadeInStarts, starts);
    menu->ShowPanel("NoSuchPanel", true);
    EXPECT_EQ(Showing(menu), "IndexPanel");
}

TEST_F(ArenaMenuFixture, TheShowingPanelAskedAgainIsRefreshedOrLeftAlone) {
    UIMainScene* menu = Menu();
    MenuPanel* shop = panels["ShopPanel"];
    bar->OnShopBtnPress();
    Settle();
    ASSERT_EQ(shop->fadeInFinishes, 1);
    bar->OnShopBtnPress();  // the same panel with a refresh: its fade-in runs again
    EXPECT_EQ(shop->fadeInStarts, 2);
    EXPECT_FALSE(shop->m_IsReadyFade()) << "fading in again";
    Settle();
    EXPECT_EQ(shop->fadeInFinishes, 2);
    EXPECT_EQ(Stack(menu), std::vector<std::string>{"IndexPanel"}) << "nothing pushed";
    menu->ShowPanel("ShopPanel", false);  // no refresh: nothing
    EXPECT_EQ(shop->fadeInStarts, 2);
    // A panel with an open sub page: back refreshes it and stays.
    shop->subPage = true;
    menu->BackToLastPanel();
    EXPECT_EQ(shop->fadeInStarts, 3);
    Settle();
    EXPECT_EQ(Showing(menu), "ShopPanel");
    EXPECT_EQ(Stack(menu), std::vector<std::string>{"IndexPanel"});
}

TEST_F(ArenaMenuFixture, TheCleanSwitchClearsEverySubPageTopDownAndEmptiesTheStack) {
    UIMainScene* menu = Menu();
    menu->ShowPanel("ShopPanel", false);
    Settle();
    menu->ShowPanel("FriendPanel", false);
    Settle();
    menu->ShowPanel("SettingPanel", false);
    Settle();
    ASSERT_EQ(Stack(menu), (std::vector<std::string>{"IndexPanel", "ShopPanel", "FriendPanel"}));
    menu->BackToLastPanel();
    Settle();
    EXPECT_EQ(Showing(menu), "FriendPanel");
    EXPECT_EQ(Stack(menu), (std::vector<std::string>{"IndexPanel", "ShopPanel"}));
    cleared.clear();
    menu->BackToMainPanel();
    Settle();
    EXPECT_EQ(cleared, (std::vector<std::string>{"FriendPanel", "ShopPanel", "IndexPanel"}));
    EXPECT_EQ(Showing(menu), "IndexPanel");
    EXPECT_TRUE(Stack(menu).empty());
}

// The back key: nothing on a panel while an arena popup shows, back a panel
// otherwise; on the home panel the run-time data goes and the title loads
// directly.
TEST_F(ArenaMenuFixture, TheBackKeyGoesBackUnlessAPopupShowsAndLeavesForTheTitleFromHome) {
    Zestrun::ArenaMenuSeam::RegisterHost(&host);
    RecordedScenes scenes;
    UIMainScene* menu = Menu();
    bar->OnSettingBtnPress();
    Settle();
    host.popup = true;
    Escape();
    Settle();
    EXPECT_EQ(Showing(menu), "SettingPanel");
    host.popup = false;
    Escape();
    Settle();
    EXPECT_EQ(Showing(menu), "IndexPanel");
    EXPECT_EQ(host.discarded, 0);
    EXPECT_TRUE(scenes.built.empty());

    host.popup = true;  // not asked on the home panel
    Escape();
    EXPECT_EQ(host.discarded, 1);
    Step();
    EXPECT_EQ(scenes.built, std::vector<std::string>{Zestrun::UILoadingScene::GameStartSceneName});
}

TEST_F(ArenaMenuFixture, TheCountersFollowThePlayerRecordWhileTheBarIsShown) {
    Zestrun::ArenaMenuSeam::RegisterHost(&host);
    Menu();
    EXPECT_EQ(bar->m_CoinCountText->text(), "1234");
    EXPECT_EQ(bar->m_CrystalCountText->text(), "56");
    host.counters = {900, 7};
    host.updated.Invoke();
    EXPECT_EQ(bar->m_CoinCountText->text(), "900");
    EXPECT_EQ(bar->m_CrystalCountText->text(), "7");
    bar->gameObject()->SetActive(false);
    EXPECT_TRUE(host.updated.Empty()) << "a hidden bar leaves the record's event";
    bar->gameObject()->SetActive(true);
    host.updated.Invoke();
    EXPECT_FALSE(host.updated.Empty());
}

TEST_F(ArenaMenuFixture, WithoutAHostTheCountersReadZeroAndTheGiftDoesNothingWarnedOnce) {
    engine::LogCapture log;
    RecordedScenes scenes;
    UIMainScene* menu = Menu();
    EXPECT_EQ(bar->m_CoinCountText->text(), "0");
    EXPECT_EQ(bar->m_CrystalCountText->text(), "0");
    *Zestrun::UILoadingScene::m_LoadingScene = "Before";
    bar->OnGiftBtnPress();
    bar->OnSettingBtnPress();
    Settle();
    Escape();  // no host, no popup: back works
    Settle();
    EXPECT_EQ(Showing(menu), "IndexPanel");
    Step();
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingScene, "Before");
    EXPECT_TRUE(scenes.built.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no arena menu host"), 1);
}

// The gift button: stage 1000's map with the tutorial's battle scene,
// through the loading scene; nothing when the stage table lacks it.
TEST_F(ArenaMenuFixture, TheGiftButtonLoadsStage1000WithTheTutorialBattleSceneWhenItExists) {
    Zestrun::ArenaMenuSeam::RegisterHost(&host);
    RecordedScenes scenes;
    Menu();
    host.stages[999] = "ArenaMap09";
    bar->OnGiftBtnPress();
    Step();
    EXPECT_TRUE(scenes.built.empty()) << "no stage 1000";
    host.stages[1000] = "ArenaMap01";
    bar->OnGiftBtnPress();
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingScene, "ArenaMap01");
    EXPECT_EQ(*Zestrun::UILoadingScene::m_LoadingBattleScene, std::optional<std::string>("BattleSceneTutor"));
    Step();
    EXPECT_EQ(scenes.built, std::vector<std::string>{Zestrun::UILoadingScene::LoadingSceneName});
}

TEST(ArenaMenuSeamTest, OneHostAtATimeAndItsDestructionUnregistersIt) {
    engine::Application app;
    MenuHost first;
    auto second = std::make_unique<MenuHost>();
    Zestrun::ArenaMenuSeam::RegisterHost(&first);
    Zestrun::ArenaMenuSeam::RegisterHost(second.get());
    EXPECT_EQ(Zestrun::ArenaMenuSeam::Host(), second.get()) << "the later replaces the first";
    Zestrun::ArenaMenuSeam::UnregisterHost(&first);
    EXPECT_EQ(Zestrun::ArenaMenuSeam::Host(), second.get()) << "unregistering another changes nothing";
    second->popup = true;
    EXPECT_TRUE(Zestrun::ArenaMenuSeam::IsArenaPopupDisplayed());
    second.reset();
    EXPECT_EQ(Zestrun::ArenaMenuSeam::Host(), nullptr);
    EXPECT_FALSE(Zestrun::ArenaMenuSeam::IsArenaPopupDisplayed());
    EXPECT_EQ(Zestrun::ArenaMenuSeam::PlayerCounters().Cash, 0);
}

}  // namespace
}  // namespace popups_test
