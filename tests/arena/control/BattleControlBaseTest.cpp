/*
 * Checks when a bot's control hands a unit snapshot to the network queue and when it holds one
 * back. Each test sets up member 8 beside the own member 7, passes hand-made snapshots or raises
 * events on the unit, then reads the result or the queued frames. The control keeps the last
 * snapshot it sent as a reference for the next one, so the tests either clear that reference or
 * build on it. The later tests cover reports of hits, transforms and traps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "arena/control/BattleAIControl.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetCommandId.h"
#include "tests/arena/control/BattleControlFixture.h"

namespace {

using Zestrun::ActionEnum;
using Zestrun::BattleAIControl;
using Zestrun::DummyUnit;
using Id = Zestrun::NetCommandId;
constexpr uint16_t kMove = static_cast<uint16_t>(Id::SYS_AI_MOVE);

// The face vector and para1 to para3 are left unset and read as protobuf's default of 0, so two
// snapshots from here differ only in what the arguments say.
Pb::CmdUnitSnapShot Snap(uint32_t frame, float mx, float mz, float x, float z, ActionEnum state) {
    Pb::CmdUnitSnapShot s;
    s.set_playerindex(8);
    s.set_frameindex(frame);
    s.set_movevecx(mx);
    s.set_movevecz(mz);
    s.mutable_transformattrib()->set_xpos(x);
    s.mutable_transformattrib()->set_zpos(z);
    s.set_curstate(static_cast<uint32_t>(state));
    return s;
}

// A bot control on member 8, driven by hand: no frames run, the room's
// frame index is set for each snapshot.
class SnapshotSendingTest : public ::testing::Test, protected arena_control::ControlFixture {
protected:
    void SetUp() override {
        ASSERT_NE(room, nullptr);
        room->PlayerIndex = 7;
        room->InstantiateDummuUnit(arena_control::Member(7, -5, 0));
        room->InstantiateDummuUnit(arena_control::Member(8, 0, 0));
        unit = room->UnitOf(8);
        ASSERT_NE(unit, nullptr);
        control = unit->gameObject()->AddComponent<BattleAIControl>();
        control->AssignPlayerAI(unit);
        // Drops what creating the two members may have queued, so each test counts from zero.
        TakeSent();
    }
    // Sends one snapshot per frame from `first` to `last`, the unit at
    // speed factor x base speed along +z; returns the frames that were sent.
    std::vector<uint32_t> Walk(uint32_t first, uint32_t last, float speedFactor, float mz) {
        std::vector<uint32_t> sent;
        // Distance covered in one frame. At factor 1 it matches what the receivers extrapolate
        // from the base speed; at 1.3 the unit gains 30 percent of a step on them with each frame.
        const float step = unit->m_MovementSpeed * speedFactor * engine::Time::fixedDeltaTime();
        for (uint32_t f = first; f <= last; ++f) {
            room->m_FrameIndex = f;
            const float z = step * static_cast<float>(f - first) * mz;
            if (control->SendUnitSnapShot(kMove, Snap(f, 0, mz, 0, z, mz != 0 ? ActionEnum::WALK : ActionEnum::IDLE),
                                          false))
                sent.push_back(f);
        }
        return sent;
    }

    DummyUnit* unit = nullptr;
    BattleAIControl* control = nullptr;
};

TEST_F(SnapshotSendingTest, SteadyUnitsSendOneSnapshotInTenAndABuffSendsMoreOften) {
    EXPECT_EQ(Walk(100, 120, 1, 0), (std::vector<uint32_t>{100, 110, 120})) << "standing";
    EXPECT_EQ(Walk(200, 220, 1, 1), (std::vector<uint32_t>{200, 210, 220})) << "walking at the base speed";
    // Each walk covers 21 frames and sends 3, so 18 are held back; two walks make 36.
    EXPECT_EQ(control->m_SuppressedCount, 36u);
    const std::vector<uint32_t> buffed = Walk(300, 320, 1.3f, 1);
    // Three would be the plain ten-frame rhythm of the walks above; more than that shows the
    // position gap forcing extra sends.
    ASSERT_GT(buffed.size(), 3u) << "a speed buff runs ahead of the receivers' extrapolation";
    for (size_t i = 1; i < buffed.size(); ++i) EXPECT_LT(buffed[i] - buffed[i - 1], 10u);
    const auto frames = TakeSent();
    ASSERT_EQ(frames.size(), 6u + buffed.size());
    for (const auto& f : frames) EXPECT_EQ(f.id, kMove);
}

TEST_F(SnapshotSendingTest, StateChangesForcedReportsAndFramesThatWentBackAlwaysSend) {
    struct Case {
        const char* name;
        uint32_t frame;
        Pb::CmdUnitSnapShot next;
        bool forced;
        bool sent;
    };
    const Case cases[] = {
        {"same standing snapshot", 51, Snap(51, 0, 0, 0, 0, ActionEnum::IDLE), false, false},
        {"NONE counts as the same state", 51, Snap(51, 0, 0, 0, 0, ActionEnum::NONE), false, false},
        {"a new state", 51, Snap(51, 0, 0, 0, 0, ActionEnum::WALK), false, true},
        {"forced", 51, Snap(51, 0, 0, 0, 0, ActionEnum::IDLE), true, true},
        {"frame index went backwards", 40, Snap(40, 0, 0, 0, 0, ActionEnum::IDLE), false, true},
        {"ten frames old", 60, Snap(60, 0, 0, 0, 0, ActionEnum::IDLE), false, true},
        {"nine frames old", 59, Snap(59, 0, 0, 0, 0, ActionEnum::IDLE), false, false},
        {"face vector not compared", 51, [] {
             auto s = Snap(51, 0, 0, 0, 0, ActionEnum::IDLE);
             s.mutable_transformattrib()->set_facevecx(1);
             return s;
         }(), false, false},
        {"a moved position", 51, Snap(51, 0, 0, 1, 0, ActionEnum::IDLE), false, true},
    };
    for (const Case& c : cases) {
        // Without a reference the next snapshot goes out, so every case is compared with the same
        // idle snapshot at frame 50 and not with the case before.
        control->m_LastSnapShot.reset();
        room->m_FrameIndex = 50;
        ASSERT_TRUE(control->SendUnitSnapShot(kMove, Snap(50, 0, 0, 0, 0, ActionEnum::IDLE), false));
        room->m_FrameIndex = c.frame;
        EXPECT_EQ(control->SendUnitSnapShot(kMove, c.next, c.forced), c.sent) << c.name;
        // The reference moves only when a snapshot is sent. After the held-back one at frame 59 it
        // is still 50, so age is counted from what was really sent.
        EXPECT_EQ(control->m_LastSnapShot->frameindex(), c.sent ? c.frame : 50u) << c.name;
    }
}

TEST_F(SnapshotSendingTest, ATurnOfTheMoveVectorSendsOnceTheSteeringTermPassesItsBound) {
    // (0, 1) -> (1, 0): |dV| = 1.414, so T x |dV| >= 0.05 from T = 0.0354 s.
    const auto last = Snap(10, 0, 1, 0, 0, ActionEnum::WALK);
    struct Case {
        int32_t frames;
        bool onTrack;
    };
    // At 0.02 s a frame, one frame gives 0.02 x 1.414 = 0.028, below the bound; two give 0.057 and
    // five 0.141, both above it.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{5, false}}) {
        const auto next = Snap(10 + c.frames, 1, 0, 0, 0, ActionEnum::WALK);
        EXPECT_EQ(unit->IsActionPackOnTrack(next, last, c.frames), c.onTrack) << c.frames << " frames";
    }
    // Standing still after walking: the receivers ran ahead by v x T.
    const float ahead = unit->m_MovementSpeed * engine::Time::fixedDeltaTime();
    EXPECT_TRUE(unit->IsActionPackOnTrack(Snap(11, 0, 1, 0, ahead, ActionEnum::WALK), last, 1));
    // The same spot nine frames on: the receivers have walked the unit eight steps further. Nine
    // stays under the ten-frame age, so the position gap decides.
    EXPECT_FALSE(unit->IsActionPackOnTrack(Snap(19, 0, 1, 0, ahead, ActionEnum::WALK), last, 9));
}

TEST_F(SnapshotSendingTest, AHitIsReportedOncePerShooterBulletAndSubIndexAndNeverByTheOwnTeam) {
    room->InstantiateDummuUnit(arena_control::Member(9, 5, 0));
    room->m_FrameIndex = 77;
    // The arguments are shooter, bullet and sub-index, which come back as para1, para2 and para3.
    unit->BeingHitEvent.Invoke(7, 3, 0);
    unit->BeingHitEvent.Invoke(7, 3, 0);  // the same bullet part touching again
    unit->BeingHitEvent.Invoke(7, 3, 1);  // another part of the bullet
    unit->BeingHitEvent.Invoke(8, 4, 0);  // its own bullet in free-for-all
    auto frames = TakeSent();
    ASSERT_EQ(frames.size(), 2u);
    for (uint32_t sub = 0; sub < 2; ++sub) {
        EXPECT_EQ(frames[sub].id, static_cast<uint16_t>(Id::SYS_PLAYER_BEING_HIT));
        const auto s = frames[sub].As<Pb::CmdUnitSnapShot>();
        EXPECT_EQ(s.playerindex(), 8u);
        EXPECT_EQ(s.frameindex(), 77u);
        EXPECT_EQ(s.curstate(), static_cast<uint32_t>(ActionEnum::BEING_HIT));
        EXPECT_EQ(s.para1(), 7u);
        EXPECT_EQ(s.para2(), 3u);
        EXPECT_EQ(s.para3(), sub);
    }
    // A hit report replaces the reference too, so the next snapshot is compared with BEING_HIT.
    EXPECT_EQ(control->m_LastSnapShot->curstate(), static_cast<uint32_t>(ActionEnum::BEING_HIT));
    EXPECT_FALSE(unit->IsDeadNow());

    // Team battle: 9 is on 8's team, 7 is not.
    room->RoomOption->set_mode(static_cast<uint32_t>(Zestrun::RoomMode::ROOM_MODE_TEAM_BATTLE));
    room->GetLobbyPlayer(9)->m_TeamID = room->GetLobbyPlayer(8)->m_TeamID;
    room->GetLobbyPlayer(7)->m_TeamID = room->GetLobbyPlayer(8)->m_TeamID + 1;
    // Bullets 5 and 6 are new, so neither is dropped as a repeat and the team alone decides.
    unit->BeingHitEvent.Invoke(9, 5, 0);
    unit->BeingHitEvent.Invoke(7, 6, 0);
    frames = TakeSent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].As<Pb::CmdUnitSnapShot>().para1(), 7u);

    control->ResetAutoPlayState();
    // The very first hit again. Shooter 7 is an enemy in this mode, so only the memory of reported
    // hits could hold it back.
    unit->BeingHitEvent.Invoke(7, 3, 0);
    EXPECT_EQ(TakeSent().size(), 1u) << "a reset forgets the reported hits";
}

TEST_F(SnapshotSendingTest, ClaimsCarryTheOwnIndexAndASnapshotWithANonFiniteValueIsNeverSent) {
    control->PerformTransform();
    // A null trap is accepted and reported as index 0.
    control->SendTriggerTrap(nullptr);
    auto frames = TakeSent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, static_cast<uint16_t>(Id::SYS_PLAYER_TRANSFORM));
    EXPECT_EQ(frames[0].As<Pb::CmdTransform>().playerindex(), 8u);
    EXPECT_EQ(frames[1].id, static_cast<uint16_t>(Id::SYS_PLAYER_TRIGGER_TRAP));
    EXPECT_EQ(frames[1].As<Pb::CmdTriggerTrap>().trapindex(), 0u);

    engine::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Forced, yet refused: the check for finite values outranks the flag that otherwise makes a
    // snapshot go out.
    EXPECT_FALSE(control->SendUnitSnapShot(kMove, Snap(1, nan, 0, 0, 0, ActionEnum::WALK), true));
    EXPECT_FALSE(control->SendUnitSnapShot(kMove, Snap(2, 0, 0, nan, 0, ActionEnum::WALK), true));
    EXPECT_TRUE(TakeSent().empty());
    // Comparisons with NaN come out false, so a reference holding one would be useless for later
    // on-track checks.
    EXPECT_FALSE(control->m_LastSnapShot.has_value());
    // Two refusals log one warning, so a value that stays bad does not fill the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
