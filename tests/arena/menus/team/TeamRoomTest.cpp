// The team waiting room and the invitations over the menu scene as the
// content pack authors it: lobby results raised on the real event hub as
// encoded Pb messages, the requests the sink receives, the sleep time-out
// read back, and the matching road's connect recorded by the arena peer.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "arena/hud/results/UIWinInfoSlot.h"
#include "arena/menus/team/LobbyRequestSink.h"
#include "arena/menus/team/UIMainSceneEventHandler.h"
#include "arena/menus/team/UINoticePanel.h"
#include "arena/menus/team/UITeamBattleFriendSlot.h"
#include "arena/menus/team/UITeamBattlePanel.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/ui/UIMainScene.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/events/EventManager.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/ZestrunTextResLang.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/PbMessages.h"
#include "realtime/pb.pb.h"
#include "shop/arena/UIQRCodePanel.h"
#include "tests/arena/ArenaScenes.h"
#include "tests/servers/arena/ArenaPeer.h"
#include "tests/servers/arena/WireSettle.h"
#include "ui/popups/arena/ZestrunPopupBasePanel.h"

namespace {

using Zestrun::LobbyRequestSink;
using Zestrun::RetCode;
using Zestrun::TextResGroupEnum;
using Zestrun::UITeamBattlePanel;

// Differs from the 9000-range ids the tests give to friends and members, so the own player can be
// picked out of a member list by id alone.
constexpr uint32_t kOwnId = 4242;
constexpr uint16_t kConnectFrame = 2;  // the client's CmdConnect frame id

std::string Text(TextResGroupEnum group, int32_t index) {
    return Zestrun::TextResLang::get(group, index).value_or("?");
}

// The state chooses the text in the friend's cell: 0 shows Text entry 15 and 3 shows entry 16.
// Tests that do not look at the state leave it at 0.
pb::OnlineInfo Friend(uint32_t id, const std::string& name, uint32_t state = 0) {
    pb::OnlineInfo info;
    info.set_id(id);
    info.set_nickname(name);
    info.set_charinfoid(10006);
    info.set_onlinestate(state);
    return info;
}
pb::OtherJoinWaitingRoom Member(uint32_t id, const std::string& name) {
    pb::OtherJoinWaitingRoom m;
    m.set_id(id);
    m.set_nickname(name);
    m.set_charinfoid(10006);
    return m;
}
// The room id is what an accepted invitation sends back, so tests give each invitation its own
// room to tell which one was answered.
pb::InviteJoinWaitingRoom Invite(uint32_t id, const std::string& name, uint32_t room) {
    pb::InviteJoinWaitingRoom invite;
    invite.set_id(id);
    invite.set_nickname(name);
    invite.set_charinfoid(10006);
    invite.set_waitingroomid(room);
    return invite;
}
// The own player is not part of the message. The order of others is kept, because the room takes
// its first member as the leader.
pb::JoinWaitingRoom Join(uint32_t room, std::vector<pb::OtherJoinWaitingRoom> others) {
    pb::JoinWaitingRoom join;
    join.set_waitingroomid(room);
    for (auto& o : others) *join.add_others() = o;
    return join;
}

// Each test starts with the home panel showing, no lobby request recorded and a local peer
// listening. Tests raise results as the server would send them, then read the room's fields, the
// recorded requests and the connect frames. The member functions use menu without a null check, so
// they may be called only after SetUp has succeeded.
class TeamRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene names these types, which no code here calls: keep them linked.
        ASSERT_NE(engine::TypeOf<Zestrun::UIMainSceneEventHandler>(), nullptr);
        ASSERT_NE(engine::TypeOf<Zestrun::UIQRCodePanel>(), nullptr);
        m_DataDir = std::filesystem::temp_directory_path() / ("bd_arena_team_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Folders::SetPersistentDataPath(m_DataDir);
        // A fixed wall clock makes anything that depends on the time of day the same in each run.
        engine::Clock::SetWallClockMs(1'800'000'000'000);
        m_App = std::make_unique<engine::Application>();
        engine::ProjectSettings::Load(std::string(BD_CONTENT_DIR) + "/config/project.json").Apply();  // the layers
        m_App->AddModule<engine::UIModule>();
        m_App->AddModule<engine::AnimationModule>();  // the panels' fades
        m_Scenes = std::make_unique<arena_scenes::RecordedScenes>(std::set<std::string>{"MainScene"});
        ASSERT_TRUE(peer.Start());
        // The handler keeps each connect message that decodes, which is how the matching test sees
        // what the client sent. It captures this, and its empty result means that the peer sends
        // no frame in reply.
        peer.SetHandler([this](uint32_t, const arenapeer::Frame& frame) {
            if (frame.id == kConnectFrame) {
                pb::CmdConnect connect;
                if (Zestrun::PbMessages::Decode(frame.payload, connect)) connects.push_back(connect);
            }
            return std::vector<arenapeer::Frame>{};
        });
        Zestrun::GameConfig::KcpAddress = "127.0.0.1";
        // The port is read from the peer after it has started, and set before any test starts a
        // matching that connects.
        Zestrun::GameConfig::KcpPort = peer.Port();
        // Datagrams sent before this point are the baseline that SettleWire is given, so that
        // traffic from before this test is not taken for its own.
        sentBase = KcpProject::v2::UdpSocket::TotalSentDatagrams();
        Zestrun::InventoryNet::I();
        Frame();
        auto& me = *Zestrun::InventoryNet::I()->playerInfo;
        // The own record is filled before the menu loads. The room later shows this nickname in
        // the own slot, and the connect message carries it.
        me.Id = kOwnId;
        me.Nickname = "Me";
        me.CharInfoId = 10006;
        engine::SceneManager::LoadScene("MainScene");
        menu = nullptr;
        // Polls for at most 200 frames instead of waiting a fixed time, because the home panel has
        // to be loaded and also faded in before a test may act on the menu.
        for (int i = 0; i < 200 && !HomeReady(); ++i) Frame();
        ASSERT_TRUE(HomeReady()) << (menu ? "menu" : "no menu") << " "
                                 << (menu && menu->m_ShowingPanel ? menu->m_ShowingPanel->gameObject()->GetName() : "none");
        EXPECT_TRUE(LobbyRequestSink::Received().empty()) << "the room, hidden at start-up, builds nothing";
    }
    // The scenes and the application go first, so the data folder is removed only when the
    // application that uses it has ended. The peer is a member and is destroyed after this, so it
    // is still there while the application shuts down.
    void TearDown() override {
        m_Scenes.reset();
        m_App.reset();
        engine::Folders::Reset();
        std::filesystem::remove_all(m_DataDir);
    }
    // Also refreshes menu on each call, so the polling in SetUp picks the menu up as soon as it
    // exists. The home panel must be the showing one and have finished its fade: a panel still
    // fading does not count.
    bool HomeReady() {
        menu = Zestrun::UIMainScene::Instance();
        return menu && menu->m_ShowingPanel && menu->m_ShowingPanel.Get() == menu->m_IndexPanel.Get() &&
               menu->m_ShowingPanel->m_IsReadyFade();
    }
    // After each step the datagrams between client and peer are settled, so a result does not
    // depend on how fast the host delivers them. Without a live link there is nothing to wait for.
    // A failed ASSERT here leaves only this function, not the test that called it.
    void Frame() {
        engine::Application::StepFrame(1.0 / 60.0);
        if (Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live())
            ASSERT_TRUE(arenapeer::SettleWire(peer, link->m_KcpClient.get(), sentBase));
    }
    // The condition is tested before each step, so one that already holds costs no frame. It is
    // evaluated once more for the return value, so it must give the same answer when asked twice.
    // At 60 frames a second the default limit is a little over three seconds of game time.
    template <class Done>
    bool FramesUntil(Done done, int frames = 200) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }

    // Takes raw bytes and not a message, so that a test can also wrap a payload cut short.
    static pb::RetInfo Result(RetCode code, const std::string& bytes) {
        pb::RetInfo info;
        info.set_retcode(static_cast<uint32_t>(code));
        info.set_data(bytes);
        return info;
    }
    // The tests read the room directly after this call, without stepping a frame, so they count on
    // the handlers running before TriggerEvent returns.
    static void Raise(RetCode code, const google::protobuf::Message& payload) {
        Zestrun::EventManager::I()->TriggerEvent(code, Result(code, payload.SerializeAsString()));
    }

    // The navigator finds panels by name, and the cast gives null when the panel of that name has
    // another type.
    UITeamBattlePanel* Room() const { return dynamic_cast<UITeamBattlePanel*>(menu->GetFadePanel("TeamBattlePanel")); }
    Zestrun::UINoticePanel* Notice() const {
        return dynamic_cast<Zestrun::UINoticePanel*>(menu->GetFadePanel("NoticePanel"));
    }
    // Joins room 56 (members `others`, then the own player) and waits until
    // the room has faded in and the home panel out.
    UITeamBattlePanel* JoinRoom(std::vector<pb::OtherJoinWaitingRoom> others) {
        // Room 56 is the id that later checks expect: a result that is handled when it should be
        // dropped would show up as a different m_WaitingRoomId.
        Raise(RetCode::JOIN_WAITING_ROOM_ACK, Join(56, std::move(others)));
        UITeamBattlePanel* room = Room();
        // Both conditions are needed: the room may be ready while the home panel is still fading
        // out, and a test that goes on too early would catch the navigator between panels.
        EXPECT_TRUE(FramesUntil([&] {
            return room->m_IsReadyFade() && room->gameObject()->activeSelf() &&
                   !menu->m_IndexPanel->gameObject()->activeSelf();
        }));
        return room;
    }
    // Keeps the room's own order, so comparing the result checks who leads and who was appended
    // last as well as who is present.
    static std::vector<uint32_t> Members(const UITeamBattlePanel& room) {
        std::vector<uint32_t> out;
        for (const auto& m : room.m_CachedRoommates) out.push_back(m.id());
        return out;
    }
    // Ids come out in the order the cache iterates, and the expected lists in the tests are
    // written in ascending order.
    static std::vector<uint32_t> Friends(const UITeamBattlePanel& room) {
        std::vector<uint32_t> out;
        for (const auto& [id, info] : room.m_CachedOnlineInfos) out.push_back(id);
        return out;
    }
    // Writes each request as its name followed by its JSON, so one string comparison covers the
    // type, the fields and the order of requests. The list grows until LobbyRequestSink::Clear is
    // called.
    static std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& r : LobbyRequestSink::Received())
            out.push_back(r.name + " " + Zestrun::PbMessages::ToJson(*r.message));
        return out;
    }

    std::filesystem::path m_DataDir;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<arena_scenes::RecordedScenes> m_Scenes;
    arenapeer::ArenaPeer peer;
    std::vector<pb::CmdConnect> connects;
    uint64_t sentBase = 0;
    Zestrun::UIMainScene* menu = nullptr;
};

