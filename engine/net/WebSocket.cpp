#include "engine/net/WebSocket.h"

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <future>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/net/NetCore.h"
#include "engine/net/NetworkModule.h"
#include "engine/net/internal/WebSocketFrames.h"

namespace engine {

namespace detail {

namespace {

constexpr size_t kMaxHandshake = 16 * 1024;  // bytes of the server's handshake answer at most

// One result on its way from the receive thread to the main thread. Open and Closed carry no text.
struct WsEvent {
    enum class Kind { Open, Message, Error, Closed } kind;
    std::string text;  // the message or the error
};

std::string Lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F may have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The value of header `name` (lower case) in a handshake answer; none when absent.
std::optional<std::string> Header(const std::string& head, const std::string& name) {
    size_t at = head.find("\r\n");
    // The search starts at the first line break, so the status line is never taken for a header.
    // The caller leaves the last header's line break in `head`, and `at + 2 < head.size()` ends
    // the loop there.
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t end = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(line.substr(0, colon)) == name) {
            std::string value = line.substr(colon + 1);
            // When the value is all blanks, both searches return npos: the first erase empties the
            // string, and npos + 1 wraps to 0, so the second has nothing left to remove.
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t") + 1);
            return value;
        }
        at = end;
    }
    return std::nullopt;
}

struct Address {
    std::string host, port, path;
};

std::optional<Address> ParseUrl(std::string_view url, std::string& error) {
    constexpr std::string_view kScheme = "ws://";
    if (url.substr(0, kScheme.size()) != kScheme) {
        error = "only ws:// addresses are taken";
        return std::nullopt;
    }
    // Path and host are copied unescaped into the HTTP request, where a space would split the
    // request line and a line break would start a new header.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) {
            error = "the address holds a space or a control character";
            return std::nullopt;
        }
    std::string_view rest = url.substr(kScheme.size());
    const size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    Address a;
    a.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    const size_t colon = authority.rfind(':');
    a.host = std::string(authority.substr(0, colon));
    a.port = colon == std::string_view::npos ? "80" : std::string(authority.substr(colon + 1));
    // At most five digits keeps std::stoi within int range, so it cannot throw below. "99999"
    // passes here and is refused by the range check; "host:" leaves an empty port and fails here.
    const bool digits = !a.port.empty() && a.port.size() <= 5 &&
                        std::all_of(a.port.begin(), a.port.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (a.host.empty() || !digits || std::stoi(a.port) < 1 || std::stoi(a.port) > 65535 ||
        a.host.find_first_of("@[]") != std::string::npos) {
        error = "not a host and port";
        return std::nullopt;
    }
    return a;
}

}  // namespace

// What the main thread sees of a client; results are applied to it at
// frame starts.
struct WebSocketMain {
    WebSocket* owner = nullptr;  // null once the client is destroyed
    uint64_t generation = 0;     // the current connection; results of older ones are dropped
    WebSocketState state = WebSocketState::Closed;
    std::string error;                 // the first error of the current connection
    std::deque<std::string> messages;  // received, not yet taken
    std::mt19937 rng;                  // masks of the frames the main thread encodes

    void Apply(uint64_t gen, WsEvent& ev);
};

// One connection, on the Asio thread once started. Handlers hold it alive.
struct WebSocketCore : std::enable_shared_from_this<WebSocketCore> {
    NetCore* net = nullptr;                       // main thread: null once the module has gone
    std::optional<asio::ip::tcp::resolver> resolver;
    std::optional<asio::ip::tcp::socket> socket;
    std::optional<asio::steady_timer> timer;      // connect time-out, then the close wait
    std::weak_ptr<WebSocketMain> main;            // where results go
    uint64_t generation = 0;                      // the connection's number at its Main
    uint64_t epoch = 0;                           // its Application
    Address address;
    std::string key;                              // Sec-WebSocket-Key
    double timeout = WebSocket::kDefaultTimeout;  // seconds
    std::mt19937 rng;                             // masks of the frames this thread encodes

