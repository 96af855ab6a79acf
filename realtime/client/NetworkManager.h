#pragma once
// Zestrun::NetworkManager — the arena's realtime client: one persistent
// component that opens a KCP conversation with the arena's realtime server,
// queues the frames the arena sends, keeps the link alive, takes in what
// the server sends and dispatches it to the room replica (through
// ArenaSeam), and raises the events the arena's screens follow.
//
// Rules it keeps:
// - Everything runs on the main thread: three routines resumed once per
//   physics step (ping, send, receive) and one resumed per frame while
//   disconnecting. Connect starts them, so their first steps run inside
//   Connect and the connect frame reaches the wire there. "Now" is the
//   engine's real-time clock, unaffected by the game speed.
// - Liveness: a deadline of now + 6 s at Connect and now + 10 s at every
//   received KCP message; IsConnected is "socket open and now strictly
//   below the deadline". A ping goes every 3 s. OnDisconnectd is raised
//   once per connection, by the ping routine, which then has the arena
//   menu scene loaded unless it is active. There is no retry.
// - Each connection has a generation: its routines, its disconnect and its
//   socket's messages belong to it, and end (or are dropped) once a later
//   connection has begun, so connecting again from OnDisconnectd or from a
//   message handler never leaves two sets of routines running.
// - Before the match starts, received commands wait in arrival order; past
//   16 MiB of waiting payload the client logs an error and disconnects
//   (dropping frames would corrupt the replica).
// - A payload that does not decode as its id's message is dropped with a
//   warning naming the id; nothing of it is applied and the link stays.
// - Handlers may connect, disconnect, reconnect or destroy the manager,
//   and load scenes: a socket replaced or closed inside its own update is
//   kept alive until that update has returned.
// - Nothing logged carries a credential: the connect frame (a name and
//   ids) and the conversation id are never logged.
// - The counters wrap at 32 bits; the traffic overlay reads and zeroes them.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/Event.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"
#include "foundation/protocol/PbForward.h"
#include "realtime/messages/RoomMode.h"
#include "realtime/net/NetCommand.h"
#include "realtime/net/UdpSocket.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class NetworkManager : public engine::Component {
    BD_REFLECT_OBJECT(NetworkManager)
    // The instance; made (object "NetworkManager" and component) when none lives.
    static NetworkManager* I();
    // The instance when one lives, else null (never makes one).
    static NetworkManager* Live();
    // True once the registered instance was destroyed.
    static bool IsDestroy();

    // Bytes the commands waiting for the match may hold at most: each
    // command is charged its payload and kReceivedEntryCost (its record in
    // the queue and its payload's allocation), so empty frames are not free.
    static constexpr size_t kReceivedQueueLimit = 16u << 20;
    static constexpr size_t kReceivedEntryCost = 64;

    int32_t m_PacketSendCount = 0;    // frames handed to KCP by the send routine
    int32_t m_PacketRecvCount = 0;    // KCP messages received
    int32_t m_PacketSendSize = 0;     // their bytes
    int32_t m_PacketRecvSize = 0;     // their bytes
    float m_ConnectionSpeed = 0;      // ping time in seconds (0 until the first echo)

    engine::Event<std::shared_ptr<Pb::TopRankInfo>> OnRankDataChange;               // the ranking
    engine::Event<int32_t, std::shared_ptr<Pb::RankInfo>> OnMyRankDataChange;       // own place, own row
    engine::Event<uint32_t, uint32_t, uint32_t> OnKillEvent;                        // victim, killer, gun type
    engine::Event<std::shared_ptr<Pb::InGameAnoncement>> OnInGameAnoncement;        // an announcement
    engine::Event<> OnDisconnectd;                                                  // the connection ended

    float m_ConnectTimeout = 6;       // deadline granted by Connect
    float m_PackageTimeout = 10;      // deadline granted by each received message
    float m_PingTime = 3;             // ping interval
    float m_NextPacketTime = 0;       // the liveness deadline (real-time clock); 0 = none
    std::deque<std::vector<uint8_t>> m_SendQueue;   // encoded frames to send, in order
    std::deque<NetCommand> m_ReceivedMessage;       // commands waiting for dispatch, in order
    std::unique_ptr<KcpProject::v2::UdpSocket> m_KcpClient;  // the current connection's socket; null before the first
    engine::RoutineHandle m_PingRoutine;            // the routines of the last Connect
    engine::RoutineHandle m_SendRoutine;
    engine::RoutineHandle m_RecvRoutine;
    int32_t m_Token = 0;              // the KCP conversation id of the current connection
    float m_LastPackageTime = 0;      // when the last ping was queued
    RoomMode m_Mode = RoomMode::ROOM_MODE_FREE_FOR_ALL;  // the mode of the last Connect

    int ClassOrder() const override { return kClassOrder; }
    static constexpr int kClassOrder = -100;  // before the room replica (class order 0)

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

    bool IsConnected() const;
    void Connect(const std::string& name, RoomMode mode);
    void Disconnect();
    void Reconnect();
    // Appends one encoded frame (NetMessage::ToBytes) to the send queue.
    void Send(std::vector<uint8_t> data);
    // The socket's message handler: one complete KCP message (null: none).
    void OnMessage(const std::vector<uint8_t>* reply);
    // The dispatch at receipt, and of one queued command once the match started.
    void HandleMessage(const std::vector<uint8_t>& reply);
    void HandleMessageQueue(const NetCommand& cmd);
    // The receive routine's dispatch: once the replica reports the match
    // started, every queued command in arrival order.
    void DispatchReceived();

    // Bytes charged to m_ReceivedMessage: payloads plus kReceivedEntryCost each.
    size_t ReceivedQueueBytes() const { return m_ReceivedBytes; }
    // The connection's number: +1 at each Connect.
    uint64_t Generation() const { return m_Generation; }

private:
    engine::Routine KcpPingRoutine(uint64_t generation);
    engine::Routine KcpSendRoutine(uint64_t generation);
    engine::Routine KcpRecvRoutine(uint64_t generation);
    engine::Routine doDisconnect(uint64_t generation);

    static float Now();
    bool Current(uint64_t generation) const { return generation == m_Generation; }
    void Enqueue(NetCommand cmd);
    void ClearReceived();
    // What one queued command is charged against kReceivedQueueLimit.
    static size_t ReceivedCost(const NetCommand& cmd);
    // Closes the socket; one being updated right now is kept until its update returns.
    void RetireSocket();
    void UpdateSocket();

    uint64_t m_Generation = 0;          // the current connection's number
    bool m_Disconnecting = false;       // a disconnect routine of this connection runs
    engine::RoutineHandle m_DisconnectRoutine;   // that routine
    size_t m_ReceivedBytes = 0;         // bytes charged to m_ReceivedMessage
    bool m_QueueOverflowed = false;     // the bound was passed in this connection
    int m_SocketUpdates = 0;            // socket updates on the stack
    std::vector<std::unique_ptr<KcpProject::v2::UdpSocket>> m_RetiredSockets;  // closed inside their own update
};

}  // namespace Zestrun
