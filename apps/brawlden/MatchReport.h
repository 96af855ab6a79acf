#pragma once
// The arena match road (`brawlden --scene ArenaMatch --arena-peer`): the
// free-for-all start and the match's report.
//
// ArenaMatchStart (scene ArenaMatch) does what the home panel's
// free-for-all start does once the arena tables are loaded: it connects the
// realtime client with the stored player name and ROOM_MODE_FREE_FOR_ALL.
//
// MatchReport (scene ArenaMatch, kept across scene loads) prints, one line
// at a time:
//   room: joined stage <s> as <i>, <map> + <battle>   when the battle scene is added
//   room: bots <i> ... driven here                     when bots were handed to this client
//   room: state <STATE>                                each state change
//   match: own kills <k>, deaths <d>                   at FINISHED, before its state line
//   match: own revives <r>                             the replica's revive notices for it
//   match: result rank <r> of <n>, score <s>           the ranking that came with FINISHED
//   match: sent 23 <a>, 26 <b>, 47 <c>, 48 <e>, suppressed <f>
//                                                      what the controls sent and dropped
//   match: state hash <16 hex>
//   match: longest still <s> s                         the longest a living member's unit
//                                                      stood (under 1 cm a frame) while playing
//   screen: MainScene                                  the host's return; the run ends
//                                                      (QuitOnReturn; a walk prints it)
// The hash is FNV-1a (64 bits) over, per member in index order, the unit's
// ground position in whole millimetres, HP, level, deaths and kills as seen
// at FINISHED, then the room's frame index and the peer's received-frame
// counts by id (Peer, when the runner has one). Member indexes only: the
// player's name is never printed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/messages/RoomState.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

class ArenaMatchStart : public engine::Component {
    BD_REFLECT_OBJECT(ArenaMatchStart)
protected:
    void OnFrame() override;

private:
    bool m_Connected = false;
};

class MatchReport : public engine::Component {
    BD_REFLECT_OBJECT(MatchReport)
public:
    // What the runner's peer tells of the match: its room frame, the
    // frames it received by command id, and whether the room finishes (a
    // room that does not has no result lines, and leaving it is no fault).
    struct PeerView {
        std::function<uint32_t()> roomFrame;
        std::function<std::map<uint16_t, int>()> receivedById;
        bool finishes = true;
    };
    static PeerView Peer;  // set by the runner while its peer lives
    // Whether the host's return prints its screen line and ends the run; a
    // scripted walk prints the screens and ends the run itself.
    static bool QuitOnReturn;

    // Before the replica's step (after the network manager's), as the replay watch.
    static constexpr int kClassOrder = -60;
    static constexpr float kStillStep = 0.01f;  // metres: a smaller move is standing still
    int ClassOrder() const override { return kClassOrder; }

    // FNV-1a, 64 bits, over bytes.
    static uint64_t Fnv1a(const std::string& bytes, uint64_t hash = 14695981039346656037ull);

protected:
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Hook();
    void SampleControls();
    void SampleStill();
    void OnStateChange(Zestrun::RoomState state);
    void OnKill(uint32_t victim, uint32_t killer, uint32_t gunType);
    void OnRevive(uint32_t playerIndex);
    void OnRanks(std::shared_ptr<Pb::TopRankInfo> ranks);
    void Finish();

    bool m_Hooked = false;
    bool m_BotsTold = false;
    bool m_Finished = false;   // FINISHED seen: the result lines follow
    bool m_Reported = false;
    bool m_Joined = false;     // the battle scene was added: a MainScene load is the return
    std::map<uint32_t, uint32_t> m_Kills, m_Deaths, m_Revives;
    std::map<int32_t, std::map<uint16_t, uint32_t>> m_Sent;  // by control instance
    std::map<int32_t, uint32_t> m_Suppressed;
    struct Still {
        float x = 0, z = 0;
        float since = -1;  // time it last moved; -1 not sampled (or dead)
    };
    std::map<uint32_t, Still> m_Still;
    float m_LongestStill = 0;
    std::string m_MemberBytes;  // the members' part of the hash, taken at FINISHED
    std::shared_ptr<Pb::TopRankInfo> m_LastRanks;
    int m_SceneListener = -1;
};