    // Asio thread only from here.
    bool open = false;               // the handshake is done
    // Once true, SendString's posted frames are dropped, and a close frame from the server ends
    // the connection instead of being answered.
    bool closeSent = false;          // our close frame is queued
    bool closeAfterWrites = false;   // end once the queue is written
    bool finished = false;           // the socket is closed and Closed posted
    std::string in;                  // bytes read, not yet taken
    std::array<char, 16 * 1024> readBuffer{};
    std::deque<std::string> writes;  // frames to write, front first
    // True from the start of a write until the queue is found empty. It keeps a second async_write
    // from starting, which could mix the bytes of two frames.
    bool writing = false;
    std::string message;             // a fragmented text so far
    // True after a fragment without the fin bit, until the fragment that has it.
    bool inMessage = false;
    std::optional<ws::FrameReader> reader;

    // Callable from the receive thread: the lambda copies the generation and holds the client
    // state weakly, so a late result neither keeps a destroyed client's state alive nor touches
    // it.
    void Post(WsEvent::Kind kind, std::string text = {}) {
        MainThreadQueue::Post(epoch, [m = main, gen = generation, ev = WsEvent{kind, std::move(text)}]() mutable {
            if (auto keep = m.lock()) keep->Apply(gen, ev);
        });
    }

    void Start() {
        auto self = shared_from_this();
        timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(timeout)));
        timer->async_wait([self](const std::error_code& ec) {
            // A cancelled wait reports an error, but a wait that had already expired when the
            // handshake finished still arrives without one. The `open` check stops it from failing
            // a good connection.
            if (!ec && !self->open) self->Fail(0, "the connection was not made within the time-out");
        });
        resolver->async_resolve(address.host, address.port,
                                [self](const std::error_code& ec, const asio::ip::tcp::resolver::results_type& r) {
                                    // Cancelling the resolver does not recall a handler already
                                    // queued with success; without this check it would begin
                                    // connecting on a socket that Finish has closed.
                                    if (self->finished) return;
                                    if (ec) return self->Fail(0, "the host is not found: " + ec.message());
                                    asio::async_connect(*self->socket, r,
                                                        [self](const std::error_code& ec2, const auto&) {
                                                            self->OnConnected(ec2);
                                                        });
                                });
    }

    void OnConnected(const std::error_code& ec) {
        if (finished) return;
        if (ec) return Fail(0, "the connection failed: " + ec.message());
        std::string request = "GET " + address.path + " HTTP/1.1\r\nHost: " + address.host + ":" + address.port +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                              "\r\nSec-WebSocket-Version: 13\r\n\r\n";
        // The request goes through the same queue as the frames, so it is the first thing written.
        // Reading starts at once and runs until the connection is finished.
        Write(std::move(request));
        Read();
    }

    void Read() {
        auto self = shared_from_this();
        socket->async_read_some(asio::buffer(readBuffer), [self](const std::error_code& ec, size_t n) {
            if (self->finished) return;
            if (ec) {
                if (ec == asio::error::eof && !self->in.empty())
                    return self->Fail(0, "the connection ended in the middle of a frame");
                if (self->closeSent) return self->Finish();
                return self->Fail(0, "the connection ended: " + ec.message());
            }
            self->in.append(self->readBuffer.data(), n);
            self->open ? self->TakeFrames() : self->TakeHandshake();
            // The next read starts only after these bytes are consumed, so a single read at a time
            // uses `readBuffer`. Reading goes on after our close frame too, because the server's
            // answer ends the wait.
            if (!self->finished) self->Read();
        });
    }

    void TakeHandshake() {
        const size_t end = in.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (in.size() > kMaxHandshake) Fail(0, "the server's handshake answer is too long");
            return;
        }
        // Keeps the line break of the last header, which Header relies on, and removes the whole
        // blank-line terminator from `in`. Bytes after it are already frames.
        const std::string head = in.substr(0, end + 2);
        in.erase(0, end + 4);
        if (head.rfind("HTTP/1.1 101", 0) != 0)
            return Fail(0, "the server refused the upgrade: " + head.substr(0, head.find("\r\n")));
        const auto upgrade = Header(head, "upgrade");
        const auto accept = Header(head, "sec-websocket-accept");
        if (!upgrade || Lower(*upgrade) != "websocket" || !accept || *accept != ws::AcceptKey(key))
            return Fail(0, "the server's handshake answer is not a WebSocket upgrade");
        open = true;
        timer->cancel();
        Post(WsEvent::Kind::Open);
        // The server may send frames in the same packet as its answer. They are taken now, since
        // the next read would complete only when more bytes arrive.
        TakeFrames();
    }

    void TakeFrames() {
        if (closeAfterWrites) {
            in.clear();  // ending: what the server still sends is not read
            return;
        }
        ws::Frame f;
        for (;;) {
            const auto r = reader->Next(in, f);
            if (r == ws::FrameReader::Result::NeedMore) return;
            if (r == ws::FrameReader::Result::Fault) return Fail(reader->faultCode(), reader->fault());
            switch (f.opcode) {
                case ws::kPing: Write(ws::EncodeFrame(ws::kPong, f.payload, &rng)); break;
                case ws::kPong: break;
                case ws::kClose:
                    if (!closeSent) {
                        closeSent = true;
                        // The answer repeats only the two-byte status code: a payload of 03 E8
                        // followed by a reason text is answered with 03 E8. An empty payload gives
                        // an empty one.
                        Write(ws::EncodeFrame(ws::kClose, f.payload.substr(0, 2), &rng));
                        closeAfterWrites = true;
                        if (!writing) Finish();
                    } else {
                        Finish();
                    }
                    return;
                case ws::kBinary: return Fail(ws::kUnsupported, "a binary message (only text is taken)");
                case ws::kText:
                case ws::kContinuation: {
                    // Refuses both wrong orders with one comparison: a new text while a message is
                    // unfinished (true == true), and a continuation with nothing to continue
                    // (false == false).
                    if ((f.opcode == ws::kText) == inMessage)
                        return Fail(ws::kProtocolError, "a broken sequence of message fragments");
                    // The reader's payload limit is applied to the joined message as well, before
                    // appending. With a limit of 100, 60 bytes so far and a fragment of 50 make
                    // 110 and fail, though each fragment alone would fit.
                    if (message.size() + f.payload.size() > reader->maxPayload())
                        return Fail(ws::kTooBig, "a message above the limit of " +
                                                     std::to_string(reader->maxPayload()) + " bytes");
                    message += f.payload;
                    inMessage = !f.fin;
                    if (f.fin) Post(WsEvent::Kind::Message, std::exchange(message, {}));
                    break;
                }
            }
            if (finished || closeAfterWrites) return;
        }
    }

    void Write(std::string bytes) {
        if (finished) return;
        writes.push_back(std::move(bytes));
        if (!writing) WriteNext();
    }

    void WriteNext() {
        if (writes.empty()) {
            writing = false;
            if (closeAfterWrites) Finish();
            return;
        }
        writing = true;
        auto self = shared_from_this();
        // The buffer points into the front string, which must stay in place until the handler
        // runs. Appending to a deque does not move its elements, so Write may queue more
        // meanwhile; the front is popped only on completion.
        asio::async_write(*socket, asio::buffer(writes.front()), [self](const std::error_code& ec, size_t) {
            if (self->finished) return;
            if (ec) return self->Fail(0, "a write failed: " + ec.message());
            self->writes.pop_front();
            self->WriteNext();
        });
    }

    // An error: reported once; a close frame with `code` goes first when the
    // connection is open and the code says why.
    void Fail(uint16_t code, const std::string& text) {
        if (finished) return;
        Post(WsEvent::Kind::Error, text);
        // Code 0 stands for failures where no close frame is useful, such as a lost connection or
        // a time-out; these go straight to Finish. With a code, the connection ends when the close
        // frame is written, without waiting for the server's answer. A queue of A (being written),
        // B, C becomes A, close.
        if (open && code != 0 && !closeSent) {
            closeSent = true;
            closeAfterWrites = true;
            // A frame half written must be finished before the close; what
            // was not started is dropped.
            writes.erase(writing ? writes.begin() + 1 : writes.begin(), writes.end());
            Write(ws::EncodeFrame(ws::kClose, ws::ClosePayload(code), &rng));
            ArmCloseWait();
            return;
        }
        Finish();
    }

    // Frames queued earlier are still written before the close frame. Since closeAfterWrites stays
    // false, messages are still received until the server's close frame or the time limit. Before
    // the handshake there is nothing to say goodbye to, and a second call cuts the wait short.
    void StartClose() {
        if (finished) return;
        if (!open || closeSent) return Finish();
        closeSent = true;
        Write(ws::EncodeFrame(ws::kClose, ws::ClosePayload(ws::kNormal), &rng));
        ArmCloseWait();
    }

    // The connection ends kCloseWait after our close frame at the latest.
    void ArmCloseWait() {
        auto self = shared_from_this();
        // Setting a new expiry cancels any wait still pending on this timer, whose handler then
        // sees an error and does nothing.
        timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(WebSocket::kCloseWait)));
        timer->async_wait([self](const std::error_code& ec) {
            if (!ec) self->Finish();
        });
    }

    // The only place that posts Closed, and `finished` makes it happen once per connection.
    // Closing the socket completes pending reads and writes with an error; their handlers see
    // `finished` and return, releasing their hold on the connection.
    void Finish() {
        if (finished) return;
        finished = true;
        std::error_code ignored;
        if (timer) timer->cancel();
        if (resolver) resolver->cancel();
        if (socket) socket->close(ignored);
        Post(WsEvent::Kind::Closed);
    }

};

