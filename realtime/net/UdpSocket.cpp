/*
 * Carries KCP messages over a UDP socket. Outgoing messages pass from Send into KCP, which emits
 * datagrams through the callback set in init_kcp during an update or a flush. Incoming datagrams
 * cross from the receive thread through mRecvQueue; update feeds them to KCP and passes finished
 * messages to the handler, then runs KCP's own update if one is needed. Connect must come first,
 * since without a conversation Send refuses and Flush does nothing.
 */
#include "realtime/net/UdpSocket.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/time/Clock.h"

namespace KcpProject::v2 {

UdpSocket::UdpSocket(Handler handler) : evHandler(std::move(handler)) {}

// The receive callback captures `this`, so it must be stopped before the members go.
UdpSocket::~UdpSocket() { Close(); }

uint32_t UdpSocket::iclock() { return static_cast<uint32_t>(engine::Clock::WallClockMs()); }

void UdpSocket::Connect(const std::string& host, uint16_t port, int32_t senderId) {
    std::optional<engine::NetEndpoint> server = engine::NetEndpoint::Parse(host, port);
    if (!server) throw FormatException("An invalid IP address was specified.");
    Close();  // no receive callback of an earlier socket may read the end point below
    mSvrEndPoint = *server;
    mUdpClient = std::make_unique<engine::DatagramSocket>();
    init_kcp(static_cast<uint32_t>(senderId));
    std::string error;
    if (!mUdpClient->Connect(host, port, [this](engine::Datagram&& d) { ReceiveCallback(std::move(d)); }, &error)) {
        engine::Log::Error("UdpSocket connect failed: " + error);
        // A socket that failed to connect but is open is kept; otherwise IsClosed turns true.
        if (!mUdpClient->IsOpen()) mUdpClient.reset();
    }
}

void UdpSocket::init_kcp(uint32_t conv) {
    mKcp = std::make_unique<Kcp>(conv, [this](const uint8_t* data, size_t size) {
        // Close leaves mKcp in place, so KCP can still produce output with no socket; it is
        // discarded and not counted as sent.
        if (!mUdpClient) return;
        mUdpClient->Send(data, size);
        mSent++;
        sTotalSent++;
    });
    // The arena's settings: quick resends, no congestion window, a 30 ms
    // timeout floor, 32 segments in flight, 128 held for reassembly; MTU
    // left at 1400.
    mKcp->SetNoDelay(1, 10, 2, true);
    mKcp->SetMinRto(30);
    mKcp->SetWindow(32, 128);
}

bool UdpSocket::Send(const std::vector<uint8_t>& buf) {
    if (!mKcp) return false;
    // Rounds up, and an empty message still takes one segment. With an mss of 1,000, 2,500 bytes
    // need 3 segments: they are accepted while 1,021 wait and refused at 1,022.
    const size_t segments = std::max<size_t>(1, (buf.size() + mKcp->mss() - 1) / mKcp->mss());
    if (mKcp->WaitSend() + segments > kMaxWaitingSegments) {
        mRefused++;
        return false;
    }
    if (mKcp->Send(buf.data(), buf.size()) < 0) return false;
    mNeedUpdateFlag = true;
    return true;
}

bool UdpSocket::Send(const std::string& text) { return Send(std::vector<uint8_t>(text.begin(), text.end())); }

void UdpSocket::Update() { update(iclock()); }

void UdpSocket::update(uint32_t current) {
    if (mRefused != mRefusedReported) {
        engine::Log::Warning("UdpSocket send queue full: " + std::to_string(mRefused - mRefusedReported) +
                             " messages refused (" + std::to_string(mRefused) + " in all; " +
                             std::to_string(kMaxWaitingSegments) + " segments wait at most)");
        mRefusedReported = mRefused;
    }
    // Runs before the due test because input sets mNeedUpdateFlag, which lets KCP respond in this
    // same call.
    process_recv_queue();
    if (!mKcp) return;
    // With current 5 and a next time of 4,294,967,291, the difference is 10, so the update is due
    // although the clock has wrapped.
    const bool due = static_cast<int32_t>(current - mNextUpdateTime) >= 0;
    if (mNeedUpdateFlag || !mUpdatedOnce || due) {
        mKcp->Update(current);
        mNextUpdateTime = mKcp->Check(current);
        mNeedUpdateFlag = false;
        mUpdatedOnce = true;
        mKcpUpdates++;
    }
}

void UdpSocket::Flush() {
    if (!mKcp) return;
    mKcp->FlushNow(iclock());
    mNeedUpdateFlag = false;
}

void UdpSocket::process_recv_queue() {
    // Loaded once, so the logged count and the remembered one agree even if the receive thread
    // drops more meanwhile.
    const uint64_t dropped = mDropped.load();
    if (dropped != mDroppedReported) {
        engine::Log::Warning("UdpSocket receive queue full: " + std::to_string(dropped - mDroppedReported) +
                             " datagrams dropped (" + std::to_string(dropped) + " in all)");
        mDroppedReported = dropped;
    }
    mRecvQueue.Switch();
    while (!mRecvQueue.Empty()) {
        std::vector<uint8_t> datagram = mRecvQueue.Pop();
        if (!mKcp) continue;
        mKcp->Input(datagram.data(), datagram.size());
        mNeedUpdateFlag = true;
        // PeekSize is -1 for "none complete"; 0 is an empty message.
        for (int n; (n = mKcp->PeekSize()) >= 0;) {
            std::vector<uint8_t> message(static_cast<size_t>(n));
            // Leaves the loop on failure, as PeekSize could otherwise report the same message
            // again without end.
            if (mKcp->Recv(message.data(), message.size()) < 0) break;
            if (evHandler) evHandler(std::move(message));
        }
    }
}

void UdpSocket::ReceiveCallback(engine::Datagram&& datagram) {
    if (!(datagram.from == mSvrEndPoint)) return;
    if (!mRecvQueue.TryPush(std::move(datagram.bytes), kMaxQueuedDatagrams)) {
        mDropped.fetch_add(1);
        return;
    }
    mReceived.fetch_add(1);
}

void UdpSocket::Close() {
    if (!mUdpClient) return;
    // Returns once no receive callback can run: nothing pushes after it.
    mUdpClient->Close();
    mUdpClient.reset();
}

engine::NetEndpoint UdpSocket::LocalEndpoint() const {
    return mUdpClient ? mUdpClient->LocalEndpoint() : engine::NetEndpoint{};
}

}  // namespace KcpProject::v2
