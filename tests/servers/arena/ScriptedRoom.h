#pragma once
// ScriptedRoom — the arena peer playing one room of a match, for the
// realtime client's tests, benchmark and the game's link probe.
//
// The script, by what the client sends:
//   2 connect   -> 5 matching ack, 38 room option (the room's stage),
//                  7 the own player's join (the name sent, own index)
//   0 ping      -> 1 pong with the ping's payload unchanged
//   12 ready    -> 13 PLAYING, 10 another player, 15/17/19 a crystal, a
//                  health pack and a weapon chest, 33/43/44 status, HP and
//                  level of that player, 32 an upgrade offer
//   23, 26      -> relayed under the same id; a relayed 26 carries the
//                  shot's bullet index in Para2 (1, 2, 3, ...)
//   after `relaysBeforeEnd` relays: 29 the other player killed by the own,
//                  34 ranking, 35 own place, 42 announcement, 13 FINISHED,
//                  then 9 (leave ack) or 3 (disconnect)
// Every frame received is recorded with its conversation. With
// `answerConnect` off the room records but answers nothing but pings.

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/servers/arena/ArenaPeer.h"

namespace arenapeer {

class ScriptedRoom {
public:
    struct Options {
        uint32_t stageInfoId = 901;     // the room's arena stage
        uint32_t ownIndex = 7;          // the client's room index
        uint32_t otherIndex = 8;        // the other player's
        int relaysBeforeEnd = 4;        // relayed snapshots before the match ends (0: never)
        bool endWithLeaveAck = true;    // 9 at the end, else 3
        bool answerConnect = true;      // play the room at all
    };

    explicit ScriptedRoom(ArenaPeer& peer) : ScriptedRoom(peer, Options{}) {}
    ScriptedRoom(ArenaPeer& peer, Options options);

    const Options& options() const { return m_Options; }
    // Every frame received, with its conversation, in order.
    const std::vector<std::pair<uint32_t, Frame>>& Received() const { return m_Received; }
    int Count(uint16_t id) const;
    int CountFrom(uint32_t conv, uint16_t id) const;
    // The conversations seen, in order of their first frame.
    std::vector<uint32_t> Conversations() const;

private:
    std::vector<Frame> Answer(uint32_t conv, const Frame& frame);
    std::vector<Frame> EndOfMatch();

    Options m_Options;
    std::vector<std::pair<uint32_t, Frame>> m_Received;  // what arrived
    int m_Relays = 0;                                    // snapshots relayed
    uint32_t m_BulletIndex = 0;                          // last bullet index given
};

}  // namespace arenapeer
