#pragma once
// KcpProject::v2::UdpSocket — one KCP conversation over one UDP socket.
//
// Rules it keeps:
// - The receive thread (the engine's network module) only pushes received
//   datagrams into mRecvQueue; KCP input, update, reassembly and the
//   handler all run on the main thread, in Update.
// - Datagrams from anyone but the server's end point are ignored; more than
//   kMaxQueuedDatagrams waiting for one Update are dropped and counted
//   (KCP resends them), and the next Update logs one warning with the count.
// - KCP is driven on its own schedule: an Update calls KCP update only when
//   something was sent or received since the last, or the time KCP asked for
//   has come. The due test compares clock values by signed difference, so
//   it keeps working when the 32-bit millisecond clock wraps; the first
//   Update always updates.
// - Messages waiting in KCP (queued or in flight, not yet acknowledged) are
//   at most kMaxWaitingSegments segments: a link that carries less than is
//   offered holds a bounded queue, not one that grows for as long as the
//   load lasts. A message that does not fit whole is refused (Send returns
//   false) and counted; the next Update logs one warning with the count.
// - Every complete message goes to the handler, an empty one too (the frame
//   decoder drops it): "no message" and "an empty message" are told apart.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/DatagramSocket.h"
#include "realtime/kcp/Kcp.h"
#include "realtime/net/SwitchQueue.h"

namespace KcpProject::v2 {

class UdpSocket {
public:
    using Handler = std::function<void(std::vector<uint8_t>)>;

    static constexpr size_t kMaxQueuedDatagrams = 4096;  // waiting for one Update
    static constexpr size_t kMaxWaitingSegments = 1024;  // waiting to be sent or acknowledged

    explicit UdpSocket(Handler handler);
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Opens the socket on an ephemeral port towards (host, port) and starts
    // the conversation `senderId`. `host` is a numeric address (a
    // FormatException otherwise); a failing connect is logged and the socket
    // still listens.
    void Connect(const std::string& host, uint16_t port, int32_t senderId);
    // Hands one whole message to KCP; false when it is refused (no
    // connection, or the waiting segments would pass kMaxWaitingSegments).
    bool Send(const std::vector<uint8_t>& buf);
    bool Send(const std::string& text);
    // update(iclock()).
    void Update();
    // Puts what KCP holds on the wire now, whatever its schedule, without
    // taking in received datagrams (a last frame before Close).
    void Flush();
    void update(uint32_t current);
    // Feeds every queued datagram to KCP and hands on the messages each one
    // completes, in order.
    void process_recv_queue();
    void Close();
    bool IsClosed() const { return mUdpClient == nullptr; }

    // Milliseconds since 1970 on the engine's wall clock, low 32 bits.
    static uint32_t iclock();

    // The receive thread's side: queues one datagram.
    void ReceiveCallback(engine::Datagram&& datagram);

    // For tests and diagnostics.
    Kcp* kcp() { return mKcp.get(); }
    uint32_t NextUpdateTime() const { return mNextUpdateTime; }
    uint64_t KcpUpdates() const { return mKcpUpdates; }
    uint64_t ReceivedDatagrams() const { return mReceived.load(); }
    uint64_t SentDatagrams() const { return mSent; }
    // Datagrams every socket of the process has handed on (main thread).
    static uint64_t TotalSentDatagrams() { return sTotalSent; }
    uint64_t DroppedDatagrams() const { return mDropped.load(); }
    uint64_t RefusedMessages() const { return mRefused; }
    engine::NetEndpoint LocalEndpoint() const;

private:
    void init_kcp(uint32_t conv);

    std::unique_ptr<engine::DatagramSocket> mUdpClient;  // null once closed (and before Connect)
    engine::NetEndpoint mSvrEndPoint;                    // the server
    Handler evHandler;                                   // complete messages, main thread
    std::unique_ptr<Kcp> mKcp;                           // the conversation
    bool mNeedUpdateFlag = false;                        // sent or received since the last KCP update
    bool mUpdatedOnce = false;                           // the first Update updates whatever the clock
    uint32_t mNextUpdateTime = 0;                        // when KCP asked to be updated next
    uint64_t mKcpUpdates = 0;                            // KCP updates run
    uint64_t mSent = 0;                                  // datagrams handed to the UDP socket
    inline static uint64_t sTotalSent = 0;               // by every socket (diagnostics)
    SwitchQueue<std::vector<uint8_t>> mRecvQueue{128};   // datagrams from the receive thread
    std::atomic<uint64_t> mReceived{0};                  // datagrams queued (receive thread)
    std::atomic<uint64_t> mDropped{0};                   // datagrams dropped: queue full
    uint64_t mDroppedReported = 0;                       // dropped count last logged
    uint64_t mRefused = 0;                               // messages refused: too many segments waiting
    uint64_t mRefusedReported = 0;                       // refused count last logged
};

}  // namespace KcpProject::v2
