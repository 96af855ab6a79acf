// The arena home panel and the name popup in the menu scene as authored:
// the red dot over the whole character table, the mode looks and top
// scores, the random name (never the name shown), the start button's
// connect, and the name popup's stored name, refusal and callback.

#include <memory>
#include <string>

#include "MenuFixture.h"
#include "arena/menus/home/UIIndexPanel.h"
#include "arena/ui/ArenaRandomNames.h"
#include "arena/ui/NamePanel.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/net/NetCommandId.h"
#include "realtime/pb.pb.h"
#include "tests/servers/arena/ScriptedRoom.h"
#include "tests/servers/arena/WireSettle.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace arena_menu_test {
namespace {

using Zestrun::ArenaRandomNames;
using Zestrun::UIIndexPanel;

const std::string kHome = "/Canvas/Menu/IndexPanel/";

class HomePanelTest : public MenuFixture {
protected:
    UIIndexPanel* Home() {
        engine::GameObject* go = engine::UIDriver::Find("/Canvas/Menu/IndexPanel");
        return go ? go->GetComponent<UIIndexPanel>() : nullptr;
    }
    // The drawn names come from this script.
    std::shared_ptr<engine::RandomScript> Script() {
        auto script = std::make_shared<engine::RandomScript>();
        engine::Random::SetSource(script);
        return script;
    }
};

// The table holds 10001 (coins 100, below the listed ids), 10006, 10009
// and 10010 (free), 10007 (coins 500) and 10008 (gold coins 30).
TEST_F(HomePanelTest, TheRedDotLightsForTheFirstAffordableLockedRecordOfTheWholeTable) {
    ASSERT_NE(LoadMenu(), nullptr);
    ASSERT_NE(Home(), nullptr);
    struct Case {
        const char* what;
        int32_t cash, gold;
        int32_t unlocked;  // 0: none
        bool lit;
    } cases[] = {
        {"nothing held: free records never light it", 0, 0, 0, false},
        {"gold coins equal to 10008's price", 0, 30, 0, true},
        {"one gold coin short, coins short of every coin price", 99, 29, 0, false},
        {"coins for 10001, which the list hides", 100, 0, 0, true},
        {"10001 unlocked, coins short of 10007", 499, 0, 10001, false},
        {"coins for 10007", 500, 0, 10001, true},
        {"10008 unlocked: gold coins alone light nothing", 0, 1000, 10008, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings().m_UnlockCharList.clear();
        Settings().m_UnlockCharOrder.clear();
        if (c.unlocked) Settings().SaveUnlockList(c.unlocked);
        Player().Cash = c.cash;
        Player().Goldcoin = c.gold;
        EXPECT_EQ(UIIndexPanel::GetCharRedPoint(), c.lit);
        Home()->UpdateGameMode();
        EXPECT_EQ(Active(kHome + "UnitButton/RedPoint"), c.lit);
    }
}

TEST_F(HomePanelTest, ModeLooksAndTopScoresAndTheStartButtonStartsFreeForAllOnly) {
    engine::Preferences::SetInt("FreeForAllTopScore", 42);
    engine::Preferences::SetInt("TeamBattleTopScore", 7);
    ASSERT_NE(LoadMenu(), nullptr);
    UIIndexPanel* home = Home();
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(UIIndexPanel::TEAM_MODE_ENABLE);
    struct Look {
        bool death, team, left, right;
        const char* score;
    };
    auto expect = [&](const Look& l) {
        EXPECT_EQ(Active(kHome + "DeathModeButton"), l.death);
        EXPECT_EQ(Active(kHome + "TeamModeButton"), l.team);
        EXPECT_EQ(Active(kHome + "LeftButton"), l.left);
        EXPECT_EQ(Active(kHome + "RightButton"), l.right) << "TEAM_MODE_ENABLE is off";
        EXPECT_EQ(Text(kHome + "TopScore"), l.score);
    };
    expect({true, false, false, false, "42"});
    // The arrows toggle between the two modes (reached here by code: the right arrow is hidden).
    home->OnRightBtnPress();
    expect({false, true, true, false, "7"});
    home->OnStartBtnPress();
    EXPECT_EQ(Zestrun::NetworkManager::Live(), nullptr) << "no connect in team mode";
    Click(kHome + "LeftButton");
    expect({true, false, false, false, "42"});
    engine::Preferences::DeleteKey("FreeForAllTopScore");
    home->UpdateGameMode();
    EXPECT_EQ(Text(kHome + "TopScore"), "0") << "a missing score shows 0";
}

TEST_F(HomePanelTest, TheRandomNameNeverRepeatsTheFieldAndChangesOnlyTheRecord) {
    ASSERT_NE(LoadMenu(), nullptr);
    engine::Preferences::SetString("NickName", "Stored");
    const std::string field = kHome + "NameInput";
    // The script draws the name shown first each time: the panel draws again.
    auto script = Script();
    script->Then(4).Then(4).Then(9).Then(9).Then(9).Then(0);
    Click(kHome + "RandomNameButton");
    EXPECT_EQ(Text(field + "/Text"), std::string(ArenaRandomNames::RANDOM_NAMES[4]));
    Click(kHome + "RandomNameButton");
    EXPECT_EQ(Text(field + "/Text"), std::string(ArenaRandomNames::RANDOM_NAMES[9]));
    Click(kHome + "RandomNameButton");
    EXPECT_EQ(Player().Nickname, std::string(ArenaRandomNames::RANDOM_NAMES[0]));
    EXPECT_EQ(script->Draws(), 6);
    EXPECT_EQ(script->Misses(), 0);
    EXPECT_EQ(engine::Preferences::GetString("NickName"), "Stored") << "the stored name stays";
}

TEST_F(HomePanelTest, TheNamePopupShowsTheStoredOrARandomNameAndStoresOnlyAConfirmedOne) {
    ASSERT_NE(LoadMenu(), nullptr);
    auto* hub = Zestrun::PopupPanel::Instance();
    ASSERT_NE(hub, nullptr);
    std::vector<std::string> confirmed;
    const Zestrun::NamePanel::TextAction onOk([&](std::string name) { confirmed.push_back(name); });

    // No stored name: a name of the list, drawn as the random button draws it.
    auto script = Script();
    script->Then(2);
    auto* popup = dynamic_cast<Zestrun::NamePanel*>(hub->ShowChangeNamePopup("Your name?", onOk));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->m_InputText);
    EXPECT_TRUE(popup->IsDisplay());
    EXPECT_EQ(popup->m_TipsText->text(), "Your name?");
    EXPECT_EQ(popup->m_InputText->text(), std::string(ArenaRandomNames::RANDOM_NAMES[2]));
    script->Then(2).Then(3);
    popup->OnBtnRandom();
    EXPECT_EQ(popup->m_InputText->text(), std::string(ArenaRandomNames::RANDOM_NAMES[3]));

    // An empty field is refused silently; any typed text is kept as typed.
    popup->m_InputText->SetText("");
    popup->OnBtnOk();
    EXPECT_TRUE(confirmed.empty());
    EXPECT_FALSE(engine::Preferences::HasKey("NickName"));
    const std::string typed = "Rin \xE2\x98\x85 \"x\";";
    popup->m_InputText->SetText(typed);
    popup->OnBtnOk();
    EXPECT_EQ(confirmed, std::vector<std::string>{typed});
    EXPECT_EQ(engine::Preferences::GetString("NickName"), typed);
    EXPECT_TRUE(popup->IsDisplay()) << "its caller closes it";

    // A new popup replaces the callback and shows the stored name; cancel stores nothing.
    int second = 0;
    hub->ShowChangeNamePopup("Again", Zestrun::NamePanel::TextAction([&](std::string) { ++second; }));
    EXPECT_EQ(popup->m_InputText->text(), typed);
    popup->m_InputText->SetText("Other");
    popup->OnBtnCancel();
    EXPECT_FALSE(popup->IsDisplay());
    EXPECT_EQ(engine::Preferences::GetString("NickName"), typed);
    popup->Popup("Third", {});
    popup->OnBtnOk();
    EXPECT_EQ(confirmed.size(), 1u) << "earlier subscribers were replaced";
    EXPECT_EQ(second, 0);
}

// The start button in free-for-all mode connects the realtime client: the
// peer records one connect frame with the record's name, id and robot.
TEST_F(HomePanelTest, TheStartButtonSendsTheRecordsNameAndRobotInTheConnectFrame) {
    arenapeer::ArenaPeer peer;
    arenapeer::ScriptedRoom::Options options;
    options.answerConnect = false;
    arenapeer::ScriptedRoom room(peer, options);
    ASSERT_TRUE(peer.Start());
    Zestrun::GameConfig::KcpAddress = "127.0.0.1";
    Zestrun::GameConfig::KcpPort = peer.Port();
    ASSERT_NE(LoadMenu(), nullptr);
    Player().Nickname = "Rin \xE2\x98\x85";
    Player().CharInfoId = 10008;
    const uint64_t sentBase = KcpProject::v2::UdpSocket::TotalSentDatagrams();
    Click(kHome + "StartButton");
    Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live();
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(arenapeer::SettleWire(peer, link->m_KcpClient.get(), sentBase));
    int connects = 0;
    for (const auto& [conversation, frame] : room.Received()) {
        if (frame.id != static_cast<uint16_t>(Zestrun::NetCommandId::SYS_PLAYER_CONNECT)) continue;
        ++connects;
        Pb::CmdConnect connect;
        ASSERT_TRUE(connect.ParseFromArray(frame.payload.data(), static_cast<int>(frame.payload.size())));
        EXPECT_EQ(connect.name(), "Rin \xE2\x98\x85");
        EXPECT_EQ(connect.mode(), 0u);
        EXPECT_EQ(connect.accountid(), static_cast<uint32_t>(Player().Id));
        EXPECT_EQ(connect.charinfoid(), 10008u);
        EXPECT_EQ(connect.startmatchingid(), 0u);
    }
    EXPECT_EQ(connects, 1);
    link->Disconnect();
}

}  // namespace
}  // namespace arena_menu_test
