#pragma once
// engine::WebSocket — a WebSocket client (RFC 6455) for text messages.
//
// Rules it keeps:
// - Connect(url, timeout) takes "ws://host[:port]/path" (port 80 by
//   default) and returns at once; the connection, the opening handshake and
//   every read and write run on the network module's Asio thread. What
//   happens there reaches the game through the main-thread queue, at a
//   frame start: the state changes, received texts queue up (RecvString),
//   errors are kept (error()) and the callbacks run, on the main thread.
// - Nothing is thrown into callers: a bad address, no Application, a
//   refused or timed-out connection, a failed handshake and every protocol
//   fault of the server are errors, after which the client is Closed.
// - Outgoing frames are masked text frames, sent in call order; a ping is
//   answered with a pong; a close from the server is answered and ends the
//   connection. A server frame that is masked, has reserved bits, an
//   unknown opcode, a binary payload, a broken fragment sequence or a
//   message longer than maxMessageBytes() closes the connection with an
//   error (close codes 1002, 1003 and 1009), as does a connection cut in the
//   middle of a frame.
// - Close() sends a close frame and waits (on the Asio thread) up to
//   kCloseWait for the server's; the client reads Closing until then.
// - Destroying the client (from anywhere on the main thread, its own
//   callbacks included) drops its socket and its undelivered results: no
//   callback of it runs afterwards. The Application's end closes every
//   client still open.
// - Main thread only, like every engine object.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct WebSocketCore;
struct WebSocketMain;
}  // namespace detail

enum class WebSocketState : int32_t { Closed = 0, Connecting = 1, Open = 2, Closing = 3 };

class WebSocket {
public:
    static constexpr double kDefaultTimeout = 5.0;          // seconds for the connection and the handshake
    static constexpr double kCloseWait = 2.0;               // seconds Close waits for the server's close
    static constexpr size_t kDefaultMaxMessage = 1 << 20;   // bytes of one received message at most

    WebSocket();
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting (a previous connection is dropped first). False,
    // with error() set and the state Closed, when the address is refused or
    // no Application lives; the error callback runs at the next frame start
    // then too.
    bool Connect(std::string_view url, double timeoutSeconds = kDefaultTimeout);
    // Queues one text message; false (and nothing sent) unless Open.
    bool SendString(std::string_view text);
    // Starts the closing handshake (or drops a connection still being made).
    void Close();

    WebSocketState state() const;
    // The next received message, oldest first; none when none is waiting.
    std::optional<std::string> RecvString();
    // The first error of the current connection; empty when none.
    const std::string& error() const;

    // Largest received message taken (a longer one is a protocol error);
    // read at Connect.
    size_t maxMessageBytes() const { return m_MaxMessage; }
    void SetMaxMessageBytes(size_t bytes) { m_MaxMessage = bytes; }

    // Run on the main thread at the frame start after the event.
    std::function<void()> onOpen;
    std::function<void(const std::string&)> onMessage;  // the message is also kept for RecvString
    std::function<void(const std::string&)> onError;
    std::function<void()> onClose;

private:
    std::shared_ptr<detail::WebSocketMain> m_Main;  // what the main thread sees; outlives a connection
    std::shared_ptr<detail::WebSocketCore> m_Core;  // the connection on the Asio thread, or none
    size_t m_MaxMessage = kDefaultMaxMessage;       // bytes
};

}  // namespace engine
