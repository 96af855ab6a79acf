/*
 * Plays the server side of one fixed match: the constructor installs Answer as the peer's handler,
 * and Answer records each received frame and returns the frames to send back. The reply is chosen
 * from the message id and the options, so the room enforces no order on the client's messages.
 * Only two counters move the script on: the bullet index handed to shots, and the number of
 * relayed snapshots. When that number reaches the configured one, the frames of EndOfMatch go out
 * behind that same relay.
 */
#include "tests/servers/arena/ScriptedRoom.h"

#include <algorithm>

#include "tests/servers/arena/RoomFrames.h"

namespace arenapeer {

ScriptedRoom::ScriptedRoom(ArenaPeer& peer, Options options) : m_Options(options) {
    // The handler captures this, so the room must outlive the peer's use of it and must not be
    // moved or copied elsewhere meanwhile.
    peer.SetHandler([this](uint32_t conv, const Frame& frame) { return Answer(conv, frame); });
}

int ScriptedRoom::Count(uint16_t id) const {
    return static_cast<int>(std::count_if(m_Received.begin(), m_Received.end(),
                                          [id](const auto& r) { return r.second.id == id; }));
}

int ScriptedRoom::CountFrom(uint32_t conv, uint16_t id) const {
    return static_cast<int>(std::count_if(m_Received.begin(), m_Received.end(),
                                          [&](const auto& r) { return r.first == conv && r.second.id == id; }));
}

std::vector<uint32_t> ScriptedRoom::Conversations() const {
    std::vector<uint32_t> out;
    // A linear search keeps the order of first appearance, which a sorted set would lose.
    for (const auto& r : m_Received)
        if (std::find(out.begin(), out.end(), r.first) == out.end()) out.push_back(r.first);
    return out;
}

std::vector<Frame> ScriptedRoom::Answer(uint32_t conv, const Frame& frame) {
    // Recorded before the switch, so frames that get no answer are still counted.
    m_Received.emplace_back(conv, frame);
    const Options& o = m_Options;
    switch (frame.id) {
        case 0:  // ping: the echo
            return {Frame{1, frame.payload}};
        case 2: {  // connect
            if (!o.answerConnect) return {};
            pb::CmdConnect connect;
            Zestrun::PbMessages::Decode(frame.payload, connect);
            pb::RoomOption option;
            option.set_mode(connect.mode());
            option.set_stageinfoid(o.stageInfoId);
            option.set_roomid(31);
            return {Frame{5, {}}, Make(38, option), Make(7, Player(o.ownIndex, connect.name(), -17.77f, -20))};
        }
        case 12: {  // ready: the match begins
            if (!o.answerConnect) return {};
            pb::CreateCrystalInfo crystal;
            crystal.set_crystalentityid(501);
            crystal.set_typeindex(1);
            crystal.set_xpos(3);
            crystal.set_zpos(4);
            pb::CreateHealthPackInfo pack;
            pack.set_healthpackentityid(502);
            pack.set_xpos(-3);
            pack.set_zpos(5);
            pb::CreateWeaponChestInfo chest;
            chest.set_weaponchestentityid(503);
            chest.set_xpos(6);
            chest.set_zpos(-6);
            pb::CreateCharInfo status;
            status.set_playerindex(o.otherIndex);
            status.mutable_unitattrib()->set_level(3);
            status.mutable_unitattrib()->set_curhp(150);
            status.mutable_unitattrib()->mutable_gunattrib()->set_guntype(20002);
            pb::SyncCurHp hp;
            hp.set_playerindex(o.ownIndex);
            hp.set_curhp(80);
            pb::SyncLevelExpSP level;
            level.set_playerindex(o.ownIndex);
            level.set_level(2);
            level.set_exp(4);
            level.set_skillpoint(1);
            pb::LevelUpgradeTypeInfo offer;
            offer.set_upgradetype1(3);
            offer.set_upgradetype2(6);
            offer.set_upgradetype3(9);
            // The rival's join (10) stands before the status (33) that raises it from level 1 and
            // 100 HP to level 3 and 150 HP, since a status needs a member to apply to. The HP (43)
            // and level (44) carry the own index instead.
            return {Make(13, StateSync(40, 180, 2)), Make(10, Player(o.otherIndex, "Rival", 12.5f, -3.25f)),
                    Make(15, crystal),  Make(17, pack),
                    Make(19, chest),    Make(33, status),
                    Make(43, hp),       Make(44, level),
                    Make(32, offer)};
        }
        case 23:
        case 26: {  // snapshots: relayed
            if (!o.answerConnect) return {};
            pb::CmdUnitSnapShot snapshot;
            Zestrun::PbMessages::Decode(frame.payload, snapshot);
            // The increment comes first, so shots are numbered from 1, and whatever the client put
            // in Para2 is overwritten. Snapshots with id 23 keep theirs.
            if (frame.id == 26) snapshot.set_para2(++m_BulletIndex);
            std::vector<Frame> out{Make(frame.id, snapshot)};
            // Both ids count. The test is for equality, so the end is sent once: with 4, the
            // fourth relay carries it and the fifth goes out alone. With 0 it never comes, as the
            // count is already 1 at the first test.
            if (++m_Relays == o.relaysBeforeEnd) {
                std::vector<Frame> end = EndOfMatch();
                out.insert(out.end(), end.begin(), end.end());
            }
            return out;
        }
        default:
            return {};
    }
}

// Ranking and own place agree: the own player is the first entry of 34 with 120 points, and 35
// gives it rank 0 with the same 120. FINISHED follows them, so a client handling frames in order
// has its result before the state changes.
std::vector<Frame> ScriptedRoom::EndOfMatch() {
    const Options& o = m_Options;
    pb::UnitDieEvent death;
    death.set_playerindex(o.otherIndex);
    death.set_killerplayerindex(o.ownIndex);
    death.set_killbyguntype(20001);
    pb::TopRankInfo top;
    pb::RankInfo* first = top.add_rankinfos();
    first->set_id(o.ownIndex);
    first->set_score(120);
    first->set_name("Own");
    pb::RankInfo* second = top.add_rankinfos();
    second->set_id(o.otherIndex);
    second->set_score(45);
    second->set_name("Rival");
    pb::MyRankInfo mine;
    mine.set_rank(0);
    mine.set_score(120);
    pb::InGameAnoncement line;
    line.set_msgtype(1);
    line.set_intparam1(8);
    line.set_strparam1("Rival");
    std::vector<Frame> out{Make(29, death), Make(34, top), Make(35, mine), Make(42, line),
                           Make(13, StateSync(900, 0, 3))};
    if (o.endWithLeaveAck) {
        pb::PlayerLeaveRoomInfo leave;
        leave.set_playerindex(o.ownIndex);
        out.push_back(Make(9, leave));
    } else {
        out.push_back(Frame{3, {}});
    }
    return out;
}

}  // namespace arenapeer
