#pragma once
// The arena replay road: a whole match of the room replica against the
// peer's seeded match room (`brawlden --scene ArenaReplay --arena-peer`).
//
// ArenaReplayWatch (scene ArenaReplay, kept across scene loads) waits for
// the arena tables, connects the realtime client and reports what the
// client's replica saw, one "room: " line at a time:
//   room: joined stage <s> as <i>, <map> + <battle>   when the battle scene is added
//   room: members <i> ...                              at PLAYING
//   room: state <STATE>                                each state change
//   unit <i>: moved <m> m, shots <s>, bullets <b>, hits <h>
//                                                      at FINISHED, per remote member
//   room: pickups placed <p>, picked <q>               at FINISHED
//   room: deaths <d>, revives <r>                      at FINISHED
//   room: rank 1 <name> <score>                        the last ranking, then the run ends
// "moved" sums each physics frame's ground distance of the member's unit
// (a step above 1 m is a placement: a revive, a re-entered range); "shots"
// counts the firing snapshots the replica received for it, "bullets" the
// distinct bullets (index and sub-index) its gun put in flight, "hits" the
// hits its bullets landed on other units. A pickup is picked once its
// trigger is spent or it left the map before the end; deaths and revives
// are the replica's kill and revive notices.
//
// ArenaReplayProbe (scene BattleScene, the battle overlay) starts the match
// on the replica (GameStart) and sends the ready frame, as the battle
// scene's control will.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "arena/unit/DummyUnit.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/Scene.h"
#include "realtime/messages/RoomState.h"
#include "realtime/pb.pb.h"

class ArenaReplayWatch : public engine::Component {
    BD_REFLECT_OBJECT(ArenaReplayWatch)
public:
    // Before the replica's step takes the queued snapshots (after the network manager's).
    static constexpr int kClassOrder = -60;
    static constexpr float kPlacementStep = 1.0f;  // metres: a longer step is a placement

    std::string m_PlayerName = "Replay";  // the name the connect sends

    int ClassOrder() const override { return kClassOrder; }

    // What the watch counted of one member's unit.
    struct UnitTally {
        engine::Ref<Zestrun::DummyUnit> unit;  // the unit last sampled
        bool placed = false;                   // `at` holds its last ground position
        float atX = 0, atZ = 0;
        double moved = 0;
        std::set<uint32_t> shots;                           // bullet indexes of its firing snapshots
        std::set<std::pair<uint32_t, uint32_t>> bullets;    // (bullet index, sub-index) seen in flight
        int hits = 0;
    };
    // Shared with the handlers on the units, which may outlive the watch.
    struct Tallies {
        std::map<uint32_t, UnitTally> units;
    };

protected:
    void OnStarted() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Connect();
    void OnStateChange(Zestrun::RoomState state);
    void OnKill(uint32_t victim, uint32_t killer, uint32_t gunType);
    void OnRevive(uint32_t playerIndex);
    void OnRanks(std::shared_ptr<Pb::TopRankInfo> ranks);
    void SampleUnits();
    void SampleBullets();
    void SamplePickups();
    void Summary();

    std::shared_ptr<Tallies> m_Tallies = std::make_shared<Tallies>();
    std::map<uint32_t, bool> m_Pickups;  // pickup id -> picked
    std::shared_ptr<Pb::TopRankInfo> m_LastRanks;
    int m_Deaths = 0, m_Revives = 0;
    bool m_Connected = false;
    bool m_Hooked = false;     // the replica's and the client's events are subscribed
    bool m_Finished = false;   // FINISHED seen: the rank line and the end follow
    int m_SceneListener = -1;
};

class ArenaReplayProbe : public engine::Component {
    BD_REFLECT_OBJECT(ArenaReplayProbe)
protected:
    void OnStarted() override;
};
