/*
 * Starts an arena match and reports its course as printed lines. ArenaMatchStart connects once the
 * static tables are loaded. MatchReport outlives scene changes, hooks the room and the network
 * link in the first frame that finds both, and collects kills, deaths, revives and rankings from
 * their events, while each frame samples the controls' counters and how long units stand still.
 * The FINISHED state freezes the members' data; Finish prints the result once a ranking is there
 * too, and the return to MainScene can then end the run.
 */
#include "MatchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "arena/control/BattleControl.h"
#include "arena/data/StaticResManager.h"
#include "arena/room/ArenaHost.h"
#include "arena/room/LobbyManager.h"
#include "arena/unit/DummyUnit.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "realtime/client/NetworkManager.h"
#include "realtime/messages/RoomMode.h"

BD_REGISTER_TYPE(ArenaMatchStart)
BD_REGISTER_TYPE(MatchReport)

MatchReport::PeerView MatchReport::Peer;
bool MatchReport::QuitOnReturn = true;

namespace {

void Line(const std::string& text) { std::printf("%s\n", text.c_str()); }

// "PLAYING" for ROOM_STATE_PLAYING: the state's reflected name without its prefix.
std::string StateName(Zestrun::RoomState state) {
    const std::string name = engine::TypeOf<Zestrun::RoomState>()->EnumName(static_cast<int32_t>(state));
    constexpr std::string_view kPrefix = "ROOM_STATE_";
    return name.compare(0, kPrefix.size(), kPrefix) == 0 ? name.substr(kPrefix.size()) : name;
}

// A value's little-endian bytes, for the hash.
template <typename T>
void Put(std::string& out, T value) {
    // Shifting instead of copying memory gives the same bytes on any platform: 258 as a uint32_t
    // becomes 2, 1, 0, 0. A negative value is sign-extended by the cast, so -1 as an int64_t
    // becomes eight 0xff bytes.
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff));
}

}  // namespace

// --- the start ---------------------------------------------------------------

void ArenaMatchStart::Reflect(engine::TypeBuilder<ArenaMatchStart>& type) { type.Base<engine::Component>(); }

void ArenaMatchStart::OnFrame() {
    if (m_Connected) return;
    Zestrun::StaticResManager* tables = Zestrun::StaticResManager::Registered();
    if (!tables || !tables->loadFinished()) return;  // the join needs the stage table
    // Set before connecting, so later frames return at the top and the join is made once.
    m_Connected = true;
    Zestrun::ArenaHost* host = Zestrun::ArenaHost::Ensure();
    Zestrun::NetworkManager::I()->Connect(host->PlayerInfo().Nickname, Zestrun::RoomMode::ROOM_MODE_FREE_FOR_ALL);
}

// --- the report ----------------------------------------------------------------

void MatchReport::Reflect(engine::TypeBuilder<MatchReport>& type) { type.Base<engine::Component>(); }

// FNV-1a over the bytes: xor first, then multiply, wrapping modulo 2^64. The hash so far is a
// parameter, so data can be hashed in pieces by passing one result into the next call. Reading the
// bytes as unsigned char matters, as a signed char above 0x7f would flip the upper bits too.
uint64_t MatchReport::Fnv1a(const std::string& bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

void MatchReport::OnStarted() {
    // The report has to survive the change of scenes, since it still waits for MainScene to load
    // after the match.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    // With the flag set from the start, Finish is not called and the return to MainScene logs no
    // error.
    if (!Peer.finishes) m_Reported = true;  // no result is due
    m_SceneListener = engine::SceneManager::AddSceneLoadedListener([this](engine::Scene scene, engine::LoadSceneMode mode) {
        Zestrun::LobbyManager* room = Zestrun::LobbyManager::IsDestroy() ? nullptr : Zestrun::LobbyManager::I();
        // An additive load while a room exists is taken as the match's stage. m_Joined then lets
        // the branch below tell the return to MainScene from a load of it before any match.
        if (mode == engine::LoadSceneMode::Additive && room) {
            m_Joined = true;
            const uint32_t stage = room->RoomOption ? room->RoomOption->stageinfoid() : 0;
            Line("room: joined stage " + std::to_string(stage) + " as " + std::to_string(room->PlayerIndex) + ", " +
                 engine::SceneManager::GetActiveScene().name() + " + " + scene.name());
        } else if (mode == engine::LoadSceneMode::Single && scene.name() == "MainScene" && m_Joined) {
            if (!m_Reported) engine::Log::Error("MatchReport: the match left without its result");
            if (QuitOnReturn) {  // a walk says the screen and ends the run itself
                Line("screen: MainScene");
                engine::Application::Quit();
            }
        }
    });
}

// Adds all four handlers or none. If the room or the link is missing, m_Hooked stays false and
// OnFrame tries again next frame; OnDestroyed relies on the flag to know whether there is anything
// to remove.
void MatchReport::Hook() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live();
    if (!room || !link) return;
    room->OnRoomStateChange.Add(engine::Delegate<void(Zestrun::RoomState)>(this, &MatchReport::OnStateChange));
    room->OnPlayerRevive.Add(engine::Delegate<void(uint32_t)>(this, &MatchReport::OnRevive));
    link->OnKillEvent.Add(engine::Delegate<void(uint32_t, uint32_t, uint32_t)>(this, &MatchReport::OnKill));
    link->OnRankDataChange.Add(engine::Delegate<void(std::shared_ptr<Pb::TopRankInfo>)>(this, &MatchReport::OnRanks));
    m_Hooked = true;
}

