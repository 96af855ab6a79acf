#pragma once
// Engine-internal: what the network module shares with its sockets. Asio
// stays inside engine/net's sources.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/net/DatagramSocket.h"

namespace engine::detail {

struct DatagramState;
struct WebSocketCore;

struct NetCore {
    asio::io_context io;                                                 // run by `thread` alone
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;  // keeps run() going
    std::thread thread;                                                  // the receive thread
    std::vector<std::weak_ptr<DatagramState>> sockets;                   // opened here (main thread)
    std::vector<std::weak_ptr<WebSocketCore>> webSockets;                // connections made here (main thread)

    bool OnThread() const { return std::this_thread::get_id() == thread.get_id(); }
};

// One open socket; handlers on the receive thread hold it alive.
struct DatagramState : std::enable_shared_from_this<DatagramState> {
    NetCore* core = nullptr;                          // main thread: null once the module has gone
    std::optional<asio::ip::udp::socket> socket;      // used on the receive thread once opened
    std::atomic<bool> open{false};                    // false from the first moment of Close
    bool connected = false;                           // has a default peer (else SendTo only)
    asio::ip::udp::endpoint remote;                   // default peer
    DatagramSocket::ReceiveCallback onReceive;        // runs on the receive thread
    std::vector<uint8_t> buffer;                      // receive buffer, one datagram's room
    asio::ip::udp::endpoint sender;                   // filled by each receive
    std::atomic<uint64_t> receiveErrors{0};           // errors survived by the loop
    std::atomic<uint64_t> sendErrors{0};              // failed sends

    void Arm();                                       // receive thread
    void OnReceived(const std::error_code& ec, size_t size);
    // Closes on the receive thread and waits for it (main thread).
    void CloseAndWait();
};

// The module's end: every WebSocket connection is ended on the thread
// (before it is joined), then its Asio objects are released (after).
void CloseWebSocketsOf(NetCore& net);
void ReleaseWebSocketsOf(NetCore& net);

NetEndpoint ToNetEndpoint(const asio::ip::udp::endpoint& e);
asio::ip::udp::endpoint ToAsio(const NetEndpoint& e);

}  // namespace engine::detail
