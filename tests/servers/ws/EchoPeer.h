#pragma once
// WsEchoPeer — a WebSocket peer on 127.0.0.1 (a port the OS picks) for the
// client's tests, the debug scene and its runner. Each connection is served
// on a thread of its own by what its path asks for:
//
//   /echo      answers each text message with the same text; a close with a close
//   /ping      pings with "p1" first; a pong carrying it is answered "pong p1"; then echoes
//   /bye       closes (1000) right after the handshake and waits for the client's close
//   /masked    sends a masked text frame (servers must not mask)
//   /oversize  declares a text frame of 2 MiB and sends its start
//   /badop     sends a frame of the reserved opcode 3
//   /binary    sends a binary frame
//   /cut       sends half a frame header and ends the connection
//   /silent    never answers the handshake
//   /refuse    answers the handshake with 404
//
// It keeps what clients sent (texts and close codes) for the tests to read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_ws {

class WsEchoPeer {
public:
    WsEchoPeer();
    ~WsEchoPeer();
    WsEchoPeer(const WsEchoPeer&) = delete;
    WsEchoPeer& operator=(const WsEchoPeer&) = delete;

    uint16_t port() const;
    // "ws://127.0.0.1:<port><path>".
    std::string Url(const std::string& path = "/echo") const;
    // Texts received, in arrival order, over every connection.
    std::vector<std::string> Received() const;
    // Close codes received from clients, in arrival order.
    std::vector<int> CloseCodes() const;
    int Connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;  // the acceptor, the connection threads and the record
};

}  // namespace testing_ws