void MatchReport::OnFrame() {
    if (!m_Hooked) {
        if (!Zestrun::LobbyManager::IsDestroy() && Zestrun::NetworkManager::Live()) Hook();
        return;
    }
    if (Zestrun::LobbyManager::IsDestroy()) return;
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    // Told once, when the map first has entries. Bots 3 and 5 print as "room: bots 3 5 driven
    // here".
    if (!m_BotsTold && room && !room->m_LobbyAIMap.empty()) {
        m_BotsTold = true;
        std::string bots = "room: bots";
        for (const auto& [index, control] : room->m_LobbyAIMap) bots += " " + std::to_string(index);
        Line(bots + " driven here");
    }
    SampleControls();
    SampleStill();
    // The finish and the ranking arrive through separate events, so the result waits until both
    // are there. Finish reads m_LastRanks unchecked and depends on this test.
    if (m_Finished && !m_Reported && m_LastRanks) Finish();
}

// Copies each control's running totals, replacing the earlier sample and not adding to it, so
// sampling each frame counts nothing twice. The entries are keyed by instance id and stay after a
// control is gone, which lets Finish still include it.
void MatchReport::SampleControls() {
    // The controls' own counts, kept per control: a bot's control may go before the end.
    auto take = [this](engine::Component* component) {
        const auto* control = dynamic_cast<const Zestrun::BattleControlBase*>(component);
        if (!control) return;
        m_Sent[control->GetInstanceID()] = control->m_SentCount;
        m_Suppressed[control->GetInstanceID()] = control->m_SuppressedCount;
    };
    if (engine::GameObject* go = engine::GameObject::Find("BattleControl"))
        take(go->GetComponent<Zestrun::BattleControl>());
    if (Zestrun::LobbyManager* room = Zestrun::LobbyManager::I())
        for (const auto& [index, control] : room->m_LobbyAIMap) take(control.Get());
}

// Finds the longest time a living unit stayed within kStillStep of the point where its stand
// began, measured in x and z only. Because the distance is taken from that first point and not
// from the last frame, a slow drift ends a stand as well. A unit that stops at 10 s and is still
// there at 14.5 s gives 4.5.
void MatchReport::SampleStill() {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    if (!room || m_Finished || room->GetRoomState() != Zestrun::RoomState::ROOM_STATE_PLAYING) return;
    const float now = engine::Time::time();
    for (const auto& [index, member] : room->m_LobbyPlayerMap) {
        const Zestrun::DummyUnit* unit = member ? member->m_Unit.Get() : nullptr;
        Still& still = m_Still[index];
        if (!unit || unit->IsDeadNow() || !unit->gameObject()->activeInHierarchy()) {
            still.since = -1;  // a dead or absent unit does not stand
            continue;
        }
        const engine::Vector3 at = unit->transform()->position();
        // A negative since means that no stand is running, so a revived unit starts a fresh one
        // wherever it appears.
        if (still.since < 0 || std::hypot(at.x - still.x, at.z - still.z) >= kStillStep) {
            still = Still{at.x, at.z, now};
            continue;
        }
        // Updated while the stand is still going on, so one that lasts until the match finishes is
        // counted as well.
        m_LongestStill = std::max(m_LongestStill, now - still.since);
    }
}

void MatchReport::OnStateChange(Zestrun::RoomState state) {
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    if (state == Zestrun::RoomState::ROOM_STATE_FINISHED && room && !m_Finished) {
        // Set first, so a repeated FINISHED neither prints the totals again nor rebuilds the
        // member bytes. The controls are sampled once more here, as they may be gone by the next
        // frame.
        m_Finished = true;
        SampleControls();
        const uint32_t own = room->PlayerIndex;
        Line("match: own kills " + std::to_string(m_Kills[own]) + ", deaths " + std::to_string(m_Deaths[own]));
        Line("match: own revives " + std::to_string(m_Revives[own]));
        // The members as FINISHED finds them: the leave that follows clears the replica.
        m_MemberBytes.clear();
        for (const auto& [index, member] : room->m_LobbyPlayerMap) {
            const Zestrun::DummyUnit* unit = member ? member->m_Unit.Get() : nullptr;
            // The order and width of these fields are part of the printed hash; changing either
            // changes the hash of an otherwise equal match. A member without a unit adds only its
            // index, deaths and kills.
            Put<uint32_t>(m_MemberBytes, index);
            if (unit) {
                const engine::Vector3 at = unit->transform()->position();
                // Positions go in as whole thousandths, so differences far below that mostly
                // vanish: 1.2344 becomes 1234.
                Put<int64_t>(m_MemberBytes, static_cast<int64_t>(std::llround(at.x * 1000.0)));
                Put<int64_t>(m_MemberBytes, static_cast<int64_t>(std::llround(at.z * 1000.0)));
                Put<uint32_t>(m_MemberBytes, unit->m_UnitAttrib->curhp());
                Put<uint32_t>(m_MemberBytes, unit->m_UnitAttrib->level());
            }
            Put<uint32_t>(m_MemberBytes, m_Deaths[index]);
            Put<uint32_t>(m_MemberBytes, m_Kills[index]);
        }
    }
    Line("room: state " + StateName(state));
}

