#pragma once
// engine::DatagramSocket — a UDP socket whose datagrams arrive on the
// network module's receive thread.
//
// Rules it keeps:
// - Opened on the main thread, bound to an ephemeral port of the given
//   address family (Connect) or of a given local address (Bind). Addresses
//   are numeric only.
// - Each datagram is handed to the receive callback on the receive thread,
//   moved into the call (the callback owns the bytes), with its sender.
//   A connected socket hears only its remote end (the kernel filters).
// - The callback must not block long: it holds up every socket of the
//   module. It may not call back into this socket. Whatever it throws is
//   caught at the call and logged as an error; receiving goes on.
// - Without a running Application, Connect and Bind answer false ("no
//   Application is running") and open nothing.
// - A receive error other than the close (a refused port reported by ICMP,
//   a truncated datagram) is counted and the next receive is armed: one bad
//   datagram or an absent peer never ends the loop.
// - Send is called on the main thread; the datagram goes out on the receive
//   thread, in call order. A send error is counted and logged once.
// - Close (and the destructor) returns only when no callback of this socket
//   runs or can run any more. After Close, sends are ignored.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetEndpoint.h"

namespace engine {

namespace detail {
struct DatagramState;
}

struct Datagram {
    std::vector<uint8_t> bytes;  // the payload, exactly as received
    NetEndpoint from;            // the sender
};

class DatagramSocket {
public:
    using ReceiveCallback = std::function<void(Datagram&&)>;

    DatagramSocket();
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Opens a socket on an ephemeral port of `remote`'s family and makes
    // `remote` its default (and only) peer. The address must be numeric.
    // False with the error's text in `error` when the address does not parse
    // or the socket cannot be opened; a failing connect leaves the socket
    // open (unconnected, sending to `remote`) and also reports false.
    // Receiving starts at once, on the current Application's module.
    bool Connect(std::string_view host, uint16_t port, ReceiveCallback onReceive, std::string* error = nullptr);
    // Opens a socket bound to `local` (port 0: the OS picks one) that hears
    // every sender; SendTo answers them.
    bool Bind(std::string_view host, uint16_t port, ReceiveCallback onReceive, std::string* error = nullptr);

    // Sends one datagram to the connected peer (main thread).
    void Send(std::vector<uint8_t> bytes);
    void Send(const uint8_t* data, size_t size) { Send(std::vector<uint8_t>(data, data + size)); }
    // Sends one datagram to `to` (main thread).
    void SendTo(std::vector<uint8_t> bytes, const NetEndpoint& to);

    // Stops receiving and closes the socket; returns when no callback of it
    // can run. Safe to call more than once.
    void Close();
    bool IsOpen() const;

    // The bound local end point (port picked by the OS).
    NetEndpoint LocalEndpoint() const { return m_Local; }
    NetEndpoint RemoteEndpoint() const { return m_Remote; }

    // Receive errors survived so far (read from any thread).
    uint64_t ReceiveErrors() const;
    // Send errors so far.
    uint64_t SendErrors() const;

private:
    bool Open(const NetEndpoint& local, const NetEndpoint* remote, ReceiveCallback onReceive, std::string* error);

    std::shared_ptr<detail::DatagramState> m_State;  // shared with the receive thread's handlers
    NetEndpoint m_Local;                             // bound end point
    NetEndpoint m_Remote;                            // connected peer (Connect only)
};

}  // namespace engine
