/*
 * Plays one match through and prints what the room replica saw of it. The watch subscribes to the
 * replica's and the network client's events, then samples units, bullets and pickups each frame
 * into tallies that outlast any single unit. Three flags steer it: m_Connected ends the wait for
 * the tables, m_Hooked opens the sampling, and m_Finished turns the next frame into the closing
 * one. The FINISHED event takes a last sample and prints the totals; the following frame prints
 * the top rank and quits. The probe, started with the battle scene, starts the replica's match and
 * then sends the ready message.
 */
#include "ArenaReplayProbe.h"

#include <cmath>
#include <cstdio>

#include "arena/data/StaticResManager.h"
#include "arena/room/LobbyManager.h"
#include "arena/weapons/BaseBullet.h"
#include "arena/weapons/Pickups.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetMessage.h"

BD_REGISTER_TYPE(ArenaReplayWatch)
BD_REGISTER_TYPE(ArenaReplayProbe)

namespace {

constexpr uint16_t kReadyId = 12;  // CmdReadyLoading

// The text goes through "%s" and not in as the format itself, so a percent sign in a player's name
// prints as it is.
void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

// A value outside the four named states also prints as INIT, so that word does not prove the room
// is in its first state.
const char* StateName(Zestrun::RoomState state) {
    switch (state) {
        case Zestrun::RoomState::ROOM_STATE_WAITING: return "WAITING";
        case Zestrun::RoomState::ROOM_STATE_PLAYING: return "PLAYING";
        case Zestrun::RoomState::ROOM_STATE_FINISHED: return "FINISHED";
        case Zestrun::RoomState::ROOM_STATE_DESTROY: return "DESTROY";
        default: return "INIT";
    }
}

}  // namespace

void ArenaReplayWatch::Reflect(engine::TypeBuilder<ArenaReplayWatch>& type) {
    type.Base<engine::Component>().Field("m_PlayerName", &ArenaReplayWatch::m_PlayerName);
}

void ArenaReplayWatch::OnStarted() {
    // The match replaces the starting scene, and the watch has to live through those loads to keep
    // its tallies and subscriptions.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // The battle scene added over the map: the join has landed.
    m_SceneListener = engine::SceneManager::AddSceneLoadedListener([](engine::Scene scene, engine::LoadSceneMode mode) {
        // Loads that replace the scene are passed over, so the line appears only when a scene is
        // added to the active one. Without room options the stage prints as 0.
        Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
        if (mode != engine::LoadSceneMode::Additive || !room) return;
        const uint32_t stage = room->RoomOption ? room->RoomOption->stageinfoid() : 0;
        Line("room: joined stage " + std::to_string(stage) + " as " + std::to_string(room->PlayerIndex) + ", " +
             engine::SceneManager::GetActiveScene().name() + " + " + scene.name());
    });
}

// Called from OnFrame once the tables are loaded. Both ways out set m_Connected, so it runs a
// single time. All handlers are added before the client connects, so no notice that the connection
// brings can arrive unheard. Each is bound as this object plus a method, which lets OnDestroyed
// build an equal delegate to remove it.
void ArenaReplayWatch::Connect() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    if (!room) {
        engine::Log::Error("ArenaReplay: the scene holds no room replica");
        m_Connected = true;  // nothing to watch
        return;
    }
    Zestrun::NetworkManager* link = Zestrun::NetworkManager::I();
    room->OnRoomStateChange.Add(engine::Delegate<void(Zestrun::RoomState)>(this, &ArenaReplayWatch::OnStateChange));
    room->OnPlayerRevive.Add(engine::Delegate<void(uint32_t)>(this, &ArenaReplayWatch::OnRevive));
    link->OnKillEvent.Add(engine::Delegate<void(uint32_t, uint32_t, uint32_t)>(this, &ArenaReplayWatch::OnKill));
    link->OnRankDataChange.Add(
        engine::Delegate<void(std::shared_ptr<Pb::TopRankInfo>)>(this, &ArenaReplayWatch::OnRanks));
    m_Hooked = true;
    link->Connect(m_PlayerName, Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
    m_Connected = true;
}

// Only reads the queue and leaves the snapshots for the replica. It has to run in the physics
// step, since a look from OnFrame could come after the queue was emptied.
void ArenaReplayWatch::OnPhysicsStep() {
    // The snapshots the network manager queued in this step, before the
    // replica hands them to the units: the firing ones count as shots.
    Zestrun::LobbyManager* room = m_Hooked ? Zestrun::LobbyManager::I() : nullptr;
    if (!room) return;
    // The set keeps one entry for each para2 value, so repeated snapshots of one shot count once:
    // firing snapshots carrying 7, 7 and 8 make two shots.
    for (const std::shared_ptr<Pb::CmdUnitSnapShot>& s : room->m_UnitActionQueue)
        if (s && s->curstate() == static_cast<uint32_t>(Zestrun::ActionEnum::MELEE_ATTACK))
            m_Tallies->units[s->playerindex()].shots.insert(s->para2());
}

