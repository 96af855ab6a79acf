/*
 * Runs a small WebSocket server on loopback that misbehaves on purpose, depending on the request
 * path. The constructor binds, listens and starts an accept thread, which gives an accepted socket
 * its own thread in Serve. Serve reads the HTTP head, answers the handshake, sends the path's
 * opening frames and then loops over ReadFrame. Those threads and the accessors share one record
 * under one mutex. The destructor sets the stop flag, wakes the blocked socket calls by shutting
 * the sockets down, and joins the accept thread before the connection threads.
 */
#include "tests/servers/ws/EchoPeer.h"

#include <sys/socket.h>

#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <mutex>
#include <thread>

#include "engine/net/internal/WebSocketFrames.h"

namespace testing_ws {

namespace ws = engine::detail::ws;
using asio::ip::tcp;

// All asio calls here block, so io is never run and merely serves as the sockets' context. It is
// declared first because members are destroyed in reverse order, and the acceptor and sockets must
// go before it.
struct WsEchoPeer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread acceptThread;
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<tcp::socket>> sockets;  // every connection, for the shutdown
    std::vector<std::thread> threads;                   // one per connection
    std::vector<std::string> received;
    std::vector<int> closeCodes;
    int connections = 0;
    bool stopping = false;

    void Serve(std::shared_ptr<tcp::socket> s);
};

namespace {

bool WriteAll(tcp::socket& s, const std::string& bytes) {
    std::error_code ec;
    asio::write(s, asio::buffer(bytes), ec);
    return !ec;
}

// Reads one client frame; false when the connection ends or breaks the rules.
bool ReadFrame(tcp::socket& s, std::string& in, ws::FrameReader& reader, ws::Frame& f) {
    std::array<char, 4096> buf;
    for (;;) {
        // Parse before reading: a whole frame may already be buffered, having arrived with the
        // handshake or with the previous frame, and the client may send nothing more until it is
        // answered.
        const auto r = reader.Next(in, f);
        if (r == ws::FrameReader::Result::Frame) return true;
        if (r == ws::FrameReader::Result::Fault) return false;
        std::error_code ec;
        const size_t n = s.read_some(asio::buffer(buf), ec);
        if (ec) return false;
        in.append(buf.data(), n);
    }
}

}  // namespace