// Runs on the main thread. Each callback is copied before the call, so it may replace itself or
// destroy the client while running; nothing of the client is touched afterwards.
void WebSocketMain::Apply(uint64_t gen, WsEvent& ev) {
    if (owner == nullptr || gen != generation) return;
    WebSocket& ws = *owner;
    switch (ev.kind) {
        case WsEvent::Kind::Open:
            // Close may have been called while this result was on its way; the state then stays
            // Closing, though onOpen still runs.
            if (state == WebSocketState::Connecting) state = WebSocketState::Open;
            if (auto cb = ws.onOpen) cb();
            break;
        case WsEvent::Kind::Message:
            // A message goes both to the queue and to onMessage, so one seen by the callback can
            // still be taken with RecvString.
            messages.push_back(ev.text);
            if (auto cb = ws.onMessage) cb(ev.text);
            break;
        case WsEvent::Kind::Error:
            if (error.empty()) error = ev.text;
            // The state is left alone here; the Closed result that ends the connection changes it.
            if (auto cb = ws.onError) cb(ev.text);
            break;
        case WsEvent::Kind::Closed:
            state = WebSocketState::Closed;
            if (auto cb = ws.onClose) cb();
            break;
    }
}

void CloseWebSocketsOf(NetCore& net) {
    for (auto& weak : net.webSockets)
        if (auto core = weak.lock()) {
            // Only queues the work. The caller's join lets the thread run it, and the lambda keeps
            // the connection alive until then.
            asio::post(net.io, [core] { core->Finish(); });
        }
}

