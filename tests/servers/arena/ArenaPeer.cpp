/*
 * Runs the server end of many KCP conversations over one UDP socket. The receive thread only fills
 * m_Inbox; Update passes each datagram through the inbound impairment into m_Delayed, and what is
 * due goes to Feed, which hands it to KCP, reads whole frames and queues the replies. KCP's output
 * returns through Impair in the outbound direction and ends in SendTo. Everything but the inbox
 * and the atomic counter is unlocked, so the other calls belong on one thread.
 */
#include "tests/servers/arena/ArenaPeer.h"

#include <algorithm>

namespace arenapeer {

ArenaPeer::ArenaPeer(Impairment inbound, Impairment outbound, uint32_t seed)
    : m_Impair{inbound, outbound}, m_Random{std::mt19937(seed), std::mt19937(seed * 7919u + 1)} {}

// Members are destroyed in reverse order, so m_Inbox and m_DatagramsIn would go before the socket
// whose receive callback uses them; hence the explicit close first.
ArenaPeer::~ArenaPeer() { m_Socket.Close(); }

bool ArenaPeer::Start() {
    return m_Socket.Bind("127.0.0.1", 0, [this](engine::Datagram&& d) {
        // Queued before it is counted, so a test that has seen the count rise finds the datagram
        // in the inbox at its next Update.
        m_Inbox.Push(std::move(d));
        m_DatagramsIn.fetch_add(1);
    });
}

uint64_t ArenaPeer::DatagramsOutTo(const engine::NetEndpoint& endpoint) const {
    auto it = m_OutTo.find(endpoint.ToString());
    return it == m_OutTo.end() ? 0 : it->second;
}

// Must not be called from a handler: Feed still holds a reference into m_Conversations while the
// handler runs.
void ArenaPeer::Restart() {
    m_Conversations.clear();
    m_Delayed.clear();
}

void ArenaPeer::SetImpairment(Impairment inbound, Impairment outbound) {
    m_Impair[0] = inbound;
    m_Impair[1] = outbound;
}

void ArenaPeer::SendTo(std::vector<uint8_t> bytes, const engine::NetEndpoint& endpoint) {
    m_DatagramsOut++;
    m_OutTo[endpoint.ToString()]++;
    m_Socket.SendTo(std::move(bytes), endpoint);
}

std::vector<uint8_t> ArenaPeer::WriteFrame(const Frame& frame) {
    const size_t n = frame.payload.size();
    // The length has 16 bits, so a payload may have at most 65531 bytes. Three bytes give 7,
    // written as 07 00.
    const uint16_t length = static_cast<uint16_t>(n + 4);
    std::vector<uint8_t> out{static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(frame.id), static_cast<uint8_t>(frame.id >> 8)};
    out.insert(out.end(), frame.payload.begin(), frame.payload.end());
    return out;
}

bool ArenaPeer::ReadFrame(const std::vector<uint8_t>& bytes, Frame& out) {
    if (bytes.size() < 4) return false;
    const size_t length = bytes[0] | (bytes[1] << 8);
    // A length of 2 is an empty payload, and length + 2 is the whole frame: five payload bytes
    // mean length 7 and at least 9 bytes. On failure the output frame is left untouched.
    if (length < 2 || length + 2 > bytes.size()) return false;
    out.id = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    out.payload.assign(bytes.begin() + 4, bytes.begin() + 4 + static_cast<std::ptrdiff_t>(length - 2));
    return true;
}

ArenaPeer::Conversation& ArenaPeer::ConversationFor(const engine::NetEndpoint& endpoint, uint32_t conv) {
    auto key = std::make_pair(endpoint.ToString(), conv);
    auto it = m_Conversations.find(key);
    if (it != m_Conversations.end()) return it->second;
    Conversation& c = m_Conversations[key];
    c.endpoint = endpoint;
    c.kcp = std::make_unique<KcpProject::Kcp>(conv, [this, endpoint](const uint8_t* d, size_t n) {
        Impair(true, endpoint, std::vector<uint8_t>(d, d + n));
    });
    c.kcp->SetNoDelay(1, 10, 2, true);
    c.kcp->SetMinRto(30);
    c.kcp->SetWindow(32, 128);
    c.kcp->Update(m_Now);
    return c;
}

void ArenaPeer::Impair(bool toClient, const engine::NetEndpoint& endpoint, std::vector<uint8_t> bytes) {
    const Impairment& im = m_Impair[toClient ? 1 : 0];
    std::mt19937& rng = m_Random[toClient ? 1 : 0];
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng) < im.loss) {
        m_Lost++;
        return;
    }
    const int copies = u(rng) < im.duplication ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        uint32_t delay = im.delayMs;
        // The extra delay is 1 to reorderMs milliseconds, and the max keeps the modulo from
        // dividing by zero.
        if (u(rng) < im.reorder) delay += 1 + static_cast<uint32_t>(rng() % std::max<uint32_t>(im.reorderMs, 1));
        // Inbound datagrams are put in m_Delayed even with no delay; being due at m_Now, they are
        // released later in the same Update.
        if (delay == 0 && toClient) {
            SendTo(i + 1 < copies ? bytes : std::move(bytes), endpoint);
            continue;
        }
        m_Delayed.push_back({m_Now + delay, m_Serial++, toClient, endpoint, bytes});
    }
}