// Three invitations, the third a repeat of the first inviter: two queued and
// shown one after the other; closing the first brings up the second, whose
// OK builds the confirmation of its room and leaves the overlay hidden.
TEST_F(TeamRoomTest, InvitationsShowOnePerInviterOneAfterTheOther) {
    Raise(RetCode::INVITE_JOIN_WAITIG_ROOM_ACK, Invite(9001, "Ann", 55));
    // The name holds a format placeholder on purpose. If it were used as part of the format
    // string, the shown message would lose the literal "{0}".
    Raise(RetCode::INVITE_JOIN_WAITIG_ROOM_ACK, Invite(9002, "{0}Bo", 56));
    Raise(RetCode::INVITE_JOIN_WAITIG_ROOM_ACK, Invite(9001, "Ann", 57));
    // The third invitation names room 57, not 55, so it is the inviter's id 9001 and not the room
    // that marks it as a repeat.
    ASSERT_EQ(Zestrun::RuntimeDataManager::InviteJoinRoomQueue->size(), 2u) << "the repeat is dropped";
    Zestrun::UINoticePanel* notice = Notice();
    ASSERT_TRUE(FramesUntil([&] { return notice->m_IsReadyFade() && notice->gameObject()->activeSelf(); }));
    Zestrun::UINoticeInvitePanel* card = notice->m_InvitePanel.Get();
    EXPECT_EQ(card->m_InviteJoinWaitingRoom.id(), 9001u);
    EXPECT_EQ(card->m_Msg->text(), CompositeFormat::Format(Text(TextResGroupEnum::Text, 12), std::string("Ann")));
    // The notice panel appears without becoming the navigator's showing panel, so the home panel
    // stays current beneath it.
    EXPECT_EQ(menu->m_ShowingPanel.Get(), menu->m_IndexPanel.Get()) << "an overlay over the home panel";

    EXPECT_TRUE(engine::UIDriver::Click("/Canvas/Menu/NoticePanel/InvitePanel/CloseButton").ok);
    // The same card object is filled again for the next invitation, within the click and without a
    // frame between, so the pointer taken earlier still serves.
    EXPECT_EQ(card->m_InviteJoinWaitingRoom.id(), 9002u);
    EXPECT_EQ(card->m_Msg->text(), CompositeFormat::Format(Text(TextResGroupEnum::Text, 12), std::string("{0}Bo")))
        << "the name is an argument, not a format";
    EXPECT_TRUE(Sent().empty()) << "closing builds nothing";
    // The overlay may be fading again after the first card was closed, so the test waits until it
    // is ready before pressing OK.
    ASSERT_TRUE(FramesUntil([&] { return notice->m_IsReadyFade(); }));
    EXPECT_TRUE(engine::UIDriver::Click("/Canvas/Menu/NoticePanel/InvitePanel/OkButton").ok);
    // Room 56 belongs to the second invitation. Sending 55 would mean that the card still held the
    // closed one.
    EXPECT_EQ(Sent(), std::vector<std::string>{R"(CmdConfirmJoinWaitingRoom {"WaitingRoomId":56})"});
    EXPECT_TRUE(Zestrun::RuntimeDataManager::InviteJoinRoomQueue->empty());
    EXPECT_FALSE(notice->gameObject()->activeSelf());
}