void ReleaseWebSocketsOf(NetCore& net) {
    for (auto& weak : net.webSockets)
        if (auto core = weak.lock()) {
            // The client may hold this object longer than the io_context lives, so its Asio parts
            // must go now. The null `net` then stops Close, SendString and the destructor from
            // posting to it.
            core->timer.reset();
            core->resolver.reset();
            core->socket.reset();
            core->net = nullptr;
            // Its results are dropped with the run; the client reads as ended.
            if (auto main = core->main.lock(); main && main->generation == core->generation &&
                                               main->state != WebSocketState::Closed) {
                main->state = WebSocketState::Closed;
                if (main->error.empty()) main->error = "the application ended";
            }
        }
    net.webSockets.clear();
}

}  // namespace detail

WebSocket::WebSocket() : m_Main(std::make_shared<detail::WebSocketMain>()) {
    m_Main->owner = this;
    m_Main->rng.seed(std::random_device{}());
}

WebSocket::~WebSocket() {
    m_Main->owner = nullptr;  // undelivered results find no one
    // The destructor does not wait: the lambda's copy of the pointer keeps the connection alive
    // until Finish has run. No close frame is sent.
    if (m_Core && m_Core->net) asio::post(m_Core->net->io, [core = m_Core] { core->Finish(); });
}