void WsEchoPeer::Impl::Serve(std::shared_ptr<tcp::socket> sp) {
    tcp::socket& s = *sp;
    std::string in;
    std::array<char, 4096> buf;
    while (in.find("\r\n\r\n") == std::string::npos) {
        std::error_code ec;
        const size_t n = s.read_some(asio::buffer(buf), ec);
        // The size is checked before the append, so a head may grow to 16384 + 4096 bytes before
        // the connection is dropped unanswered.
        if (ec || in.size() > 16384) return;
        in.append(buf.data(), n);
    }
    const size_t headEnd = in.find("\r\n\r\n");
    const std::string head = in.substr(0, headEnd);
    // What follows the blank line stays in the buffer, because it may be the start of the first
    // frame.
    in.erase(0, headEnd + 4);
    const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    // For "GET /echo HTTP/1.1" the spaces are at 3 and 9, so this takes 5 characters from 4:
    // "/echo".
    const std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string key;
    const std::string tag = "Sec-WebSocket-Key: ";
    // If the key is the last header, the search for its line end gives npos; the length is then
    // huge and substr stops at the end of the head.
    if (size_t k = head.find(tag); k != std::string::npos) key = head.substr(k + tag.size(), head.find("\r\n", k) - k - tag.size());
    if (path == "/silent") {
        // The destructor's shutdown also ends this read, so a client that stays connected cannot
        // block the join.
        std::error_code ec;
        s.read_some(asio::buffer(buf), ec);  // until the client gives up
        return;
    }
    if (path == "/refuse") {
        WriteAll(s, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        return;
    }
    if (!WriteAll(s, "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Accept: " + ws::AcceptKey(key) + "\r\n\r\n"))
        return;
    if (path == "/masked") {
        std::mt19937 rng(7);
        WriteAll(s, ws::EncodeFrame(ws::kText, "masked", &rng));
    } else if (path == "/oversize") {
        // 0x81 is a final text frame and 127 announces a 64-bit big-endian length: 0x200000, or
        // 2097152 bytes. Only 1000 bytes of payload follow. The brace list keeps the zero bytes,
        // which a C string would end at.
        std::string frame = {static_cast<char>(0x81), static_cast<char>(127), 0, 0, 0, 0, 0, 0x20, 0, 0};
        WriteAll(s, frame + std::string(1000, 'x'));
    } else if (path == "/badop") {
        WriteAll(s, std::string{static_cast<char>(0x83), 0});
    } else if (path == "/binary") {
        WriteAll(s, ws::EncodeFrame(ws::kBinary, "bin", nullptr));
    } else if (path == "/cut") {
        // 126 announces a two-byte length, of which just the first byte is sent.
        WriteAll(s, std::string{static_cast<char>(0x81), static_cast<char>(126), 0x01});
        std::error_code ec;
        s.shutdown(tcp::socket::shutdown_both, ec);
        return;
    } else if (path == "/bye") {
        WriteAll(s, ws::EncodeFrame(ws::kClose, ws::ClosePayload(ws::kNormal, "bye"), nullptr));
    } else if (path == "/ping") {
        WriteAll(s, ws::EncodeFrame(ws::kPing, "p1", nullptr));
    }
    ws::FrameReader reader(true, 1 << 24);
    ws::Frame f;
    while (ReadFrame(s, in, reader, f)) {
        if (f.opcode == ws::kClose) {
            {
                std::lock_guard lock(mutex);
                // The code is big-endian: 0x03 0xE8 gives 3 * 256 + 232 = 1000. The casts matter
                // because a signed char of 0xE8 would be negative and spoil the upper bits. A
                // close without a code is recorded as 1005.
                closeCodes.push_back(f.payload.size() >= 2 ? (static_cast<uint8_t>(f.payload[0]) << 8) |
                                                                 static_cast<uint8_t>(f.payload[1])
                                                           : 1005);
            }
            // On /bye this side has already sent its close, so the client's is recorded but not
            // answered.
            if (path != "/bye") WriteAll(s, ws::EncodeFrame(ws::kClose, f.payload.substr(0, 2), nullptr));
            return;
        }
        if (f.opcode == ws::kPong) {
            WriteAll(s, ws::EncodeFrame(ws::kText, "pong " + f.payload, nullptr));
            continue;
        }
        if (f.opcode != ws::kText) continue;
        {
            // Recorded before the echo goes out, so a test that has its echo will find the text in
            // Received().
            std::lock_guard lock(mutex);
            received.push_back(f.payload);
        }
        if (path == "/echo" || path == "/ping") WriteAll(s, ws::EncodeFrame(ws::kText, f.payload, nullptr));
    }
}

WsEchoPeer::WsEchoPeer() : m_Impl(std::make_unique<Impl>()) {
    Impl& m = *m_Impl;
    const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
    m.acceptor.open(at.protocol());
    m.acceptor.set_option(tcp::acceptor::reuse_address(true));
    m.acceptor.bind(at);
    // Listening starts before the constructor returns, so port() is valid and a client can connect
    // at once, even if the accept thread has not run yet.
    m.acceptor.listen();
    m.acceptThread = std::thread([&m] {
        for (;;) {
            auto s = std::make_shared<tcp::socket>(m.io);
            std::error_code ec;
            m.acceptor.accept(*s, ec);
            std::lock_guard lock(m.mutex);
            // Checked under the same lock that guards the lists, so once stopping is set no socket
            // or thread is added behind the destructor's back.
            if (m.stopping) return;
            if (ec) continue;
            ++m.connections;
            // The list's reference keeps the descriptor open after Serve returns, so the
            // destructor's native_handle() still names this socket.
            m.sockets.push_back(s);
            m.threads.emplace_back([&m, s] { m.Serve(s); });
        }
    });
}

WsEchoPeer::~WsEchoPeer() {
    Impl& m = *m_Impl;
    {
        // The lock must be released before the joins, since the accept thread and Serve take it on
        // their way out.
        std::lock_guard lock(m.mutex);
        m.stopping = true;
        for (auto& s : m.sockets) ::shutdown(s->native_handle(), SHUT_RDWR);
    }
    ::shutdown(m.acceptor.native_handle(), SHUT_RDWR);
    // Once this thread has ended nothing appends to threads, so the loop below can walk it without
    // the lock.
    m.acceptThread.join();
    for (auto& t : m.threads) t.join();
}

uint16_t WsEchoPeer::port() const { return m_Impl->acceptor.local_endpoint().port(); }

std::string WsEchoPeer::Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(port()) + path;
}

std::vector<std::string> WsEchoPeer::Received() const {
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->received;
}

std::vector<int> WsEchoPeer::CloseCodes() const {
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->closeCodes;
}

int WsEchoPeer::Connections() const {
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->connections;
}

}  // namespace testing_ws