void MatchReport::OnKill(uint32_t victim, uint32_t killer, uint32_t) {
    ++m_Deaths[victim];
    // Dying by one's own hand counts as a death but not as a kill.
    if (killer != victim) ++m_Kills[killer];
}

void MatchReport::OnRevive(uint32_t playerIndex) { ++m_Revives[playerIndex]; }

void MatchReport::OnRanks(std::shared_ptr<Pb::TopRankInfo> ranks) { m_LastRanks = std::move(ranks); }

void MatchReport::Finish() {
    m_Reported = true;
    Zestrun::LobbyManager* room = Zestrun::LobbyManager::I();
    const uint32_t own = room ? room->PlayerIndex : 0;
    int rank = 0;
    int64_t score = 0;
    // The position in the list is the rank, so the own player at index 2 is rank 3. Rank 0 means
    // not found; that logs an error, and the result line is printed all the same.
    for (int i = 0; i < m_LastRanks->rankinfos_size(); ++i)
        if (m_LastRanks->rankinfos(i).id() == own) {
            rank = i + 1;
            score = m_LastRanks->rankinfos(i).score();
        }
    if (rank == 0) engine::Log::Error("MatchReport: the ranking does not hold the own player");
    Line("match: result rank " + std::to_string(rank) + " of " + std::to_string(m_LastRanks->rankinfos_size()) +
         ", score " + std::to_string(score));
    // Adds the controls up per command: two controls that sent command 23 five and seven times
    // give 12. A command nobody sent reads as 0 below, because the map creates the missing entry.
    std::map<uint16_t, uint64_t> sent;
    uint64_t suppressed = 0;
    for (const auto& [id, counts] : m_Sent)
        for (const auto& [command, n] : counts) sent[command] += n;
    for (const auto& [id, n] : m_Suppressed) suppressed += n;
    Line("match: sent 23 " + std::to_string(sent[23]) + ", 26 " + std::to_string(sent[26]) + ", 47 " +
         std::to_string(sent[47]) + ", 48 " + std::to_string(sent[48]) + ", suppressed " + std::to_string(suppressed));
    std::string bytes = m_MemberBytes;
    // Both Peer callbacks are optional, and what they return goes in after the member bytes.
    // Hashes can therefore be compared only between runs that set the same callbacks.
    if (Peer.roomFrame) Put<uint32_t>(bytes, Peer.roomFrame());
    if (Peer.receivedById)
        for (const auto& [id, n] : Peer.receivedById()) {
            Put<uint16_t>(bytes, id);
            Put<uint32_t>(bytes, static_cast<uint32_t>(n));
        }
    // Sixteen hex digits and the terminator; the format pads with zeros, so the hash always has
    // the same width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(bytes)));
    Line(std::string("match: state hash ") + hex);
    char still[32];
    std::snprintf(still, sizeof still, "%.1f", m_LongestStill);
    Line(std::string("match: longest still ") + still + " s");
}

void MatchReport::OnDestroyed() {
    // A negative id means that no listener was registered. Otherwise it must go, because its
    // lambda holds this object's pointer.
    if (m_SceneListener >= 0) engine::SceneManager::RemoveSceneLoadedListener(m_SceneListener);
    if (!m_Hooked) return;
    // The room and the link are checked separately, since either may be gone before this object.
    // Each Remove has to name the same object and method as the Add in Hook.
    if (!Zestrun::LobbyManager::IsDestroy())
        if (Zestrun::LobbyManager* room = Zestrun::LobbyManager::I()) {
            room->OnRoomStateChange.Remove(
                engine::Delegate<void(Zestrun::RoomState)>(this, &MatchReport::OnStateChange));
            room->OnPlayerRevive.Remove(engine::Delegate<void(uint32_t)>(this, &MatchReport::OnRevive));
        }
    if (Zestrun::NetworkManager* link = Zestrun::NetworkManager::Live()) {
        link->OnKillEvent.Remove(engine::Delegate<void(uint32_t, uint32_t, uint32_t)>(this, &MatchReport::OnKill));
        link->OnRankDataChange.Remove(engine::Delegate<void(std::shared_ptr<Pb::TopRankInfo>)>(this, &MatchReport::OnRanks));
    }
}
