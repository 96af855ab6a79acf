#include "tests/servers/arena/WireSettle.h"

#include <thread>

namespace arenapeer {

bool SettleWire(ArenaPeer& peer, const KcpProject::v2::UdpSocket* client, uint64_t sentBase,
                std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Arrived first, then taken in: a datagram landing between the two is read next turn.
        const bool in = peer.DatagramsIn() >= KcpProject::v2::UdpSocket::TotalSentDatagrams() - sentBase;
        peer.Update(KcpProject::v2::UdpSocket::iclock());
        // What the peer holds goes now, not at KCP's next scheduled flush
        // (real time): the frame it reaches the client in must not depend
        // on how fast the frames run.
        peer.Flush(KcpProject::v2::UdpSocket::iclock());
        const bool out = !client || client->IsClosed() ||
                         client->ReceivedDatagrams() + client->DroppedDatagrams() >=
                             peer.DatagramsOutTo(client->LocalEndpoint());
        if (in && out) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace arenapeer