void ArenaReplayWatch::OnFrame() {
    // Polls every frame until the tables are there; nothing is sampled before the connection is
    // made.
    if (!m_Connected) {
        Zestrun::StaticResManager* tables = Zestrun::StaticResManager::Registered();
        if (tables && tables->loadFinished()) Connect();  // the join needs the stage table
        return;
    }
    if (!m_Hooked || Zestrun::LobbyManager::IsDestroy()) return;
    // The ending is done here and not in the state handler, so a ranking delivered just after the
    // FINISHED event can still replace m_LastRanks before it is printed.
    if (m_Finished) {
        // The last ranking came with FINISHED; the match is over, and so is the run.
        if (m_LastRanks && m_LastRanks->rankinfos_size() > 0) {
            const Pb::RankInfo& top = m_LastRanks->rankinfos(0);
            Line("room: rank 1 " + top.name() + " " + std::to_string(top.score()));
        } else {
            engine::Log::Error("ArenaReplay: the match ended without a ranking");
        }
        // Closes the gate above, so frames that still run before the application stops do not
        // print the rank or ask to quit again.
        m_Hooked = false;
        engine::Application::Quit();
        return;
    }
    SampleUnits();
    SampleBullets();
    SamplePickups();
}

void ArenaReplayWatch::SampleUnits() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    for (const auto& [index, member] : room->m_LobbyPlayerMap) {
        Zestrun::DummyUnit* unit = member ? member->m_Unit.Get() : nullptr;
        if (!unit) continue;
        // The entry may already exist without a unit, made by a shot or a hit counted earlier. It
        // is keyed by player index, so its totals carry on when the member gets a new unit.
        UnitTally& tally = m_Tallies->units[index];
        if (tally.unit.Get() != unit) {
            // A new unit has no earlier position to measure from. Clearing placed keeps the gap
            // between the old unit and the new one out of the distance.
            tally.unit = unit;
            tally.placed = false;
            // The victim's side of a hit: counted for the shooter, once per
            // bullet, sub-index and victim. The handler holds the tallies, so
            // it stays sound if the unit outlives the watch.
            std::shared_ptr<Tallies> tallies = m_Tallies;
            // Each victim unit gets its own set, which is what makes the count per victim. Bullet
            // 5, sub-index 0 of shooter 2 reported twice by one unit adds one hit; reported by a
            // second unit as well, it adds another.
            auto seen = std::make_shared<std::set<std::tuple<uint32_t, uint32_t, uint32_t>>>();
            unit->BeingHitEvent.Add(engine::Delegate<void(uint32_t, uint32_t, uint32_t)>(
                [tallies, seen](uint32_t shooter, uint32_t bullet, uint32_t sub) {
                    if (seen->insert({shooter, bullet, sub}).second) tallies->units[shooter].hits++;
                }));
        }
        // Only x and z enter the distance, so jumping or falling on the spot adds nothing.
        const engine::Vector3 at = unit->transform()->position();
        if (tally.placed) {
            const double step = std::hypot(at.x - tally.atX, at.z - tally.atZ);
            // A move from (0, 0) to (0.3, 0.4) adds 0.5, while a jump of 3 adds nothing. The
            // position is stored below in either case, so the next step is measured from the
            // landing place.
            if (step <= kPlacementStep) tally.moved += step;
        }
        tally.placed = true;
        tally.atX = at.x;
        tally.atZ = at.z;
    }
}

// Samples once a frame, and the set lets a bullet seen in many frames count once. A bullet that
// appears and vanishes between two looks is not counted. Sub-indexes count apart: bullet 9 with
// sub-indexes 0, 1 and 2 makes three.
void ArenaReplayWatch::SampleBullets() {
    // Bullets in flight are roots of a loaded scene (the pool keeps the
    // parked ones under its own object).
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* go : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
            const Zestrun::BaseBullet* bullet = go->GetComponent<Zestrun::BaseBullet>();
            // Player index 0 is left out, so such bullets never make a tally.
            if (bullet && go->activeSelf() && bullet->m_PlayerIndex != 0)
                m_Tallies->units[bullet->m_PlayerIndex].bullets.insert({bullet->m_BulletIndex, bullet->m_BulletSubIndex});
        }
}

