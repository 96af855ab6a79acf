#pragma once
// KcpProject::Kcp — one conversation of the KCP protocol, in message mode.
//
// KCP is an ARQ protocol over datagrams: it numbers segments, acknowledges
// them (each ack names one segment and echoes its send time; every segment
// also carries "una", the first number the sender has not yet received),
// resends on a timeout derived from the smoothed round-trip time or as soon
// as two later segments were acknowledged (fast resend), and delivers
// messages whole and in order. A message larger than one segment is cut
// into fragments numbered down to 0; the receiver hands it on once the
// fragment 0 is in.
//
// Segment on the wire (little-endian, 24-byte header, then `len` bytes):
//
//   0        4     5     6        8         12        16        20        24
//   +--------+-----+-----+--------+---------+---------+---------+---------+
//   |  conv  | cmd | frg |  wnd   |   ts    |   sn    |   una   |   len   |
//   +--------+-----+-----+--------+---------+---------+---------+---------+
//   conv  conversation id            cmd  81 push, 82 ack, 83 window ask,
//   frg   fragments still to come         84 window tell
//   wnd   free receive window        ts   send time (ms); an ack echoes it
//   sn    segment number             una  next number the sender expects
//
// Several segments share one datagram up to the MTU (1400 bytes).
//
// Rules it keeps:
// - Times are milliseconds on a 32-bit clock that wraps; every comparison
//   is by signed 32-bit difference, never by plain order.
// - Input is outside input: a segment whose length runs past the datagram,
//   whose command is unknown, whose fragment count could never complete
//   within the receive window, or whose conversation is another's is
//   refused, and nothing after it in that datagram is read.
// - PeekSize tells "no complete message" (-1) from "an empty message" (0):
//   an empty message is a message, handed on like any other.
// - Not thread-safe: one thread drives a control block.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace KcpProject {

class Kcp {
public:
    using Output = std::function<void(const uint8_t* data, size_t size)>;

    static constexpr uint32_t kOverhead = 24;    // header bytes per segment
    static constexpr uint8_t kCmdPush = 81;       // data
    static constexpr uint8_t kCmdAck = 82;        // acknowledges one sn
    static constexpr uint8_t kCmdWindowAsk = 83;  // asks the peer for its window
    static constexpr uint8_t kCmdWindowTell = 84; // tells ours

    // Results of Input.
    static constexpr int kInputOk = 0;
    static constexpr int kInputTooShort = -1;     // under one header, or another conversation
    static constexpr int kInputBadLength = -2;    // a length past the datagram's end
    static constexpr int kInputBadCommand = -3;   // cmd outside 81..84
    static constexpr int kInputBadFragment = -4;  // frg not below the receive window

    Kcp(uint32_t conv, Output output);

    // Queues one message (message mode: fragments counted down to 0).
    // 0 on success; -2 when it would need more fragments than the receive
    // window holds.
    int Send(const uint8_t* data, size_t size);
    // Feeds one received datagram. One of the kInput* results.
    int Input(const uint8_t* data, size_t size);
    // Advances the clock; flushes acks, window probes, new and due segments
    // every `interval` ms.
    void Update(uint32_t current);
    // Flushes now (acks, probes, new and due segments) at clock `current`,
    // whatever the flush schedule; the schedule itself is left alone.
    void FlushNow(uint32_t current);
    // When Update is next due, at or after `current` (at most `interval`
    // ahead; `current` when due now).
    uint32_t Check(uint32_t current) const;
    // Size of the next complete message; -1 when none is complete. 0 is an
    // empty message.
    int PeekSize() const;
    // Takes the next complete message into `buffer`: its size, -1 when none
    // is complete, -3 when `capacity` is too small (nothing taken).
    int Recv(uint8_t* buffer, size_t capacity);

    void SetNoDelay(int nodelay, int interval, int fastResend, bool noCongestionWindow);
    void SetWindow(uint32_t sendWindow, uint32_t receiveWindow);
    // 0, or -1 when `mtu` leaves no room for data.
    int SetMtu(uint32_t mtu);
    void SetMinRto(uint32_t ms) { m_RxMinRto = ms; }