void ArenaPeer::Feed(const engine::NetEndpoint& endpoint, const std::vector<uint8_t>& bytes) {
    if (bytes.size() < KcpProject::Kcp::kOverhead) return;
    // A KCP segment starts with its conversation number, low byte first: 68 24 00 00 is 0x2468.
    const uint32_t conv = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    Conversation& c = ConversationFor(endpoint, conv);
    c.kcp->Input(bytes.data(), bytes.size());
    // A negative size means no complete message is waiting. An empty message has size 0 and must
    // still be received, or it would block those behind it; ReadFrame then counts it as malformed.
    for (int n; (n = c.kcp->PeekSize()) >= 0;) {
        std::vector<uint8_t> message(static_cast<size_t>(n));
        c.kcp->Recv(message.data(), message.size());
        Frame frame;
        if (!ReadFrame(message, frame)) {
            m_MalformedFrames++;
            continue;
        }
        m_FramesRead++;
        std::vector<Frame> replies = m_Handler ? m_Handler(conv, frame) : std::vector<Frame>{frame};
        for (const Frame& r : replies) {
            std::vector<uint8_t> out = WriteFrame(r);
            c.kcp->Send(out.data(), out.size());
        }
    }
}

void ArenaPeer::Update(uint32_t nowMs) {
    m_Now = nowMs;
    m_Inbox.Switch();
    while (!m_Inbox.Empty()) {
        engine::Datagram d = m_Inbox.Pop();
        if (!m_Silent) Impair(false, d.from, std::move(d.bytes));
    }
    if (m_Silent) return;
    // Release what is due, earliest first (wrap-safe order).
    std::stable_sort(m_Delayed.begin(), m_Delayed.end(), [](const Delayed& a, const Delayed& b) {
        // The signed difference keeps the order across the clock's wrap: due 5 against 0xFFFFFFFB
        // gives 10, so 5 sorts later.
        const int32_t d = static_cast<int32_t>(a.due - b.due);
        return d != 0 ? d < 0 : a.serial < b.serial;
    });
    size_t released = 0;
    std::vector<Delayed> due;
    while (released < m_Delayed.size() && static_cast<int32_t>(nowMs - m_Delayed[released].due) >= 0) released++;
    // Due entries are moved out first, because sending and feeding can append to m_Delayed through
    // Impair and so invalidate a loop over it.
    due.assign(std::make_move_iterator(m_Delayed.begin()),
               std::make_move_iterator(m_Delayed.begin() + static_cast<std::ptrdiff_t>(released)));
    m_Delayed.erase(m_Delayed.begin(), m_Delayed.begin() + static_cast<std::ptrdiff_t>(released));
    for (Delayed& d : due) {
        if (d.toClient)
            SendTo(std::move(d.bytes), d.endpoint);
        else
            Feed(d.endpoint, d.bytes);
    }
    for (auto& [key, c] : m_Conversations) c.kcp->Update(nowMs);
}

// Neither reads the inbox nor releases held datagrams; with an outbound delay set, what KCP
// flushes here waits in m_Delayed for a later Update.
void ArenaPeer::Flush(uint32_t nowMs) {
    m_Now = nowMs;
    if (m_Silent) return;
    for (auto& [key, c] : m_Conversations) c.kcp->FlushNow(nowMs);
}

void ArenaPeer::Broadcast(const Frame& frame) {
    std::vector<uint8_t> out = WriteFrame(frame);
    for (auto& [key, c] : m_Conversations) c.kcp->Send(out.data(), out.size());
}

}  // namespace arenapeer