// A join fills the room in order with the own player last; the first member
// leads. Each showing starts empty, keeps the screen awake and builds the
// friends' state request; hiding brings the cached time-out back.
TEST_F(TeamRoomTest, AJoinFillsTheRoomAndTheShowingKeepsTheScreenAwake) {
    struct Case {
        std::vector<pb::OtherJoinWaitingRoom> others;
        std::vector<uint32_t> members;
        bool leader;
    };
    const Case cases[] = {
        {{}, {kOwnId}, true},  // empty Others: the own player alone leads
        {{Member(9002, "Bo"), Member(9005, "Cy")}, {9002, 9005, kOwnId}, false},
    };
    // Starts from 90, a value that differs from NeverSleep, so both the change on showing and the
    // return on hiding can be seen.
    ASSERT_TRUE(engine::Screen::SetSleepTimeout(90));
    for (const Case& c : cases) {
        // The leader is whoever stands first: with no others the list is just 4242 and the own
        // player leads, while 9002, 9005, 4242 makes 9002 the leader. Only the leader sees the
        // start button.
        UITeamBattlePanel* room = JoinRoom(c.others);
        EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
        EXPECT_TRUE(room->m_FriendPanel->activeSelf());
        EXPECT_FALSE(room->m_WinInfoPanel->activeSelf());
        EXPECT_NE(dynamic_cast<Zestrun::UIWinInfoSlot*>(room->m_WinDescScrollRect->m_ItemTemplate.Get()), nullptr);
        EXPECT_TRUE(room->m_WinDescScrollRect->m_DataList.empty()) << "the win list is bound empty";
        EXPECT_EQ(room->m_WaitingRoomId, 56u);
        EXPECT_EQ(Members(*room), c.members);
        EXPECT_EQ(room->m_IsLeader, c.leader);
        EXPECT_EQ(room->m_BtnStart->gameObject()->activeSelf(), c.leader);
        // Walks all boxes, including those past the last member: an unused box shows its plus icon
        // and an empty name.
        for (size_t i = 0; i < room->m_PlayerBoxList.size(); ++i) {
            Zestrun::UITeamPlayerSlot* slot = room->m_PlayerBoxList[i].Get();
            const bool member = i < c.members.size();
            EXPECT_EQ(slot->m_PlusIcon->activeSelf(), !member) << i;
            // The member test comes first because c.members has no entry i for an empty box. The
            // name check on the next line is ordered the same way.
            EXPECT_EQ(slot->m_CurBg->activeSelf(), member && c.members[i] == kOwnId) << i;
            EXPECT_EQ(slot->m_PlayerName->text(), !member ? "" : c.members[i] == kOwnId ? "Me" : room->m_CachedRoommates[i].nickname());
        }
        EXPECT_EQ(Sent(), std::vector<std::string>{R"(CmdListenFriendOnlineStatus {"Action":1})"});
        menu->BackToLastPanel();
        // The time-out is read only once the room is inactive, because leaving is a fade over
        // several frames and not a single step.
        ASSERT_TRUE(FramesUntil([&] { return HomeReady() && !room->gameObject()->activeSelf(); }));
        EXPECT_EQ(engine::Screen::sleepTimeout(), 90) << "the cached time-out is back";
        // Requests pile up across showings, so they are dropped here. The next row again expects
        // exactly one request.
        LobbyRequestSink::Clear();
    }
}