bool WebSocket::Connect(std::string_view url, double timeoutSeconds) {
    MainThread::Check("engine::WebSocket::Connect");
    if (m_Core && m_Core->net) asio::post(m_Core->net->io, [core = m_Core] { core->Finish(); });
    m_Core.reset();
    detail::WebSocketMain& main = *m_Main;
    // Raised before anything can fail, so even a refused address cuts off the previous
    // connection's results. Its onClose is therefore not called.
    ++main.generation;
    main.state = WebSocketState::Closed;
    main.error.clear();
    main.messages.clear();
    std::string error;
    const auto address = detail::ParseUrl(url, error);
    if (!address) {
        main.error = "WebSocket: " + error;
        return false;
    }
    if (Application::Current() == nullptr) {
        main.error = "WebSocket: no Application is running";
        return false;
    }
    // Written as a negation so that NaN gets the default too, along with zero and negative values.
    if (!(timeoutSeconds > 0)) timeoutSeconds = kDefaultTimeout;
    detail::NetCore& net = NetworkModule::Current().Core();
    auto core = std::make_shared<detail::WebSocketCore>();
    core->net = &net;
    core->resolver.emplace(net.io);
    core->socket.emplace(net.io);
    core->timer.emplace(net.io);
    core->main = m_Main;
    core->generation = main.generation;
    core->epoch = Application::CurrentEpoch();
    core->address = *address;
    core->key = detail::ws::NewKey(main.rng);
    // The cap keeps the conversion to the clock's integer duration from overflowing for huge or
    // infinite values.
    core->timeout = std::min(timeoutSeconds, 3600.0);
    // Each thread has its own generator, because std::mt19937 must not be used by two threads at
    // once.
    core->rng.seed(main.rng());
    core->reader.emplace(false, m_MaxMessage);
    // Removes connections that are already gone, so repeated reconnecting does not grow the list.
    net.webSockets.erase(std::remove_if(net.webSockets.begin(), net.webSockets.end(),
                                        [](const auto& w) { return w.expired(); }),
                         net.webSockets.end());
    net.webSockets.push_back(core);
    m_Core = core;
    main.state = WebSocketState::Connecting;
    // Everything must be set before this post: from here on the connection's fields belong to the
    // receive thread, except `net`.
    asio::post(net.io, [core] { core->Start(); });
    return true;
}

bool WebSocket::SendString(std::string_view text) {
    MainThread::Check("engine::WebSocket::SendString");
    if (m_Main->state != WebSocketState::Open || !m_Core || !m_Core->net) return false;
    asio::post(m_Core->net->io, [core = m_Core, frame = detail::ws::EncodeFrame(detail::ws::kText, text, &m_Main->rng)] {
        // `closeSent` may only be read on the receive thread, so it is checked here. SendString's
        // true therefore means the text was handed over, not that it was sent.
        if (!core->closeSent) core->Write(frame);
    });
    return true;
}

void WebSocket::Close() {
    MainThread::Check("engine::WebSocket::Close");
    if (!m_Core || !m_Core->net) return;
    if (m_Main->state == WebSocketState::Connecting || m_Main->state == WebSocketState::Open)
        m_Main->state = WebSocketState::Closing;
    asio::post(m_Core->net->io, [core = m_Core] { core->StartClose(); });
}

WebSocketState WebSocket::state() const { return m_Main->state; }

std::optional<std::string> WebSocket::RecvString() {
    // The state is not checked: messages received before the connection ended can still be taken
    // until the next Connect clears them.
    if (m_Main->messages.empty()) return std::nullopt;
    std::string m = std::move(m_Main->messages.front());
    m_Main->messages.pop_front();
    return m;
}

const std::string& WebSocket::error() const { return m_Main->error; }

}  // namespace engine