    uint32_t conv() const { return m_Conv; }
    uint32_t mtu() const { return m_Mtu; }
    uint32_t mss() const { return m_Mss; }
    uint32_t interval() const { return m_Interval; }
    int nodelay() const { return m_NoDelay; }
    int fastResend() const { return m_FastResend; }
    bool noCongestionWindow() const { return m_NoCwnd; }
    uint32_t minRto() const { return m_RxMinRto; }
    uint32_t rto() const { return m_RxRto; }
    uint32_t sendWindow() const { return m_SndWnd; }
    uint32_t receiveWindow() const { return m_RcvWnd; }
    uint32_t remoteWindow() const { return m_RmtWnd; }
    // Segments queued or in flight, not yet acknowledged.
    size_t WaitSend() const { return m_SndBuf.size() + m_SndQueue.size(); }
    // Segments sent again (timeouts and fast resends) so far.
    uint64_t Retransmissions() const { return m_Retransmissions; }

private:
    struct Segment {
        uint32_t conv = 0;
        uint8_t cmd = 0;
        uint8_t frg = 0;
        uint16_t wnd = 0;
        uint32_t ts = 0;
        uint32_t sn = 0;
        uint32_t una = 0;
        uint32_t resendts = 0;  // when a timeout resends it
        uint32_t rto = 0;       // its current timeout
        uint32_t fastack = 0;   // later segments acknowledged since it was sent
        uint32_t xmit = 0;      // times sent
        std::vector<uint8_t> data;
    };

    static int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }
    uint16_t WindowUnused() const;
    void UpdateAck(int32_t rtt);
    void ShrinkBuf();
    void ParseAck(uint32_t sn);
    void ParseUna(uint32_t una);
    void ParseFastAck(uint32_t sn, uint32_t ts);
    void ParseData(Segment seg);
    void MoveReady();
    void Flush();
    // Appends one header (and data) to the output buffer, sending the buffer
    // first when the segment would not fit into the MTU.
    void Emit(const Segment& seg, const uint8_t* data, uint32_t len);
    void FlushBuffer();

    uint32_t m_Conv;                 // conversation id, on every segment
    Output m_Output;                 // sends one datagram
    uint32_t m_Mtu = 1400;           // datagram size limit
    uint32_t m_Mss = 1400 - 24;      // data bytes per segment
    uint32_t m_SndUna = 0;           // first sn not yet acknowledged
    uint32_t m_SndNxt = 0;           // sn of the next new segment
    uint32_t m_RcvNxt = 0;           // next sn to hand on in order
    uint32_t m_Ssthresh = 2;         // slow-start threshold (congestion window on)
    int32_t m_RxRttVal = 0;          // smoothed round-trip deviation
    int32_t m_RxSrtt = 0;            // smoothed round-trip time
    uint32_t m_RxRto = 200;          // retransmission timeout now
    uint32_t m_RxMinRto = 100;       // its floor
    uint32_t m_SndWnd = 32;          // segments in flight at most
    uint32_t m_RcvWnd = 128;         // segments held for reassembly at most
    uint32_t m_RmtWnd = 128;         // the peer's last told free window
    uint32_t m_Cwnd = 0;             // congestion window (unused with nocwnd)
    uint32_t m_Incr = 0;             // congestion avoidance byte counter
    uint32_t m_Probe = 0;            // window ask/tell to send at the next flush
    uint32_t m_Current = 0;          // clock of the last Update
    uint32_t m_Interval = 100;       // flush period
    uint32_t m_TsFlush = 100;        // when the next flush is due
    bool m_Updated = false;          // Update ran at least once
    uint32_t m_TsProbe = 0;          // when to ask a closed window again
    uint32_t m_ProbeWait = 0;        // current ask period
    int m_NoDelay = 0;               // 0 normal, 1 gentler back-off and lower floor
    int m_FastResend = 0;            // acks past a segment that resend it (0: off)
    uint32_t m_FastLimit = 5;        // fast resends of one segment at most
    bool m_NoCwnd = false;           // congestion window off
    uint64_t m_Retransmissions = 0;  // resends so far

    std::deque<Segment> m_SndQueue;  // waiting for the send window
    std::deque<Segment> m_SndBuf;    // in flight, by sn
    std::deque<Segment> m_RcvQueue;  // in order, ready for Recv
    std::deque<Segment> m_RcvBuf;    // out of order, by sn
    std::vector<std::pair<uint32_t, uint32_t>> m_AckList;  // (sn, ts) to acknowledge
    std::vector<uint8_t> m_Buffer;   // datagram being assembled
};

}  // namespace KcpProject
