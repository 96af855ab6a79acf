#pragma once
// ArenaPeer — a stand-in for the arena's realtime server in tests and
// benchmarks, on the game's own KCP, on 127.0.0.1 at a port the OS picks.
//
// Rules it keeps:
// - A KCP control block per (end point, conversation), made from the first
//   datagram of that pair, with the arena's KCP settings.
// - The server's frame rules: a frame it reads carries its payload after a
//   length of payload + 2; a frame it writes has length payload + 4.
// - Echo mode sends each frame back with the same id and payload; a handler
//   may answer instead.
// - Seeded impairment per direction (loss, duplication, reordering, delay),
//   so a run is reproducible.
// - Driven on the test's thread: Update(now) feeds what arrived, releases
//   delayed datagrams and updates every control block. The receive thread
//   only queues datagrams.
// - On demand: silence (every datagram that arrives is dropped and nothing
//   is sent, acks included, as a server that hangs), a restart (every
//   conversation and held datagram forgotten, as a server process that
//   came back), and new impairment settings.
// - Counts datagrams in (as they arrive, receive thread) and out (as they
//   are handed to the socket), so a test on the simulated clock can wait
//   until everything sent has arrived before it steps the clock on.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/net/DatagramSocket.h"
#include "realtime/kcp/Kcp.h"
#include "realtime/net/SwitchQueue.h"

namespace arenapeer {

struct Impairment {
    double loss = 0;         // share of datagrams dropped
    double duplication = 0;  // share delivered twice
    double reorder = 0;      // share held back by an extra delay, so later ones pass them
    uint32_t delayMs = 0;    // fixed delay of every datagram
    uint32_t reorderMs = 30; // extra delay of a held-back datagram (up to)
};

struct Frame {
    uint16_t id = 0;
    std::vector<uint8_t> payload;
};

class ArenaPeer {
public:
    // (conversation, frame) -> frames to send back to that conversation.
    using Handler = std::function<std::vector<Frame>(uint32_t conv, const Frame& frame)>;

    ArenaPeer(Impairment inbound = {}, Impairment outbound = {}, uint32_t seed = 1);
    ~ArenaPeer();

    // Binds 127.0.0.1 at an OS-picked port; false when that fails.
    bool Start();
    uint16_t Port() const { return m_Socket.LocalEndpoint().port; }
    void SetHandler(Handler handler) { m_Handler = std::move(handler); }

    // Feeds what arrived and what is due, then updates every conversation.
    void Update(uint32_t nowMs);
    // Puts what every conversation holds (acks, replies, broadcasts) on the
    // wire now, whatever KCP's flush schedule.
    void Flush(uint32_t nowMs);

    // Sends a frame to every conversation (payload + 4 length).
    void Broadcast(const Frame& frame);

    // Silence on demand: a silent peer drops what arrives and sends nothing.
    void SetSilent(bool silent) { m_Silent = silent; }
    bool Silent() const { return m_Silent; }
    // Forgets every conversation and every held datagram.
    void Restart();
    void SetImpairment(Impairment inbound, Impairment outbound);

    // Datagrams that reached the socket (any thread), and that the peer sent.
    uint64_t DatagramsIn() const { return m_DatagramsIn.load(); }
    uint64_t DatagramsOut() const { return m_DatagramsOut; }
    uint64_t DatagramsOutTo(const engine::NetEndpoint& endpoint) const;
    // Datagrams the impairment dropped, both ways.
    uint64_t DatagramsLost() const { return m_Lost; }

    size_t Conversations() const { return m_Conversations.size(); }
    uint64_t FramesRead() const { return m_FramesRead; }
    uint64_t MalformedFrames() const { return m_MalformedFrames; }

    // The server's frame form: length = payload + 4.
    static std::vector<uint8_t> WriteFrame(const Frame& frame);
    // Reads a client frame (length = payload + 2); false when malformed.
    static bool ReadFrame(const std::vector<uint8_t>& bytes, Frame& out);

private:
    struct Conversation {
        engine::NetEndpoint endpoint;
        std::unique_ptr<KcpProject::Kcp> kcp;
    };
    struct Delayed {
        uint32_t due;
        uint64_t serial;
        bool toClient;
        engine::NetEndpoint endpoint;
        std::vector<uint8_t> bytes;
    };
    void SendTo(std::vector<uint8_t> bytes, const engine::NetEndpoint& endpoint);
    void Impair(bool toClient, const engine::NetEndpoint& endpoint, std::vector<uint8_t> bytes);
    void Feed(const engine::NetEndpoint& endpoint, const std::vector<uint8_t>& bytes);
    Conversation& ConversationFor(const engine::NetEndpoint& endpoint, uint32_t conv);

    Impairment m_Impair[2];                                   // [0] inbound, [1] outbound
    std::mt19937 m_Random[2];                                 // one seeded stream per direction
    engine::DatagramSocket m_Socket;                          // bound on 127.0.0.1
    SwitchQueue<engine::Datagram> m_Inbox{256};               // from the receive thread
    std::map<std::pair<std::string, uint32_t>, Conversation> m_Conversations;  // by (end point, conv)
    std::vector<Delayed> m_Delayed;                           // held datagrams, both directions
    uint64_t m_Serial = 0;                                    // keeps equal due times in order
    uint32_t m_Now = 0;                                       // clock of the last Update
    Handler m_Handler;                                        // answers frames (none: echo)
    bool m_Silent = false;                                    // drop everything, send nothing
    std::atomic<uint64_t> m_DatagramsIn{0};                   // arrived at the socket
    uint64_t m_DatagramsOut = 0;                              // handed to the socket
    uint64_t m_Lost = 0;                                      // dropped by the impairment
    std::map<std::string, uint64_t> m_OutTo;                  // of those, by end point
    uint64_t m_FramesRead = 0;
    uint64_t m_MalformedFrames = 0;
};

}  // namespace arenapeer