// Each result the room handles, with its payload, from a room of 9002 (the
// leader) and the own player, with friends 9003 and 9004 online and 9003
// selected.
TEST_F(TeamRoomTest, EachHandledResultChangesTheRoomAsItSays) {
    // members, friends, selected and matching give the whole state expected after the result. A
    // row therefore also proves that its result leaves the other parts alone.
    struct Case {
        const char* what;
        RetCode code;
        // Held through the protobuf base class, so that one table can carry payloads of different
        // types, each serialized by its own type.
        std::shared_ptr<google::protobuf::Message> payload;
        std::vector<uint32_t> members;
        std::vector<uint32_t> friends;
        uint32_t selected;
        bool matching;
    };
    // Two entries share id 9010. The first, "Dee", has to win, and the name is checked after the
    // loop's common checks because the id list alone cannot show which one was kept.
    auto list = std::make_shared<pb::OnlineInfoList>();
    *list->add_onlineinfos() = Friend(9010, "Dee");
    *list->add_onlineinfos() = Friend(9011, "Eve");
    *list->add_onlineinfos() = Friend(9010, "Dee again");
    auto online = [](uint32_t id, const char* name) { return std::make_shared<pb::OnlineInfo>(Friend(id, name, 1)); };
    auto offline = [](uint32_t id) {
        auto m = std::make_shared<pb::OfflineInfo>();
        m->set_id(id);
        return m;
    };
    // The flag decides how far the removal goes: without it only the target leaves, and with it
    // the member list ends up empty, the own player included.
    auto leave = [](uint32_t id, bool leader) {
        auto m = std::make_shared<pb::LeaveWaitingRoom>();
        m->set_waitingroomid(56);
        m->set_targetid(id);
        m->set_isleader(leader);
        return m;
    };
    auto stop = [](uint32_t id) {
        auto m = std::make_shared<pb::WaitingRoomStopMatchingResult>();
        m->set_startmatchingid(id);
        return m;
    };
    const std::vector<uint32_t> room = {9002, kOwnId};
    const Case cases[] = {
        {"5 with a duplicate keeps the first", RetCode::FRIEND_ONLINE_LIST, list, room, {9010, 9011}, 9003, false},
        {"6 adds", RetCode::FRIEND_ONLINE, online(9006, "New"), room, {9003, 9004, 9006}, 9003, false},
        {"6 replaces", RetCode::FRIEND_ONLINE, online(9004, "Renamed"), room, {9003, 9004}, 9003, false},
        {"7 of another friend", RetCode::FRIEND_OFFLINE, offline(9004), room, {9003}, 9003, false},
        {"7 of the selected friend", RetCode::FRIEND_OFFLINE, offline(9003), room, {9004}, 0, false},
        {"11 appends", RetCode::OTHER_JOIN_WAITING_ROOM_ACK, std::make_shared<pb::OtherJoinWaitingRoom>(Member(9007, "Fay")),
         {9002, kOwnId, 9007}, {9003, 9004}, 9003, false},
        {"12 removes the target", RetCode::LEAVE_WAITING_ROOM_ACK, leave(9002, false), {kOwnId}, {9003, 9004}, 9003, false},
        {"12 with IsLeader empties the room", RetCode::LEAVE_WAITING_ROOM_ACK, leave(9002, true), {}, {9003, 9004}, 9003, false},
        {"14 of the running matching", RetCode::WAITING_ROOM_STOP_MATCHING_ACK, stop(777), room, {9003, 9004}, 9003, false},
        {"14 of another matching", RetCode::WAITING_ROOM_STOP_MATCHING_ACK, stop(778), room, {9003, 9004}, 9003, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row builds the state again, since the previous one changed it. The selected friend
        // is a static value and would otherwise carry over, for example as 0 after the row in
        // which the selected friend goes offline.
        UITeamBattlePanel* panel = JoinRoom({Member(9002, "Bo")});
        pb::OnlineInfoList two;
        *two.add_onlineinfos() = Friend(9003, "Cat");
        *two.add_onlineinfos() = Friend(9004, "Dan");
        Raise(RetCode::FRIEND_ONLINE_LIST, two);
        *UITeamBattlePanel::m_TempSelectedFriendId = 9003;
        // The two stop rows need a running matching with id 777. A stop for 777 ends it, and a
        // stop for 778 leaves it running. The other rows never start one, so they expect no
        // matching.
        if (c.code == RetCode::WAITING_ROOM_STOP_MATCHING_ACK) {
            pb::WaitingRoomStartMatchingResult start;
            start.set_startmatchingid(777);
            Raise(RetCode::WAITING_ROOM_START_MATCHING_ACK, start);
        }
        // Capturing starts after the set-up results, because the friend list raised above is
        // logged under the same name and could otherwise be counted too.
        engine::LogCapture log;
        Zestrun::EventManager::I()->TriggerEvent(c.code, Result(c.code, c.payload->SerializeAsString()));
        EXPECT_EQ(Members(*panel), c.members);
        EXPECT_EQ(Friends(*panel), c.friends);
        EXPECT_EQ(panel->m_FriendCount->text(), std::to_string(c.friends.size()));
        EXPECT_EQ(*UITeamBattlePanel::m_TempSelectedFriendId, c.selected);
        EXPECT_EQ(panel->m_IsMatching, c.matching);
        EXPECT_EQ(panel->m_SearchObj->activeSelf(), c.matching);
        // The friend results are expected to be logged exactly once, by name and with their JSON.
        // The other results have no log line checked here.
        if (c.code == RetCode::FRIEND_ONLINE_LIST || c.code == RetCode::FRIEND_ONLINE || c.code == RetCode::FRIEND_OFFLINE)
            EXPECT_EQ(log.Count(engine::LogLevel::Info,
                                Zestrun::LobbyResultName(c.code) + ": " + Zestrun::PbMessages::ToJson(*c.payload)),
                      1);
        if (c.code == RetCode::FRIEND_ONLINE_LIST) EXPECT_EQ(panel->m_CachedOnlineInfos.at(9010)->nickname(), "Dee");
        // When the room empties, the panel goes back to the home panel by itself. Calling
        // BackToLastPanel as well would mix the test's own navigation with the one being tested.
        if (c.code == RetCode::LEAVE_WAITING_ROOM_ACK && c.members.empty()) {
            ASSERT_TRUE(FramesUntil([&] { return HomeReady() && !panel->gameObject()->activeSelf(); }))
                << "back to the home panel";
        } else {
            menu->BackToLastPanel();
            ASSERT_TRUE(FramesUntil([&] { return HomeReady() && !panel->gameObject()->activeSelf(); }));
        }
    }
}

// The rows hold the cached records themselves, not copies, so each case
// checks that what a row shows is the cache's record of the moment: after
// a rename, after the shown record is removed, when a row's bind raises a
// result that rebinds the list (the record being bound removed, another
// renamed) and when that bind hides the room. A record replaced or removed
// while something still holds a row's data stays readable (ASan watches).
TEST_F(TeamRoomTest, FriendRowsShowTheCachedRecordsThroughRenamesRemovalsAndNestedResults) {
    // Says what happens inside the bind of friend 9003, while the list is still working through
    // the outer result.
    enum class During { Nothing, RemoveBound, RenameOther, HideRoom };
    struct Case {
        const char* what;
        During during;
        std::vector<std::string> names;  // the rows after the result, in order
    };
    // The outer result always renames 9003 to "Cat 2", and the names give the rows left once the
    // nested result is done. When the bind removes 9003, its new name never stays on screen and
    // only "Dan" and "Eve" remain.
    const Case cases[] = {
        {"a rename", During::Nothing, {"Cat 2", "Dan", "Eve"}},
        {"a bind removes the record it binds", During::RemoveBound, {"Dan", "Eve"}},
        {"a bind renames another friend", During::RenameOther, {"Cat 2", "Dan 2", "Eve"}},
        {"a bind hides the room", During::HideRoom, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITeamBattlePanel* room = JoinRoom({Member(9002, "Bo")});
        pb::OnlineInfoList three;
        *three.add_onlineinfos() = Friend(9003, "Cat");
        *three.add_onlineinfos() = Friend(9004, "Dan");
        *three.add_onlineinfos() = Friend(9005, "Eve");
        Raise(RetCode::FRIEND_ONLINE_LIST, three);
        Zestrun::LoopVerticalScrollRect* list = room->m_FriendScrollRect.Get();
        ASSERT_EQ(list->cells().size(), 3u);
        // A copy of the first row's data, which shares ownership of the friend record. It keeps
        // the old "Cat" record alive after the cache has put a new one in its place.
        const std::any held = list->cells()[0]->m_SlotData;  // kept past the record's replacement

        bool raised = false;
        // Installed after the first list is bound, so it fires only for the rename below. It is
        // called for each cell that is bound, and the tests on the row and its record pick out
        // friend 9003.
        list->OnSetupItemFinish = Zestrun::LoopScrollRect::SlotAction([&](Zestrun::UIScrollItemSlotBase* cell) {
            auto* row = dynamic_cast<Zestrun::UITeamBattleFriendSlot*>(cell);
            if (c.during == During::Nothing || raised || !row || !row->Info() || row->Info()->id() != 9003) return;
            // Set before the nested result is raised, because that result binds the list again and
            // so calls this function again. Without the flag, the row that renames another friend
            // would meet 9003 each time and never stop recursing.
            raised = true;
            if (c.during == During::RemoveBound) {
                pb::OfflineInfo gone;
                gone.set_id(9003);
                Raise(RetCode::FRIEND_OFFLINE, gone);
            } else if (c.during == During::RenameOther) {
                Raise(RetCode::FRIEND_ONLINE, Friend(9004, "Dan 2"));
            } else if (c.during == During::HideRoom) {
                // Switches the object off directly instead of going through the navigator, so the
                // room disappears in the middle of a bind without any fade.
                room->gameObject()->SetActive(false);
            }
        });
        // This rename starts the sequence: it replaces the record of 9003, binds the rows and so
        // triggers the function above. The flag is checked next, so a row whose nested result
        // never fired cannot pass unnoticed.
        Raise(RetCode::FRIEND_ONLINE, Friend(9003, "Cat 2"));
        EXPECT_EQ(raised, c.during != During::Nothing);

        std::vector<std::string> names;
        // Each remaining row is checked twice over: its text against its record's nickname, and
        // its record pointer against the cache's pointer. An equal copy would pass the first check
        // but not the second.
        for (const auto& ref : list->cells()) {
            auto* row = dynamic_cast<Zestrun::UITeamBattleFriendSlot*>(ref.Get());
            ASSERT_TRUE(row && row->Info());
            names.push_back(row->m_PlayerName->text());
            EXPECT_EQ(row->Info()->nickname(), row->m_PlayerName->text());
            ASSERT_TRUE(room->m_CachedOnlineInfos.contains(row->Info()->id()));
            EXPECT_EQ(row->Info(), room->m_CachedOnlineInfos.at(row->Info()->id()).get()) << "the cache's own record";
        }
        EXPECT_EQ(names, c.names);
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // next assertion can report it.
        const auto* old = std::any_cast<Zestrun::FriendRecord>(&held);
        ASSERT_TRUE(old && *old);
        // Still "Cat" and not "Cat 2": an update puts a new record into the cache and does not
        // edit the old one in place.
        EXPECT_EQ((*old)->nickname(), "Cat") << "the replaced record, unchanged";

        // The function refers to locals of this loop pass, raised among them, and the list is used
        // again in the next pass. It has to be removed before those locals go out of scope.
        list->OnSetupItemFinish = {};
        if (c.during == During::HideRoom) break;  // the last case: the navigator still names the room
        menu->BackToLastPanel();
        ASSERT_TRUE(FramesUntil([&] { return HomeReady() && !room->gameObject()->activeSelf(); }));
    }
}

// The friend cells: a press selects the friend and greys the others; the
// state text follows OnlineState; the invite button builds the invitation
// of the selected friend, and nothing once that friend went offline.
TEST_F(TeamRoomTest, AFriendCellSelectsAndTheInviteGoesToTheSelectedFriendOnly) {
    // The same two friends are followed through three presses of the invite button: before a
    // selection, with 9003 selected, and after 9003 has gone offline. Only the second press may
    // add a request.
    UITeamBattlePanel* room = JoinRoom({Member(9002, "Bo")});
    pb::OnlineInfoList two;
    *two.add_onlineinfos() = Friend(9003, "Cat");
    *two.add_onlineinfos() = Friend(9004, "Dan", 3);
    Raise(RetCode::FRIEND_ONLINE_LIST, two);
    Frame();
    const auto& cells = room->m_FriendScrollRect->cells();
    ASSERT_EQ(cells.size(), 2u);
    auto* first = dynamic_cast<Zestrun::UITeamBattleFriendSlot*>(cells[0].Get());
    auto* second = dynamic_cast<Zestrun::UITeamBattleFriendSlot*>(cells[1].Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_PlayerState->text(), Text(TextResGroupEnum::Text, 15));
    EXPECT_EQ(second->m_PlayerState->text(), Text(TextResGroupEnum::Text, 16));
    EXPECT_TRUE(first->m_GrayBg->activeSelf());
    // Showing the room has already recorded its request for the friends' states. It is dropped so
    // that the list holds invitations alone.
    LobbyRequestSink::Clear();
    EXPECT_TRUE(engine::UIDriver::Click("/Canvas/Menu/TeamBattlePanel/FriendPanel/InviteButton").ok);
    EXPECT_TRUE(Sent().empty()) << "no friend selected";

    // The path is built from the name the cell object has at run time, so the test does not depend
    // on how the list names its cells.
    const std::string cellPath = "/Canvas/Menu/TeamBattlePanel/FriendPanel/FriendList/Content/" + first->gameObject()->GetName();
    EXPECT_TRUE(engine::UIDriver::Click(cellPath).ok);
    EXPECT_EQ(*UITeamBattlePanel::m_TempSelectedFriendId, 9003u);
    // Both pointers were taken before the press and are read after it, so this also relies on the
    // redraw using the same cell objects again.
    EXPECT_FALSE(first->m_GrayBg->activeSelf()) << "the list was redrawn";
    EXPECT_TRUE(second->m_GrayBg->activeSelf());
    EXPECT_TRUE(engine::UIDriver::Click("/Canvas/Menu/TeamBattlePanel/FriendPanel/InviteButton").ok);
    EXPECT_EQ(Sent(), std::vector<std::string>{R"(CmdInviteJoinWaitingRoom {"TargetId":9003})"});

    pb::OfflineInfo gone;
    gone.set_id(9003);
    Raise(RetCode::FRIEND_OFFLINE, gone);
    EXPECT_TRUE(engine::UIDriver::Click("/Canvas/Menu/TeamBattlePanel/FriendPanel/InviteButton").ok);
    // The sink was not cleared after the successful invitation, so a count of 1 means that the
    // last press added nothing.
    EXPECT_EQ(Sent().size(), 1u) << "offline while selected: no selection, no invitation";
}

// Matching: the start connects in team mode with the stored matching id;
// an end report while matching connects again (once per report); fading
// the room out while matching stops it and disconnects, and that end
// report connects nothing.
TEST_F(TeamRoomTest, MatchingConnectsInTeamModeAndReconnectsOnlyWhileMatching) {
    // With no other members the own player leads the room, which the later check that the search
    // button can be pressed depends on.
    UITeamBattlePanel* room = JoinRoom({});
    pb::WaitingRoomStartMatchingResult start;
    start.set_startmatchingid(777);
    Raise(RetCode::WAITING_ROOM_START_MATCHING_ACK, start);
    // The wait is on the peer's side: the message must have been sent, received and decoded, not
    // just requested by the room.
    ASSERT_TRUE(FramesUntil([&] { return connects.size() == 1; })) << "the connect frame reached the peer";
    EXPECT_EQ(connects[0].mode(), 1u);
    EXPECT_EQ(connects[0].startmatchingid(), 777u);
    EXPECT_EQ(connects[0].name(), "Me");
    EXPECT_EQ(Zestrun::RuntimeDataManager::WaitingRoomStartMatchingResult->startmatchingid(), 777u);
    EXPECT_FALSE(room->m_BtnStart->gameObject()->activeSelf());
    EXPECT_TRUE(room->m_SearchObj->activeSelf());
    EXPECT_TRUE(room->m_SearchBtn->interactable()) << "the leader may cancel";

    // The server stops answering: the liveness deadline passes, the client
    // reports the end once, and the room connects again in team mode.
    Zestrun::NetworkManager* link = Zestrun::NetworkManager::I();
    // Taken while the first connection is up, as the base for counting: one more means exactly one
    // reconnect, and an unchanged value later means none.
    const uint64_t generation = link->Generation();
    ASSERT_TRUE(room->m_IsMatching);
    int ends = 0;
    // Counts the end reports separately from the connects, so the test can tell one report causing
    // one connect from several reports or several connects.
    link->OnDisconnectd.Add(engine::Delegate<void()>([&] { ++ends; }));
    peer.SetSilent(true);
    // Allows 1200 frames, 20 seconds of game time, for the liveness deadline to pass, and stops at
    // the first end report.
    ASSERT_TRUE(FramesUntil([&] { return ends == 1; }, 1200));
    EXPECT_EQ(link->Generation(), generation + 1) << "one reconnect for the end report";
    // The peer answers again, so the reconnect can get through. The second connect has to carry
    // the same mode and matching id as the first.
    peer.SetSilent(false);
    ASSERT_TRUE(FramesUntil([&] { return connects.size() == 2; }));
    EXPECT_EQ(connects[1].mode(), 1u);
    EXPECT_EQ(connects[1].startmatchingid(), 777u);

    menu->BackToLastPanel();  // fades the room out: matching stops here
    // Read directly after the call with no frame between, so matching must stop when the fade
    // begins and not when it ends.
    EXPECT_FALSE(room->m_IsMatching);
    EXPECT_FALSE(room->m_SearchObj->activeSelf());
    ASSERT_TRUE(FramesUntil([&] { return HomeReady() && ends == 2; }, 600)) << "the disconnect's end report";
    // Thirty more frames give a mistaken reconnect time to appear. Checking at once could pass
    // before it had started.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(link->Generation(), generation + 1) << "not matching: the end report connects nothing";
    EXPECT_EQ(connects.size(), 2u);
}

// The listener's fail popup: Action 1 shows text Param1 of Popup centred;
// an index the table lacks shows the missing-text form with a warning;
// any other action shows nothing.
TEST_F(TeamRoomTest, TheFailPopupShowsItsPopupTextAndNamesAMissingOne) {
    struct Case {
        uint32_t action, param1;
        std::string shown;  // "" for no popup
        int warnings;
    };
    // Popup entry 25 is the last and 26 the first missing one. The value 4294967295 is the
    // greatest a 32-bit unsigned number can hold, and its text must show it in full and not as -1.
    // The last row uses the valid entry 25, so only the action can keep the popup away.
    const Case cases[] = {
        {1, 24, Text(TextResGroupEnum::Popup, 24), 0},
        {1, 25, Text(TextResGroupEnum::Popup, 25), 0},
        {1, 26, "TEXT_Popup_26", 1},  // one past the table's last
        {1, 9999, "TEXT_Popup_9999", 1},
        {1, 4294967295u, "TEXT_Popup_4294967295", 1},
        {2, 25, "", 0},
    };
    auto* confirm = dynamic_cast<Zestrun::ConfirmPanel*>(Zestrun::PopupPanel::Instance()->GetConfirmPanel());
    ASSERT_NE(confirm, nullptr);
    for (const Case& c : cases) {
        // A new capture for each row keeps one row's warning out of the next row's count.
        engine::LogCapture log;
        pb::FailResultAction fail;
        fail.set_action(c.action);
        fail.set_param1(c.param1);
        Raise(RetCode::FAIL_POPUP, fail);
        EXPECT_EQ(confirm->IsDisplay(), !c.shown.empty()) << c.param1;
        if (!c.shown.empty()) {
            EXPECT_EQ(confirm->m_DescText->text(), c.shown);
            EXPECT_EQ(confirm->m_DescText->alignment(), engine::TextAnchor::MiddleCenter);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Popup text"), c.warnings) << c.param1;
        // The same popup serves all rows, so it is closed and given two frames. Otherwise the last
        // row, which expects no popup, could still see the previous one.
        confirm->Hide();
        Frame();
        Frame();
    }
}

// A payload cut short is not its message: for every handled result the
// result is logged by name and dropped, the screens unchanged.
TEST_F(TeamRoomTest, ATruncatedPayloadIsLoggedByItsResultAndDropped) {
    // One room serves all ten results. Since none of them may change anything, the state checked
    // after each is also the start of the next, and nothing has to be built again.
    UITeamBattlePanel* room = JoinRoom({Member(9002, "Bo")});
    LobbyRequestSink::Clear();
    pb::WaitingRoomStartMatchingResult start;
    start.set_startmatchingid(777);
    pb::FailResultAction fail;
    fail.set_action(1);
    fail.set_param1(25);
    auto offline = std::make_shared<pb::OfflineInfo>();
    offline->set_id(9003);
    auto leave = std::make_shared<pb::LeaveWaitingRoom>();
    leave->set_targetid(9002);
    leave->set_isleader(true);
    pb::OnlineInfoList list;
    *list.add_onlineinfos() = Friend(9003, "Cat");
    // Each payload would have a visible effect if it were accepted: a join of room 60 would
    // replace 56, a leave with the leader flag would empty the room, and a start would set
    // matching and connect.
    const std::pair<RetCode, std::string> results[] = {
        {RetCode::FAIL_POPUP, fail.SerializeAsString()},
        {RetCode::FRIEND_ONLINE_LIST, list.SerializeAsString()},
        {RetCode::FRIEND_ONLINE, Friend(9003, "Cat").SerializeAsString()},
        {RetCode::FRIEND_OFFLINE, offline->SerializeAsString()},
        {RetCode::INVITE_JOIN_WAITIG_ROOM_ACK, Invite(9001, "Ann", 55).SerializeAsString()},
        {RetCode::JOIN_WAITING_ROOM_ACK, Join(60, {Member(9009, "Ivy")}).SerializeAsString()},
        {RetCode::OTHER_JOIN_WAITING_ROOM_ACK, Member(9007, "Fay").SerializeAsString()},
        {RetCode::LEAVE_WAITING_ROOM_ACK, leave->SerializeAsString()},
        {RetCode::WAITING_ROOM_START_MATCHING_ACK, start.SerializeAsString()},
        {RetCode::WAITING_ROOM_STOP_MATCHING_ACK, start.SerializeAsString()},
    };
    auto* confirm = dynamic_cast<Zestrun::ConfirmPanel*>(Zestrun::PopupPanel::Instance()->GetConfirmPanel());
    for (const auto& [code, bytes] : results) {
        const std::string name = Zestrun::LobbyResultName(code);
        SCOPED_TRACE(name);
        // An empty payload has no last byte to cut: size() - 1 would wrap round to a huge count
        // and substr would return the empty string unchanged.
        ASSERT_FALSE(bytes.empty());
        engine::LogCapture log;
        // Dropping one byte leaves the last field unfinished, so decoding has to fail. The
        // matching id 777, for example, takes two bytes as a protobuf varint, and the first alone
        // announces another that never comes.
        Zestrun::EventManager::I()->TriggerEvent(code, Result(code, bytes.substr(0, bytes.size() - 1)));
        // Exactly one warning, starting with the result's own name, is expected, so a dropped
        // result can be traced in the log.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, name + ": the payload is not a"), 1);
        EXPECT_EQ(Members(*room), (std::vector<uint32_t>{9002, kOwnId}));
        EXPECT_TRUE(Friends(*room).empty());
        EXPECT_EQ(room->m_WaitingRoomId, 56u);
        EXPECT_FALSE(room->m_IsMatching);
        EXPECT_TRUE(Zestrun::RuntimeDataManager::InviteJoinRoomQueue->empty());
        EXPECT_FALSE(Notice()->gameObject()->activeSelf());
        EXPECT_FALSE(confirm->IsDisplay());
        // The showing panel must still be the room: neither the truncated leave nor the truncated
        // invitation may move the navigator.
        EXPECT_EQ(menu->m_ShowingPanel.Get(), room);
        EXPECT_TRUE(connects.empty());
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
