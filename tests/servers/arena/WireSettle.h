#pragma once
// The lock-step wait of the realtime tests and of `brawlden --arena-peer`:
// after a frame on the simulated clock, wait (bounded in real time) until
// the wire is quiet, so the next frame never runs ahead of it and a run
// without loss repeats.

#include <chrono>
#include <cstdint>

#include "realtime/net/UdpSocket.h"
#include "tests/servers/arena/ArenaPeer.h"

namespace arenapeer {

// Waits until every datagram the client sockets sent since `sentBase`
// (UdpSocket::TotalSentDatagrams then) has reached the peer and been taken
// in (the peer updated on KCP's clock, so it answers, and flushed at once,
// so its replies and acks leave in this wait), and everything the
// peer sent to `client` has arrived there (none, or a closed socket: that
// side holds). False when `limit` passed first.
bool SettleWire(ArenaPeer& peer, const KcpProject::v2::UdpSocket* client, uint64_t sentBase,
                std::chrono::milliseconds limit = std::chrono::seconds(3));

}  // namespace arenapeer
