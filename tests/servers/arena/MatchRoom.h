#pragma once
// MatchRoom — the arena peer playing one whole free-for-all match (or, with
// Options::teamBattle, a two-team battle) on a seeded script, for the room
// replica's tests and the game's replay run.
//
// The room: the client joins as 7, remote players 8 and 9, bots 10 and 11.
//   2 connect   -> 5 matching ack, 38 room option, 7 the client's join
//   0 ping      -> 1 pong, payload unchanged
//   12 ready    -> 10 per member, 13 PLAYING, 33 statuses, 15/17/19
//                  pickups, 21 landmines, 45 for the bots unless the peer
//                  plays them (`peerPlaysBots`)
//   23/26/47/48 -> relayed to the room (47/48 as 23/26); a shot gets the
//                  next bullet index in Para2 (1, 2, ...)
//   24          -> 30 a type-4 buff on the sender, 31 its end 2 s later
//   25/27       -> a hit: one shooter, bullet and sub-index count once;
//                  43 the victim's HP, 44 the shooter's experience, 32 an
//                  offer when the client levels, 29 a death
//   36          -> 37 the client revived (one revive fewer)
// On its own clock (Step, one 20 ms room frame): the remote players (and
// the bots when the peer plays them) walk and fire on seeded paths and hit
// the others now and then (a shot that hits is aimed at its victim), dead
// remote members revive after 3 s, a member
// leaves (39) and re-enters (40) the client's range, ranks (34/35) every
// 2 s, then 13 FINISHED, the last ranks and 9. Every frame received is
// recorded with its conversation.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/servers/arena/ArenaPeer.h"

namespace arenapeer {

class MatchRoom {
public:
    struct Options {
        // The team battle: mode 1 in 38 whatever the client asked, teams
        // kTeamA (7, 9, 11) and kTeamB (8, 10), the peer's shots only at the
        // other team, and kTeamSeconds of play instead of matchFrames: the
        // 13 of PLAYING carries that time left, which the peer lowers by 1
        // each second of play (TimeLeft), and FINISHED comes at 0.
        bool teamBattle = false;
        uint32_t seed = 1;
        uint32_t stageInfoId = 901;
        uint32_t matchFrames = 1500;  // room frames of play (20 ms each)
        bool peerPlaysBots = false;   // else 45 hands them to the client
        // The client's revives, sent in its join (7) and one fewer in each
        // revive (37).
        uint32_t ownRevives = 3;
        // Deaths of the client the room causes: the first right after the
        // first ranking, each next one 5 s after a revive (43 with HP 0,
        // then 29 with the client as victim and 8 as killer).
        uint32_t ownDeaths = 0;
        // False: no 13 FINISHED at the end of play; the room ends only when
        // the client leaves.
        bool finishes = true;
    };
    struct Member {
        uint32_t index = 0;
        std::string name;
        bool bot = false;
        float x = 0, z = 0;       // where the peer last put it
        float dirX = 1, dirZ = 0; // its walk
        int32_t hp = 100;
        uint32_t level = 1, exp = 0;
        int64_t score = 0;
        uint32_t deaths = 0, revives = 0, shots = 0, hits = 0;
        int32_t deadSince = -1;   // room frame of its death, -1 alive
        uint32_t team = 0;        // its team in the team battle, 0 in free-for-all
    };
    static constexpr uint32_t kOwnIndex = 7;
    static constexpr int32_t kMaxHp = 100;
    static constexpr int32_t kDamage = 25;
    static constexpr uint32_t kTeamA = 1, kTeamB = 2;
    static constexpr int32_t kTeamSeconds = 120;

    explicit MatchRoom(ArenaPeer& peer) : MatchRoom(peer, Options{}) {}
    MatchRoom(ArenaPeer& peer, Options options);

    // One room frame: the script's moves for this frame, broadcast.
    void Step();

    const Options& options() const { return m_Options; }
    const std::vector<std::pair<uint32_t, Frame>>& Received() const { return m_Received; }
    int Count(uint16_t id) const;
    // Frames sent by id.
    int Sent(uint16_t id) const;
    const std::map<uint32_t, Member>& Members() const { return m_Members; }
    // 0 before the ready, 2 playing, 3 finished.
    int32_t State() const { return m_State; }
    uint32_t RoomFrame() const { return m_Frame; }
    uint32_t HitsCounted() const { return m_HitsCounted; }
    // The time left of play in whole seconds: the length before the match,
    // lowered by 1 each second of play, 0 once finished.
    int32_t TimeLeft() const;

private:
    std::vector<Frame> Answer(uint32_t conv, const Frame& frame);
    std::vector<Frame> Start();
    std::vector<Frame> Hit(uint32_t shooter, uint32_t victim, uint32_t bullet, uint32_t sub);
    std::vector<Frame> Ranks();
    void Send(std::vector<Frame> frames);

    ArenaPeer& m_Peer;
    Options m_Options;
    std::mt19937 m_Random;
    std::vector<std::pair<uint32_t, Frame>> m_Received;
    std::map<uint16_t, int> m_SentById;
    std::map<uint32_t, Member> m_Members;
    std::set<std::tuple<uint32_t, uint32_t, uint32_t>> m_Counted;  // (shooter, bullet, sub-index)
    std::map<uint32_t, int32_t> m_BuffEnds;                         // member -> room frame of its buff's end
    uint32_t m_Frame = 0;
    uint32_t m_BulletIndex = 0;
    uint32_t m_BuffIndex = 0;
    uint32_t m_HitsCounted = 0;
    int32_t m_State = 0;
    uint32_t m_PlayStart = 0;
    uint32_t m_OwnDeathsCaused = 0;
    int32_t m_OwnRevivedAt = -1;  // room frame of the client's last revive
    bool m_Ranked = false;        // a ranking was sent
};

}  // namespace arenapeer
