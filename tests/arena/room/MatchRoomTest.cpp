// The room replica on the realtime client against the peer's seeded match:
// each frame is one 20 ms physics step, after which the wire settles, so
// the run is the same every time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/Clock.h"
#include "engine/core/time/Time.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetMessage.h"
#include "tests/arena/room/MatchRoomFixture.h"
#include "tests/arena/room/RoomWithContent.h"
#include "tests/servers/arena/MatchRoom.h"
#include "tests/servers/arena/WireSettle.h"

namespace {

using Zestrun::DummyUnit;
using Zestrun::LobbyManager;

using MatchRoomTest = arena_room::MatchRoomFixture;

TEST_F(MatchRoomTest, TheReplicaPlaysTheSeededMatchAndItsHitReportIsAnsweredOnce) {
    ASSERT_NO_FATAL_FAILURE(JoinAndStart());
    for (uint32_t i : {7u, 8u, 9u, 10u, 11u}) EXPECT_NE(UnitOf(i), nullptr) << "unit " << i;
    EXPECT_EQ(room->PlayerIndex, 7u);
    EXPECT_EQ(room->m_LobbyCrystalMap.size(), 1u);
    EXPECT_EQ(room->m_LobbyAIMap.size(), 2u) << "the two bots handed to the client";

    // The remote players walk from their seats by the relayed snapshots.
    const engine::Vector3 seat = UnitOf(8)->transform()->position();
    for (int i = 0; i < 100; ++i) Frame();
    const engine::Vector3 now = UnitOf(8)->transform()->position();
    EXPECT_GT(std::hypot(now.x - seat.x, now.z - seat.z), 1.0f);

    // A hit of the client's on 8, reported by both sides of the bullet: one
    // answer, the replica's unit 8 at the HP the peer keeps.
    const uint32_t victim = match.Members().at(8).deadSince < 0 ? 8 : 9;
    ASSERT_LT(match.Members().at(victim).deadSince, 0);
    const int32_t before = match.Members().at(victim).hp;
    room->OnPlayerSuccessHit(7, victim, 900, 0);
    room->OnPlayerSuccessHit(7, victim, 900, 0);
    ASSERT_TRUE(FramesUntil([&] { return match.Count(27) >= 2; }, 20));
    Frame();
    const int32_t after = match.Members().at(victim).hp;
    EXPECT_EQ(after, before - arenapeer::MatchRoom::kDamage);
    EXPECT_EQ(match.Members().at(7).hits, 1u);
    // The peer's HP message reaches the replica at a frame start; KCP's
    // flush runs on its own millisecond clock, so on a loaded machine that
    // can be a frame later than the answer.
    const auto hpAlike = [&] {
        return UnitOf(victim)->m_UnitAttrib->curhp() ==
               static_cast<uint32_t>(std::max(match.Members().at(victim).hp, 0));
    };
    EXPECT_TRUE(FramesUntil(hpAlike, 5)) << "replica " << UnitOf(victim)->m_UnitAttrib->curhp() << ", peer "
                                         << match.Members().at(victim).hp;

    // To the end: ranks, FINISHED and the leave, which cleans the replica.
    ASSERT_TRUE(FramesUntil([&] { return match.State() == 3; }, 1500));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(match.Sent(34), 10);
    EXPECT_GT(match.Sent(29), 0);
    EXPECT_GT(match.Sent(37), 0);
    EXPECT_EQ(match.Sent(9), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The match fixture on a team battle room.
class TeamBattleTest : public MatchRoomTest {
protected:
    TeamBattleTest() : MatchRoomTest([] {
        arenapeer::MatchRoom::Options o;
        o.teamBattle = true;
        return o;
    }()) {}
};

// The team battle: mode 1 whatever the client asked, teams 7, 9, 11 and
// 8, 10, no hit within a team, 120 s left at PLAYING, lowered by 1 each
// second of play, FINISHED when it reaches 0.
TEST_F(TeamBattleTest, TwoTeamsPlayOneHundredTwentySecondsWithoutHitsWithinATeam) {
    ASSERT_NO_FATAL_FAILURE(JoinAndStart());
    EXPECT_EQ(room->RoomOption->mode(), 1u);
    EXPECT_NEAR(room->TimeLeft(), 120.0f, 0.1f);
    const struct {
        uint32_t a, b;
        bool same;
    } pairs[] = {{7, 9, true}, {7, 11, true}, {9, 11, true}, {8, 10, true}, {7, 8, false}, {7, 10, false}, {9, 8, false}, {11, 10, false}};
    for (const auto& p : pairs) EXPECT_EQ(room->IsSameTeam(p.a, p.b), p.same) << p.a << " and " << p.b;

    // A hit report on a teammate is not counted (the replica sends none, so
    // it is sent here as a faulty client would); on the other team it is.
    const auto report = [&](uint32_t victim, uint32_t bullet) {
        Pb::CmdReportBulletHit hit;
        hit.set_playerindex(7);
        hit.set_victimplayerindex(victim);
        hit.set_bulletindex(bullet);
        link->Send(Zestrun::NetMessage::ToBytes(27, hit));
    };
    report(9, 900);
    report(match.Members().at(8).deadSince < 0 ? 8 : 10, 901);
    ASSERT_TRUE(FramesUntil([&] { return match.Count(27) >= 2; }, 20));
    EXPECT_EQ(match.Members().at(7).hits, 1u);

    // The peer's clock: 119 one second into play, FINISHED 119 s later.
    ASSERT_TRUE(FramesUntil([&] { return match.TimeLeft() == 119; }, 60));
    int frames = 0;
    while (match.State() == 2 && frames < 6100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(match.State(), 3);
    EXPECT_EQ(match.TimeLeft(), 0);
    EXPECT_EQ(frames, 119 * 50);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

arenapeer::MatchRoom::Options PeerBots() {
    arenapeer::MatchRoom::Options o;
    o.peerPlaysBots = true;
    o.matchFrames = 300;
    return o;
}

class PeerBotsTest : public MatchRoomTest {
protected:
    PeerBotsTest() : MatchRoomTest(PeerBots()) {}
};

// On the replay road the peer plays the bots: none is handed over, they
// walk by its snapshots; a transform gets its buff and the buff's end.
TEST_F(PeerBotsTest, ThePeerWalksTheBotsAndATransformGetsABuffAndItsEnd) {
    ASSERT_NO_FATAL_FAILURE(JoinAndStart());
    EXPECT_EQ(match.Sent(45), 0);
    EXPECT_TRUE(room->m_LobbyAIMap.empty());
    const engine::Vector3 seat = UnitOf(10)->transform()->position();
    Pb::CmdTransform transform;
    transform.set_playerindex(7);
    link->Send(Zestrun::NetMessage::ToBytes(24, transform));
    ASSERT_TRUE(FramesUntil([&] { return match.Sent(30) == 1; }, 20));
    EXPECT_EQ(match.Sent(31), 0);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(match.Sent(31), 1) << "the buff ends 2 s later";
    const engine::Vector3 now = UnitOf(10)->transform()->position();
    EXPECT_GT(std::hypot(now.x - seat.x, now.z - seat.z), 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

arenapeer::MatchRoom::Options ScriptedDeaths() {
    arenapeer::MatchRoom::Options o;
    o.ownRevives = 1;
    o.ownDeaths = 2;
    o.finishes = false;
    o.matchFrames = 600;
    return o;
}

class ScriptedDeathsTest : public MatchRoomTest {
protected:
    ScriptedDeathsTest() : MatchRoomTest(ScriptedDeaths()) {}
};

// The result road's room: the client's revives in its join, its deaths
// after the first ranking and 5 s after a revive, a revive answered with
// one fewer, and no end of the room.
TEST_F(ScriptedDeathsTest, TheClientDiesAfterTheRankingRevivesWithOneFewerAndTheRoomDoesNotEnd) {
    ASSERT_NO_FATAL_FAILURE(JoinAndStart());
    LobbyManager::LobbyPlayer* own = room->GetLobbyPlayer(7);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_ReviveCount, 1u) << "the revives of the join";
    const auto dead = [&] { return UnitOf(7)->m_UnitAttrib->curhp() == 0; };
    ASSERT_TRUE(FramesUntil([&] { return match.Sent(34) > 0; }, 200));
    EXPECT_EQ(match.Members().at(7).deaths, 1u) << "the death follows the first ranking at once";
    ASSERT_TRUE(FramesUntil(dead, 5));
    EXPECT_GE(match.Sent(29), 1);

    Pb::CmdRevive revive;
    revive.set_isrealrevive(true);
    link->Send(Zestrun::NetMessage::ToBytes(36, revive));
    ASSERT_TRUE(FramesUntil([&] { return !dead(); }, 20));
    EXPECT_EQ(UnitOf(7)->m_UnitAttrib->curhp(), static_cast<uint32_t>(arenapeer::MatchRoom::kMaxHp));
    EXPECT_EQ(own->m_ReviveCount, 0u) << "one revive fewer";
    const uint32_t revivedAt = match.RoomFrame();

    ASSERT_TRUE(FramesUntil([&] { return match.Members().at(7).deaths == 2; }, 300));
    const uint32_t gap = match.RoomFrame() - revivedAt;
    EXPECT_GE(gap, 245u);
    EXPECT_LE(gap, 255u) << "the next death 5 s after the revive";
    // No third death, and past the end of play no FINISHED and no leave.
    for (int i = 0; i < 700; ++i) Frame();
    EXPECT_EQ(match.Members().at(7).deaths, 2u);
    EXPECT_EQ(match.State(), 2);
    EXPECT_EQ(match.Sent(13), 1) << "only PLAYING";
    EXPECT_EQ(match.Sent(9), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
