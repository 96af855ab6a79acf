/*
 * Runs one realtime connection over a KCP socket and turns its frames into calls on the room
 * replica. Connect opens the socket and starts three routines that ping, send and receive once per
 * physics step. An arriving message passes through OnMessage to HandleMessage, which acts on a few
 * connection and room ids at once and queues the rest; DispatchReceived plays that queue once the
 * match has started. The link counts as alive until m_NextPacketTime, which each message moves
 * forward. A generation number tells routines and callbacks of an earlier connection that they are
 * stale.
 */
#include "realtime/client/NetworkManager.h"

#include <utility>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/routine/Wait.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "foundation/text/NumberText.h"
#include "realtime/client/ArenaSeam.h"
#include "realtime/client/IArenaUnit.h"
#include "realtime/client/IRoomMember.h"
#include "realtime/messages/PbMessages.h"
#include "realtime/net/NetCommandId.h"
#include "realtime/net/NetMessage.h"

BD_REGISTER_TYPE(Zestrun::NetworkManager)

namespace Zestrun {
namespace {

engine::Static<engine::Ref<NetworkManager>> s_Instance;  // the registered instance
engine::Static<bool> s_IsDestroyed{false};               // the registered instance was destroyed

using Id = NetCommandId;

std::string IdName(uint16_t id) { return engine::TypeOf<NetCommandId>()->EnumName(id); }

// Adds with 32-bit wrap-around: counts and scores built from the wire must
// not overflow into undefined behaviour.
void AddWrapping(int32_t& value, uint32_t amount) {
    // The sum is taken in unsigned, where wrapping is defined, and then converted back: 2147483647
    // plus 1 becomes -2147483648.
    value = static_cast<int32_t>(static_cast<uint32_t>(value) + amount);
}

}  // namespace

void NetworkManager::Reflect(engine::TypeBuilder<NetworkManager>& type) {
    type.Base<engine::Component>()
        .Field("m_PacketSendCount", &NetworkManager::m_PacketSendCount, engine::NonSerialized)
        .Field("m_PacketRecvCount", &NetworkManager::m_PacketRecvCount, engine::NonSerialized)
        .Field("m_PacketSendSize", &NetworkManager::m_PacketSendSize, engine::NonSerialized)
        .Field("m_PacketRecvSize", &NetworkManager::m_PacketRecvSize, engine::NonSerialized)
        .Field("m_ConnectionSpeed", &NetworkManager::m_ConnectionSpeed, engine::NonSerialized);
}

// Creates the manager on first use. Nothing is stored here: the new component enters itself in
// s_Instance through OnCreated.
NetworkManager* NetworkManager::I() {
    if (!*s_Instance) {
        engine::GameObject* object = engine::GameObject::Create("NetworkManager");
        object->AddComponent<NetworkManager>();
    }
    return s_Instance->Get();
}

// Creates nothing, unlike I(), so callers must be ready for null.
NetworkManager* NetworkManager::Live() { return *s_Instance ? s_Instance->Get() : nullptr; }

bool NetworkManager::IsDestroy() { return *s_IsDestroyed; }

void NetworkManager::OnCreated() {
    // A second manager destroys its whole game object and returns before it touches the
    // registration, so the first one stays in charge.
    if (*s_Instance && s_Instance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *s_Instance = engine::Ref<NetworkManager>(this);
    *s_IsDestroyed = false;
    gameObject()->SetName(engine::Reflection::CppName(typeid(NetworkManager)));
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

// Without this, an application in the background could stop stepping its routines; no pings would
// go out, no messages would be taken in, and the deadline would lapse.
void NetworkManager::OnStarted() { engine::Application::SetRunInBackground(true); }

void NetworkManager::OnDestroyed() {
    // A duplicate removed by OnCreated has a different ID, so its destruction does not raise the
    // flag. Registering a new instance lowers it again.
    if (s_Instance->InstanceID() == GetInstanceID()) *s_IsDestroyed = true;
}

float NetworkManager::Now() { return engine::Time::realtimeSinceStartup(); }

bool NetworkManager::IsConnected() const {
    // Being connected means three things at once: a socket exists, it is not closed, and the
    // deadline lies ahead. Setting m_NextPacketTime to 0 is therefore enough to end a connection;
    // the socket object itself stays until the next Connect retires it.
    return m_KcpClient && !m_KcpClient->IsClosed() && Now() < m_NextPacketTime;
}

void NetworkManager::Connect(const std::string& name, RoomMode mode) {
    if (IsConnected()) return;
    IArenaHost* host = ArenaSeam::Host();
    if (!host) {
        engine::Log::Error("NetworkManager: no arena host is registered; not connecting");
        return;
    }
    // Remembered so that Reconnect can ask for the same mode.
    m_Mode = mode;
    m_SendQueue.clear();
    ClearReceived();
    ArenaSeam::DropKeptRoomOption();
    RetireSocket();
    // A new generation: whatever still runs or arrives for the old
    // connection (its routines, its disconnect, its socket's messages)
    // sees it and ends or is dropped.
    const uint64_t generation = ++m_Generation;
    m_Disconnecting = false;
    m_QueueOverflowed = false;
    m_KcpClient = std::make_unique<KcpProject::v2::UdpSocket>([this, generation](std::vector<uint8_t> message) {
        if (Current(generation)) OnMessage(&message);
    });
    m_Token = engine::Random::Range(100, 2147483647);
    engine::Log::Info("Connect()");
    // Allows m_ConnectTimeout for the first message; after that OnMessage extends the deadline by
    // m_PackageTimeout. It must be set before the routines start, because they end as soon as they
    // find IsConnected false.
    m_NextPacketTime = Now() + m_ConnectTimeout;
    try {
        m_KcpClient->Connect(GameConfig::KcpAddress, GameConfig::KcpPort, m_Token);
    } catch (const FormatException& e) {
        engine::Log::Error(std::string("NetworkManager: the realtime server address is not numeric: ") + e.what());
        // Closing makes IsConnected false although the deadline was just set. The routines have
        // not been started, so this failure does not raise OnDisconnectd or load a scene.
        m_KcpClient->Close();
        return;
    }
    const IArenaHost::PlayerRecord player = host->PlayerInfo();
    Pb::CmdConnect connect;
    connect.set_charinfoid(static_cast<uint32_t>(player.CharInfoId));
    connect.set_name(name);
    connect.set_mode(static_cast<uint32_t>(mode));
    connect.set_accountid(static_cast<uint32_t>(player.Id));
    connect.set_startmatchingid(host->StartMatchingId());
    // The queue was emptied above, so the connect frame goes out ahead of pings and of whatever
    // Send adds later.
    m_SendQueue.push_back(NetMessage::ToBytes(static_cast<uint16_t>(Id::SYS_PLAYER_CONNECT), connect));
    m_PingRoutine = StartRoutine(KcpPingRoutine(generation));
    m_SendRoutine = StartRoutine(KcpSendRoutine(generation));
    m_RecvRoutine = StartRoutine(KcpRecvRoutine(generation));
}

// Only begins the shutdown. IsConnected can stay true until doDisconnect clears the deadline two
// frames later, and until then the other routines go on serving the socket.
void NetworkManager::Disconnect() {
    // Refused while this connection is already disconnecting: the server's
    // 3 makes the replica quit, which disconnects, and the arena may quit
    // again within the two frames.
    if (!IsConnected() || m_Disconnecting) return;
    engine::Log::Info("Disconnect()");
    m_Disconnecting = true;
    m_DisconnectRoutine = StartRoutine(doDisconnect(m_Generation));
}

void NetworkManager::Reconnect() {
    if (!IsConnected()) return;
    engine::Log::Info("Reconnect()");
    // The old socket is replaced at once below: flush it, so the disconnect
    // frame reaches the wire before the socket closes.
    m_KcpClient->Send(NetMessage::ToBytes(static_cast<uint16_t>(Id::SYS_PLAYER_DISCONNECT), nullptr));
    m_KcpClient->Flush();
    // Stopping KcpPingRoutine here also skips its ending, so a reconnect does not raise
    // OnDisconnectd or load MainScene. A doDisconnect under way is stopped as well, which is why
    // m_Disconnecting must be reset by hand.
    StopAllRoutines();
    m_Disconnecting = false;
    m_SendQueue.clear();
    // Connect returns at once while IsConnected is true, so the old deadline has to go first.
    m_NextPacketTime = 0;
    IArenaHost* host = ArenaSeam::Host();
    Connect(host ? host->PlayerInfo().Nickname : std::string(), m_Mode);
}

// Frames wait here until the next pass of KcpSendRoutine. Connect, Reconnect and the end of a
// disconnect discard those not yet sent.
void NetworkManager::Send(std::vector<uint8_t> data) { m_SendQueue.push_back(std::move(data)); }

engine::Routine NetworkManager::KcpPingRoutine(uint64_t generation) {
    engine::Log::Info("KcpPingRoutine start");
    Pb::CmdPing ping;
    // Starts the interval now, so the first ping follows m_PingTime after the routine begins.
    m_LastPackageTime = Now();
    while (IsConnected() && Current(generation)) {
        const float now = Now();
        if (now >= m_LastPackageTime + m_PingTime) {
            // Carries this client's own clock reading, which HandleMessageQueue subtracts from the
            // current time when the pong comes back.
            ping.set_time(now);
            m_SendQueue.push_back(NetMessage::ToBytes(static_cast<uint16_t>(Id::SYS_PLAYER_PING), ping));
            m_LastPackageTime = now;
        }
        co_yield engine::WaitForPhysicsStep{};
    }
    engine::Log::Info("KcpPingRoutine end");
    engine::Log::Info("Timeout load scene: MainScene");
    // Reached after an ordinary disconnect as well as after a lapsed deadline, whatever the log
    // line above says, so leaving a match also leads back to the menu. The scene check below
    // avoids loading MainScene again when it is already active.
    OnDisconnectd.Invoke();
    if (engine::SceneManager::GetActiveScene().name() != "MainScene") {
        if (IArenaHost* host = ArenaSeam::Host())
            host->LoadMainScene();
        else
            engine::Log::Warning("NetworkManager: no arena host to load MainScene");
    }
}

engine::Routine NetworkManager::KcpSendRoutine(uint64_t generation) {
    engine::Log::Info("KcpSendRoutine start");
    for (;;) {
        if (!IsConnected() || !Current(generation)) {
            engine::Log::Info("KcpSendRoutine end");
            co_return;
        }
        // Empties the whole queue in one pass, so frames queued between two physics steps leave
        // together and in order.
        while (!m_SendQueue.empty()) {
            std::vector<uint8_t> frame = std::move(m_SendQueue.front());
            m_SendQueue.pop_front();
            // The socket refuses a frame once its bounded send queue is full:
            // the link carries less than the match sends. Dropping frames
            // would corrupt the match, so the connection ends, as it does
            // past the received queue's bound.
            if (!m_KcpClient->Send(frame)) {
                engine::Log::Error("NetworkManager: the link does not carry what is sent (" +
                                   std::to_string(KcpProject::v2::UdpSocket::kMaxWaitingSegments) +
                                   " segments wait); disconnecting");
                // The frames still waiting are given up. The disconnect frame is not affected,
                // since doDisconnect hands it straight to the socket.
                m_SendQueue.clear();
                Disconnect();
                break;
            }
            // Counted after the socket has accepted the frame, so a refused one is left out. The
            // size is that of the frame as built by NetMessage, without what the transport adds.
            AddWrapping(m_PacketSendCount, 1);
            AddWrapping(m_PacketSendSize, static_cast<uint32_t>(frame.size()));
        }
        co_yield engine::WaitForPhysicsStep{};
    }
}

// Each pass first updates the socket, which runs HandleMessage for the messages that arrived, and
// then plays the queue. During a match a frame can thus be received and applied within the same
// physics step.
engine::Routine NetworkManager::KcpRecvRoutine(uint64_t generation) {
    engine::Log::Info("KcpRecvRoutine start");
    for (;;) {
        if (!IsConnected() || !Current(generation)) {
            engine::Log::Info("KcpRecvRoutine end");
            co_return;
        }
        UpdateSocket();
        // A handler may have connected anew (or reconnected) inside the update.
        if (!Current(generation)) {
            engine::Log::Info("KcpRecvRoutine end");
            co_return;
        }
        DispatchReceived();
        co_yield engine::WaitForPhysicsStep{};
    }
}

engine::Routine NetworkManager::doDisconnect(uint64_t generation) {
    // Bypasses m_SendQueue, so the frame does not wait behind others or depend on KcpSendRoutine.
    // The socket exists here because Disconnect starts this routine only while connected.
    m_KcpClient->Send(NetMessage::ToBytes(static_cast<uint16_t>(Id::SYS_PLAYER_DISCONNECT), nullptr));
    co_yield engine::WaitNextFrame{};
    co_yield engine::WaitNextFrame{};
    // The deadline may have lapsed meanwhile and a new connection begun
    // from OnDisconnectd: that one is not this routine's to end.
    if (!Current(generation)) co_return;
    m_SendQueue.clear();
    // From here IsConnected is false: at their next check the send and receive routines end, and
    // KcpPingRoutine goes on to raise OnDisconnectd.
    m_NextPacketTime = 0;
    ClearReceived();
    m_Disconnecting = false;
}

void NetworkManager::DispatchReceived() {
    IRoomReplica* replica = ArenaSeam::Replica();
    // Until the match starts the frames stay queued, so those that arrive while the battle scene
    // loads are applied afterwards in their order of arrival.
    if (!replica || !replica->IsGameStart()) return;
    // Until empty, unless the replica goes away or a handler starts another
    // connection (whose queue this is not).
    const uint64_t generation = m_Generation;
    while (!m_ReceivedMessage.empty() && ArenaSeam::Replica() && Current(generation)) {
        NetCommand cmd = std::move(m_ReceivedMessage.front());
        m_ReceivedMessage.pop_front();
        // The entry is removed and its cost given back before the handler runs. A handler may
        // connect anew, which clears the queue and its byte count; subtracting after that would
        // spoil the fresh count.
        m_ReceivedBytes -= ReceivedCost(cmd);
        HandleMessageQueue(cmd);
    }
}

void NetworkManager::UpdateSocket() {
    // A handler inside the update may close or replace this socket;
    // RetireSocket then keeps it alive until the update has returned.
    ++m_SocketUpdates;
    m_KcpClient->Update();
    --m_SocketUpdates;
    // Updates can nest when a handler leads to another one. Sockets are freed when the outermost
    // has returned, since an outer socket's Update may still be on the stack during an inner one.
    if (m_SocketUpdates == 0) m_RetiredSockets.clear();
}

void NetworkManager::RetireSocket() {
    if (!m_KcpClient) return;
    m_KcpClient->Close();
    // Both branches leave m_KcpClient null, as moving from a unique_ptr empties it.
    if (m_SocketUpdates > 0)
        m_RetiredSockets.push_back(std::move(m_KcpClient));
    else
        m_KcpClient.reset();
}

// Used for the charge in Enqueue and the refund in DispatchReceived, so the two must agree. A
// payload of 100 bytes costs 100 plus kReceivedEntryCost.
size_t NetworkManager::ReceivedCost(const NetCommand& cmd) { return cmd.Data.size() + kReceivedEntryCost; }

void NetworkManager::ClearReceived() {
    m_ReceivedMessage.clear();
    m_ReceivedBytes = 0;
}

void NetworkManager::Enqueue(NetCommand cmd) {
    // A join for a stage the client cannot load keeps the link alive on
    // pongs while frames pile up for a match that never starts. Dropping
    // frames would corrupt the replica, so past the bound the connection ends.
    // Each command is charged its own record besides its payload, so a row
    // of empty frames reaches the bound too.
    const size_t cost = ReceivedCost(cmd);
    if (m_ReceivedBytes + cost > kReceivedQueueLimit) {
        // The flag makes the error and the disconnect happen once per connection; further frames
        // that do not fit are dropped silently until Connect resets it.
        if (!m_QueueOverflowed) {
            m_QueueOverflowed = true;
            engine::Log::Error("NetworkManager: more than 16 MiB of received frames wait for the match; disconnecting");
            Disconnect();
        }
        return;
    }
    m_ReceivedBytes += cost;
    m_ReceivedMessage.push_back(std::move(cmd));
}

void NetworkManager::OnMessage(const std::vector<uint8_t>* reply) {
    // Extended before the message is decoded, so any message from the current socket counts as a
    // sign of life, whatever it holds.
    m_NextPacketTime = Now() + m_PackageTimeout;
    if (reply)
        HandleMessage(*reply);
    else
        engine::Log::Info("reply null");
}

namespace {

// Decodes the payload into a fresh message of the id's type; null, with a
// warning naming the id, when the bytes are not that message. The caller
// then applies nothing of it.
template <class T>
std::shared_ptr<T> Decode(const NetCommand& cmd) {
    auto message = std::make_shared<T>();
    if (PbMessages::Decode(cmd.Data, *message)) return message;
    engine::Log::Warning("Dropped " + IdName(cmd.Id) + " (the payload is not a " + T::descriptor()->name() + ")");
    return nullptr;
}

// Calls `apply` with the decoded message; nothing when it does not decode.
template <class T, class F>
void With(const NetCommand& cmd, F&& apply) {
    if (std::shared_ptr<T> message = Decode<T>(cmd)) apply(std::move(message));
}

}  // namespace

void NetworkManager::HandleMessage(const std::vector<uint8_t>& reply) {
    AddWrapping(m_PacketRecvCount, 1);
    AddWrapping(m_PacketRecvSize, static_cast<uint32_t>(reply.size()));
    std::optional<NetCommand> decoded = NetMessage::FromBytes(reply);
    if (!decoded) return;
    NetCommand& cmd = *decoded;
    IRoomReplica* replica = ArenaSeam::Replica();
    switch (static_cast<Id>(cmd.Id)) {
        // Handled on arrival instead of being queued, because the queue is not played before the
        // match starts and the server may end the connection earlier.
        case Id::SYS_PLAYER_DISCONNECT:
            if (replica)
                replica->Quit();
            else
                Disconnect();
            return;
        case Id::SYS_PLAYER_MATCHING_JOIN_ACK:
            engine::Log::Info("SYS_PLAYER_MATCHING_JOIN_ACK");
            return;
        // This id is handled twice. Here it identifies the own player and loads the battle scene;
        // the same frame is then queued, and HandleMessageQueue creates the unit from it once the
        // match runs.
        case Id::SYS_PLAYER_ROOM_JOIN_ACK: {
            auto info = Decode<Pb::CreateCharInfo>(cmd);
            if (!info) return;
            engine::Log::Info(IdName(cmd.Id) + ": " + NumberText::FormatUnsigned(info->playerindex()));
            if (!replica) {
                engine::Log::Warning("SYS_PLAYER_ROOM_JOIN_ACK dropped: no room replica is registered");
                return;
            }
            // The stage comes from the room option, which must have arrived before the join.
            // Without an option, stage 0 is looked up.
            const uint32_t stage = replica->RoomOption ? replica->RoomOption->stageinfoid() : 0;
            IArenaHost* host = ArenaSeam::Host();
            std::optional<std::string> map = host ? host->StageMapScene(stage) : std::nullopt;
            if (!map) {
                engine::Log::Error("Unknown StageInfoID: " + NumberText::FormatUnsigned(stage));
                return;
            }
            replica->PlayerIndex = info->playerindex();
            replica->PlayerName = info->name();
            replica->CleanUp();
            // The map holds a value only when a host was found, so the host needs no check of its
            // own here.
            host->LoadWithBattleScene(*map, std::nullopt);
            // Queued last, so a join rejected above never leads to a unit being created.
            Enqueue(std::move(cmd));
            return;
        }
        // Stored at once and not queued, because the join handler reads the stage from it before
        // the match starts.
        case Id::SYS_ROOM_OPTION_ACK: {
            auto option = Decode<Pb::RoomOption>(cmd);
            if (!option) return;
            if (replica)
                replica->RoomOption = std::move(option);
            else
                ArenaSeam::KeepRoomOption(std::move(option));
            return;
        }
        default:
            Enqueue(std::move(cmd));
            return;
    }
}

void NetworkManager::HandleMessageQueue(const NetCommand& cmd) {
    // Fetched anew for each command, since the handler of an earlier one may have removed the
    // replica.
    IRoomReplica* replica = ArenaSeam::Replica();
    if (!replica) return;
    // Gives null both for an unknown index and for a member without a unit; the cases below then
    // skip the update.
    auto unitOf = [replica](uint32_t index) -> IArenaUnit* {
        IRoomMember* member = replica->GetLobbyPlayer(index);
        return member ? member->Unit() : nullptr;
    };
    switch (static_cast<Id>(cmd.Id)) {
        case Id::SYS_PLAYER_PONG: {
            auto pong = Decode<Pb::CmdPing>(cmd);
            if (!pong) return;
            // The round trip in seconds: a ping stamped 12.0 and handled at 12.25 gives 0.25.
            // Pongs pass through the queue, so time spent waiting there is included.
            m_ConnectionSpeed = Now() - pong->time();
            return;
        }
        case Id::SYS_PLAYER_ROOM_JOIN_ACK:
            With<Pb::CreateCharInfo>(cmd, [&](auto m) { replica->InstantiateDummuUnit(std::move(m)); });
            return;
        case Id::SYS_PLAYER_ROOM_LEAVE_ACK:
            With<Pb::PlayerLeaveRoomInfo>(cmd, [&](auto) { replica->Quit(); });
            return;
        case Id::SYS_PLAYER_ROOM_OTHER_JOIN_ACK: {
            auto info = Decode<Pb::CreateCharInfo>(cmd);
            if (!info) return;
            engine::Log::Info(IdName(cmd.Id) + ": " + NumberText::FormatUnsigned(info->playerindex()) + ": " +
                              NumberText::FormatFloat(info->transformattrib().xpos()) + ": " +
                              NumberText::FormatFloat(info->transformattrib().zpos()));
            replica->InstantiateDummuUnit(std::move(info));
            return;
        }
        case Id::SYS_PLAYER_ROOM_OTHER_LEAVE_ACK: {
            auto info = Decode<Pb::PlayerLeaveRoomInfo>(cmd);
            if (!info) return;
            engine::Log::Info(IdName(cmd.Id) + ": " + NumberText::FormatUnsigned(info->playerindex()));
            replica->DestroyDummuUnit(info->playerindex());
            return;
        }
        case Id::SYS_ROOM_STATE_SYNC:
            With<Pb::RoomStateSync>(cmd, [&](auto m) { replica->UpdateRoomState(std::move(m)); });
            return;
        case Id::SYS_SPAWN_CRYSTAL:
            With<Pb::CreateCrystalInfo>(cmd, [&](auto m) { replica->InstantiateCrystal(std::move(m)); });
            return;
        case Id::SYS_PICK_CRYSTAL:
            With<Pb::CmdPickCrystal>(cmd, [&](auto m) { replica->DestroyCrystal(m->crystalenityid()); });
            return;
        case Id::SYS_SPAWN_HEALTHPACK:
            With<Pb::CreateHealthPackInfo>(cmd, [&](auto m) { replica->InstantiateHealthPack(std::move(m)); });
            return;
        case Id::SYS_PICK_HEALTHPACK:
            With<Pb::CmdPickHealthPack>(cmd, [&](auto m) { replica->DestroyHealthPack(m->healthpackenityid()); });
            return;
        case Id::SYS_SPAWN_WEAPONCHEST:
            With<Pb::CreateWeaponChestInfo>(cmd, [&](auto m) { replica->InstantiateWeaponChest(std::move(m)); });
            return;
        case Id::SYS_PICK_WEAPONCHEST:
            With<Pb::CmdPickWeaponChest>(cmd, [&](auto m) { replica->DestroyWeaponChest(m->weaponchestenityid()); });
            return;
        case Id::SYS_SPAWN_LANDMINE:
            With<Pb::CreateLandmineInfo>(cmd, [&](auto m) { replica->InstantiateLandmine(std::move(m)); });
            return;
        // Moves and shots share one message type and one replica call, which keeps them in their
        // order of arrival.
        case Id::SYS_PLAYER_MOVE:
        case Id::SYS_PLAYER_BULLET_SHOT:
            With<Pb::CmdUnitSnapShot>(cmd, [&](auto m) { replica->EnqueueActionPack(std::move(m)); });
            return;
        case Id::SYS_PLAYER_DIE: {
            auto death = Decode<Pb::UnitDieEvent>(cmd);
            if (!death) return;
            engine::Log::Info("Die: " + NumberText::FormatUnsigned(death->playerindex()));
            // The death counts even when the member has no unit, but score is lost only if there
            // is an attribute set to read the level from: level 5 adds 20.
            if (IRoomMember* victim = replica->GetLobbyPlayer(death->playerindex())) {
                IArenaUnit* unit = victim->Unit();
                if (unit) unit->Die();
                AddWrapping(victim->m_DieCount, 1);
                if (unit && unit->m_UnitAttrib) AddWrapping(victim->m_LoseScore, 4u * unit->m_UnitAttrib->level());
            }
            if (IRoomMember* killer = replica->GetLobbyPlayer(death->killerplayerindex()))
                AddWrapping(killer->m_ChainKillCount, 1);
            // Raised after the counts have changed, so listeners see the new values. It is raised
            // even when neither index belongs to a member.
            OnKillEvent.Invoke(death->playerindex(), death->killerplayerindex(), death->killbyguntype());
            return;
        }
        case Id::SYS_ADD_BUFF: {
            auto buff = Decode<Pb::AddBuff>(cmd);
            if (!buff) return;
            // The index is read in the condition, before the buff is moved into the call.
            if (IArenaUnit* unit = unitOf(buff->playerindex())) unit->AddBuff(std::move(buff));
            return;
        }
        case Id::SYS_REMOVE_BUFF: {
            auto buff = Decode<Pb::RemoveBuff>(cmd);
            if (!buff) return;
            if (IArenaUnit* unit = unitOf(buff->playerindex())) unit->RemoveBuff(std::move(buff));
            return;
        }
        case Id::SYS_PLAYER_UPGRADE_LEVEL:
            With<Pb::LevelUpgradeTypeInfo>(cmd, [&](auto m) { replica->ReceiveUpgradeInfo(std::move(m)); });
            return;
        case Id::SYS_PLAYER_STATUS: {
            auto info = Decode<Pb::CreateCharInfo>(cmd);
            if (!info) return;
            // The server always sends the attribute set; a status without one
            // would leave the unit with none, so it is dropped.
            if (!info->has_unitattrib()) {
                engine::Log::Warning("Dropped SYS_PLAYER_STATUS (it holds no UnitAttrib)");
                return;
            }
            // release_unitattrib detaches the attribute set from the message and passes on its
            // ownership, which the shared_ptr takes over. With no unit it is not released, and the
            // message frees it.
            if (IArenaUnit* unit = unitOf(info->playerindex()))
                unit->ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib>(info->release_unitattrib()));
            return;
        }
        case Id::SYS_PLAYER_RANK: {
            auto rank = Decode<Pb::TopRankInfo>(cmd);
            if (!rank) return;
            // Stored before the event and regardless of listeners, so the latest ranking can also
            // be read from the replica later.
            replica->RankData = rank;
            if (OnRankDataChange) OnRankDataChange.Invoke(rank);
            return;
        }
        case Id::SYS_PLAYER_SELF_RANK: {
            auto mine = Decode<Pb::MyRankInfo>(cmd);
            if (!mine) return;
            // Builds a ranking row for the own player: the score comes from the message, the id
            // and name from what the join stored in the replica.
            auto row = std::make_shared<Pb::RankInfo>();
            row->set_id(replica->PlayerIndex);
            row->set_name(replica->PlayerName);
            row->set_score(mine->score());
            if (OnMyRankDataChange) OnMyRankDataChange.Invoke(mine->rank(), row);
            return;
        }
        case Id::SYS_PLAYER_REVIVE_ACK:
            With<Pb::CreateCharInfo>(cmd, [&](auto m) { replica->RevivePlayer(std::move(m)); });
            return;
        case Id::SYS_PLAYER_LEAVE_RANGE: {
            auto leave = Decode<Pb::LeaveRange>(cmd);
            if (!leave) return;
            // The unit is hidden, not destroyed, so a later ENTER_RANGE can show it again and
            // place it by the transform it brings.
            if (IArenaUnit* unit = unitOf(leave->playerindex())) unit->SetVisible(false);
            engine::Log::Info("SYS_PLAYER_LEAVE_RANGE: " + NumberText::FormatUnsigned(leave->playerindex()));
            return;
        }
        case Id::SYS_PLAYER_ENTER_RANGE: {
            auto enter = Decode<Pb::EnterRange>(cmd);
            if (!enter) return;
            if (IArenaUnit* unit = unitOf(enter->playerindex())) {
                unit->SetVisible(true);
                unit->ApplyTransformAttrib(enter->transformattrib());
            }
            engine::Log::Info("SYS_PLAYER_ENTER_RANGE: " + NumberText::FormatUnsigned(enter->playerindex()));
            return;
        }
        case Id::SYS_IN_GAME_ANONCEMENT: {
            auto line = Decode<Pb::InGameAnoncement>(cmd);
            if (!line) return;
            if (OnInGameAnoncement) OnInGameAnoncement.Invoke(line);
            return;
        }
        case Id::SYS_PLAYER_CUR_HP: {
            auto hp = Decode<Pb::SyncCurHp>(cmd);
            if (!hp) return;
            if (IArenaUnit* unit = unitOf(hp->playerindex())) unit->SyncCurHp(hp->curhp());
            return;
        }
        case Id::SYS_PLAYER_LEVEL_EXP_SP: {
            auto sync = Decode<Pb::SyncLevelExpSP>(cmd);
            if (!sync) return;
            if (IArenaUnit* unit = unitOf(sync->playerindex()))
                unit->SyncLevelExpSp(sync->level(), sync->exp(), sync->skillpoint());
            return;
        }
        case Id::SYS_AI_CONTROL_ASSIGN:
            With<Pb::CmdAIControlTakeOver>(cmd, [&](auto m) { replica->AIControlTakeOver(m->playerindex()); });
            return;
        default:
            return;  // ids the client sends, and unknown ids: never decoded
    }
}

}  // namespace Zestrun
