#include "engine/net/DatagramSocket.h"

#include <asio/post.hpp>

#include <future>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/net/NetCore.h"
#include "engine/net/NetworkModule.h"

namespace engine {

namespace detail {

namespace {
// Room for the largest UDP payload (65,507 bytes over IPv4) and one byte
// more, so that nothing is cut without the kernel saying so.
constexpr size_t kReceiveRoom = 65536;
}  // namespace

void DatagramState::Arm() {
    if (!open.load() || !socket) return;
    socket->async_receive_from(asio::buffer(buffer), sender,
                               [self = shared_from_this()](const std::error_code& ec, size_t size) {
                                   self->OnReceived(ec, size);
                               });
}

void DatagramState::OnReceived(const std::error_code& ec, size_t size) {
    // The close runs on this thread too: once `open` is false no callback
    // starts, and Close waits for the close handler, which runs after any
    // callback in progress has returned.
    if (!open.load()) return;
    if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor) return;
    if (ec) {
        // A refused port (ICMP after a send to a peer that is not there
        // yet), a reset or a datagram too large: the socket still works.
        receiveErrors.fetch_add(1);
    } else {
        Datagram d{std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size)),
                   ToNetEndpoint(sender)};
        try {
            onReceive(std::move(d));
        } catch (const std::exception& e) {
            Log::Error(std::string("datagram callback failed: ") + e.what());
        } catch (...) {
            // Game code may throw anything; the receive thread must go on.
            Log::Error("datagram callback failed: an exception that is no std::exception");
        }
    }
    Arm();
}

void DatagramState::CloseAndWait() {
    if (!open.exchange(false) || core == nullptr) return;
    auto closeNow = [this] {
        std::error_code ignored;
        if (socket) socket->close(ignored);
    };
    if (core->OnThread()) {
        closeNow();
        return;
    }
    std::promise<void> done;
    asio::post(core->io, [&] {
        closeNow();
        done.set_value();
    });
    done.get_future().wait();
}

}  // namespace detail

DatagramSocket::DatagramSocket() = default;

DatagramSocket::~DatagramSocket() { Close(); }

bool DatagramSocket::Connect(std::string_view host, uint16_t port, ReceiveCallback onReceive, std::string* error) {
    std::optional<NetEndpoint> remote = NetEndpoint::Parse(host, port);
    if (!remote) {
        if (error) *error = "not a numeric IP address: " + std::string(host);
        return false;
    }
    NetEndpoint local;
    local.v6 = remote->v6;  // any address of the same family, port 0
    return Open(local, &*remote, std::move(onReceive), error);
}

bool DatagramSocket::Bind(std::string_view host, uint16_t port, ReceiveCallback onReceive, std::string* error) {
    std::optional<NetEndpoint> local = NetEndpoint::Parse(host, port);
    if (!local) {
        if (error) *error = "not a numeric IP address: " + std::string(host);
        return false;
    }
    return Open(*local, nullptr, std::move(onReceive), error);
}

bool DatagramSocket::Open(const NetEndpoint& local, const NetEndpoint* remote, ReceiveCallback onReceive,
                          std::string* error) {
    MainThread::Check("engine::DatagramSocket::Open");
    Close();
    if (Application::Current() == nullptr) {
        if (error) *error = "no Application is running";
        return false;
    }
    NetworkModule& module = NetworkModule::Current();
    detail::NetCore& core = module.Core();
    auto state = std::make_shared<detail::DatagramState>();
    state->core = &core;
    state->onReceive = std::move(onReceive);
    state->buffer.resize(detail::kReceiveRoom);
    state->socket.emplace(core.io);

    // Opening, binding and connecting happen here, before the receive
    // thread first touches the socket (the post below orders them).
    std::error_code ec;
    asio::ip::udp::endpoint localEp = detail::ToAsio(local);
    state->socket->open(localEp.protocol(), ec);
    if (!ec) state->socket->bind(localEp, ec);
    if (ec) {
        if (error) *error = ec.message();
        state->socket.reset();
        return false;
    }
    bool ok = true;
    if (remote != nullptr) {
        state->remote = detail::ToAsio(*remote);
        m_Remote = *remote;
        state->socket->connect(state->remote, ec);
        if (ec) {
            ok = false;
            if (error) *error = ec.message();
        } else {
            state->connected = true;
        }
    }
    m_Local = detail::ToNetEndpoint(state->socket->local_endpoint(ec));

    state->open.store(true);
    core.sockets.erase(std::remove_if(core.sockets.begin(), core.sockets.end(),
                                      [](const std::weak_ptr<detail::DatagramState>& w) { return w.expired(); }),
                       core.sockets.end());
    core.sockets.push_back(state);
    m_State = state;
    asio::post(core.io, [state] { state->Arm(); });
    return ok;
}

void DatagramSocket::Send(std::vector<uint8_t> bytes) {
    MainThread::Check("engine::DatagramSocket::Send");
    if (!m_State || !m_State->open.load() || m_State->core == nullptr) return;
    // The handler tests the socket itself, not `open`: a Close posted after
    // this send runs after it on the thread, so a last datagram handed on
    // just before closing still leaves.
    asio::post(m_State->core->io, [state = m_State, bytes = std::move(bytes)] {
        if (!state->socket || !state->socket->is_open()) return;
        std::error_code ec;
        if (state->connected)
            state->socket->send(asio::buffer(bytes), 0, ec);
        else
            state->socket->send_to(asio::buffer(bytes), state->remote, 0, ec);
        if (ec && state->sendErrors.fetch_add(1) == 0) Log::Warning("datagram send failed: " + ec.message());
    });
}

void DatagramSocket::SendTo(std::vector<uint8_t> bytes, const NetEndpoint& to) {
    MainThread::Check("engine::DatagramSocket::SendTo");
    if (!m_State || !m_State->open.load() || m_State->core == nullptr) return;
    asio::post(m_State->core->io, [state = m_State, bytes = std::move(bytes), to = detail::ToAsio(to)] {
        if (!state->socket || !state->socket->is_open()) return;
        std::error_code ec;
        state->socket->send_to(asio::buffer(bytes), to, 0, ec);
        if (ec && state->sendErrors.fetch_add(1) == 0) Log::Warning("datagram send failed: " + ec.message());
    });
}

void DatagramSocket::Close() {
    if (!m_State) return;
    m_State->CloseAndWait();
    m_State.reset();
}

bool DatagramSocket::IsOpen() const { return m_State && m_State->open.load(); }

uint64_t DatagramSocket::ReceiveErrors() const { return m_State ? m_State->receiveErrors.load() : 0; }
uint64_t DatagramSocket::SendErrors() const { return m_State ? m_State->sendErrors.load() : 0; }

}  // namespace engine