// Keeps one flag per pickup that has ever been seen. The flag only goes from false to true, and
// entries are never erased, so the map's size is also the number placed.
void ArenaReplayWatch::SamplePickups() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    std::set<uint32_t> present;
    auto look = [&](uint32_t id, const engine::Component* pickup, uint32_t kind) {
        // Crystal 42 becomes 1000042 and health pack 42 becomes 2000042. The keys stay distinct as
        // long as ids are below one million.
        const uint32_t key = kind * 1'000'000u + id;  // the three kinds number their ids apart
        present.insert(key);
        // The first look at a key inserts it as not picked, which is how a pickup enters the
        // placed count.
        bool& picked = m_Pickups[key];
        if (pickup && !pickup->enabled()) picked = true;
    };
    for (const auto& [id, c] : room->m_LobbyCrystalMap) look(id, c.Get(), 1);
    for (const auto& [id, h] : room->m_LobbyHealthPackMap) look(id, h.Get(), 2);
    for (const auto& [id, w] : room->m_LobbyWeaponChestMap) look(id, w.Get(), 3);
    // Catches pickups known from an earlier look whose entry is gone from all three maps, even if
    // their disabled state was never seen.
    for (auto& [key, picked] : m_Pickups)
        if (!present.count(key)) picked = true;  // taken off the map
}

void ArenaReplayWatch::OnStateChange(Zestrun::RoomState state) {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    if (state == Zestrun::RoomState::ROOM_STATE_PLAYING && room) {
        std::string members = "room: members";
        for (const auto& [index, member] : room->m_LobbyPlayerMap) members += " " + std::to_string(index);
        Line(members);
    }
    if (state == Zestrun::RoomState::ROOM_STATE_FINISHED && room) {
        // One last look before the totals, because OnFrame does no more sampling once m_Finished
        // is set.
        SampleUnits();
        SampleBullets();
        SamplePickups();
        Summary();
        m_Finished = true;
    }
    // Printed last, so the members line comes before "state PLAYING" and the summary before "state
    // FINISHED".
    Line(std::string("room: state ") + StateName(state));
}

// Needs a live room, which its caller has checked.
void ArenaReplayWatch::Summary() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    char line[160];
    for (const auto& [index, tally] : m_Tallies->units) {
        // Leaves out the local player, and any index that has a tally but is no longer in the
        // room's map.
        if (index == room->PlayerIndex || !room->m_LobbyPlayerMap.count(index)) continue;
        std::snprintf(line, sizeof line, "unit %u: moved %.1f m, shots %zu, bullets %zu, hits %d", index, tally.moved,
                      tally.shots.size(), tally.bullets.size(), tally.hits);
        Line(line);
    }
    int picked = 0;
    for (const auto& [key, p] : m_Pickups) picked += p ? 1 : 0;
    Line("room: pickups placed " + std::to_string(m_Pickups.size()) + ", picked " + std::to_string(picked));
    Line("room: deaths " + std::to_string(m_Deaths) + ", revives " + std::to_string(m_Revives));
}

// Kill and revive notices are counted whoever they concern, the local player included, unlike the
// unit lines.
void ArenaReplayWatch::OnKill(uint32_t, uint32_t, uint32_t) { ++m_Deaths; }
void ArenaReplayWatch::OnRevive(uint32_t) { ++m_Revives; }
// Each ranking replaces the one before; only the last is printed.
void ArenaReplayWatch::OnRanks(std::shared_ptr<Pb::TopRankInfo> ranks) { m_LastRanks = std::move(ranks); }

void ArenaReplayWatch::OnDestroyed() {
    if (m_SceneListener >= 0) engine::SceneManager::RemoveSceneLoadedListener(m_SceneListener);
    // Tests m_Connected and not m_Hooked, since the end of the match clears m_Hooked while the
    // handlers are still attached. Left in place, they would call into a destroyed object. The hit
    // handlers on the units need no removal, as they hold only shared tallies.
    if (!m_Connected) return;
    if (!Zestrun::LobbyManager::IsDestroy())
        if (Zestrun::LobbyManager* room = Zestrun::LobbyManager::I()) {
            room->OnRoomStateChange.Remove(
                engine::Delegate<void(Zestrun::RoomState)>(this, &ArenaReplayWatch::OnStateChange));
            room->OnPlayerRevive.Remove(engine::Delegate<void(uint32_t)>(this, &ArenaReplayWatch::OnRevive));
        }
    if (Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live()) {
        link->OnKillEvent.Remove(engine::Delegate<void(uint32_t, uint32_t, uint32_t)>(this, &ArenaReplayWatch::OnKill));
        link->OnRankDataChange.Remove(
            engine::Delegate<void(std::shared_ptr<Pb::TopRankInfo>)>(this, &ArenaReplayWatch::OnRanks));
    }
}

void ArenaReplayProbe::Reflect(engine::TypeBuilder<ArenaReplayProbe>& type) { type.Base<engine::Component>(); }

void ArenaReplayProbe::OnStarted() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    if (!room) {
        engine::Log::Error("ArenaReplay: the battle scene found no room replica");
        return;
    }
    // The replica is started before the ready message goes out, so it is already running when the
    // peer's answer comes.
    room->GameStart();
    Pb::CmdReadyLoading ready;
    ready.set_progress(100);
    Zestrun::NetworkManager::I()->Send(Zestrun::NetMessage::ToBytes(kReadyId, ready));
}
