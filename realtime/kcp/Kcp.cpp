/*
 * Turns messages into numbered segments and datagrams back into messages, with the caller
 * supplying the clock and the transport. On the way out, Send cuts a message into m_SndQueue, and
 * Flush moves segments to m_SndBuf as the window allows, where they stay until Input sees them
 * acknowledged. On the way in, Input files data in m_RcvBuf, MoveReady passes the gap-free run to
 * m_RcvQueue, and Recv joins the fragments from there. Input and Recv send nothing themselves:
 * they leave acks and window notices in m_AckList and m_Probe for the next Flush, so Update or
 * FlushNow must keep being called.
 */
#include "realtime/kcp/Kcp.h"

#include <algorithm>
#include <cstring>

namespace KcpProject {

namespace {

constexpr uint32_t kRtoNoDelayMin = 30;   // timeout floor with nodelay
constexpr uint32_t kRtoNormalMin = 100;   // timeout floor without
constexpr uint32_t kRtoMax = 60000;
constexpr uint32_t kAskSend = 1;          // ask the peer for its window
constexpr uint32_t kAskTell = 2;          // tell the peer ours
constexpr uint32_t kProbeInit = 7000;     // first ask of a closed window after 7 s
constexpr uint32_t kProbeLimit = 120000;  // asks at most every 120 s
constexpr uint32_t kThreshMin = 2;

// Shifts fix the wire order as little-endian whatever the host's byte order, and p needs no
// alignment.
void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

Kcp::Kcp(uint32_t conv, Output output) : m_Conv(conv), m_Output(std::move(output)) {
    m_Buffer.reserve(m_Mtu);
}

// Only the in-order queue counts against the window; segments parked in m_RcvBuf behind a gap do
// not reduce it.
uint16_t Kcp::WindowUnused() const {
    return m_RcvQueue.size() < m_RcvWnd ? static_cast<uint16_t>(m_RcvWnd - m_RcvQueue.size()) : 0;
}

// With m_Mss 1376, 3000 bytes make (3000 + 1375) / 1376 = 3 fragments of 1376, 1376 and 248 bytes,
// with frg 2, 1 and 0. Size 0 still queues one empty segment. A refusal comes before anything is
// queued.
int Kcp::Send(const uint8_t* data, size_t size) {
    size_t count = size <= m_Mss ? 1 : (size + m_Mss - 1) / m_Mss;
    // The receiver can only complete a message whose fragments fit its window.
    if (count >= m_RcvWnd || count > 255) return -2;
    for (size_t i = 0; i < count; ++i) {
        size_t len = std::min<size_t>(m_Mss, size - i * m_Mss);
        Segment seg;
        if (len > 0) seg.data.assign(data + i * m_Mss, data + i * m_Mss + len);
        seg.frg = static_cast<uint8_t>(count - i - 1);
        m_SndQueue.push_back(std::move(seg));
    }
    return 0;
}

// Keeps a smoothed round trip and its deviation. A first sample of 100 ms gives 100 and 50, so
// with an interval of 100 the timeout is 100 + max(100, 200) = 300. A second of 180 gives a
// deviation of (150 + 80) / 4 = 57, an average of (700 + 180) / 8 = 110 and a timeout of 338.
void Kcp::UpdateAck(int32_t rtt) {
    // The echoed ts is the peer's word: a round trip past the largest
    // timeout says nothing more and would overflow the averages.
    rtt = std::min<int32_t>(rtt, static_cast<int32_t>(kRtoMax));
    if (m_RxSrtt == 0) {
        m_RxSrtt = rtt;
        m_RxRttVal = rtt / 2;
    } else {
        int32_t delta = rtt > m_RxSrtt ? rtt - m_RxSrtt : m_RxSrtt - rtt;
        m_RxRttVal = (3 * m_RxRttVal + delta) / 4;
        m_RxSrtt = (7 * m_RxSrtt + rtt) / 8;
        if (m_RxSrtt < 1) m_RxSrtt = 1;
    }
    int64_t rto = static_cast<int64_t>(m_RxSrtt) + std::max<int64_t>(m_Interval, 4 * static_cast<int64_t>(m_RxRttVal));
    m_RxRto = static_cast<uint32_t>(std::clamp<int64_t>(rto, m_RxMinRto, kRtoMax));
}

// Must follow each removal from m_SndBuf, since the send window and the ack range checks are
// measured from m_SndUna.
void Kcp::ShrinkBuf() { m_SndUna = m_SndBuf.empty() ? m_SndNxt : m_SndBuf.front().sn; }

// Numbers outside m_SndUna up to m_SndNxt were already settled or never sent. The buffer is sorted
// by sn, so the search can stop at the first larger one.
void Kcp::ParseAck(uint32_t sn) {
    if (Diff(sn, m_SndUna) < 0 || Diff(sn, m_SndNxt) >= 0) return;
    for (auto it = m_SndBuf.begin(); it != m_SndBuf.end(); ++it) {
        if (it->sn == sn) {
            m_SndBuf.erase(it);
            return;
        }
        if (Diff(sn, it->sn) < 0) return;
    }
}

// Cumulative: una 5 drops 3 and 4 but keeps 5, which covers for single acks that were lost.
void Kcp::ParseUna(uint32_t una) {
    while (!m_SndBuf.empty() && Diff(una, m_SndBuf.front().sn) > 0) m_SndBuf.pop_front();
}

// Input calls this once per datagram with its highest ack, so a segment's count rises by at most
// one per datagram, however many acks that carried.
void Kcp::ParseFastAck(uint32_t sn, uint32_t ts) {
    if (Diff(sn, m_SndUna) < 0 || Diff(sn, m_SndNxt) >= 0) return;
    for (Segment& seg : m_SndBuf) {
        if (Diff(sn, seg.sn) < 0) break;
        // Only segments sent before the acknowledged one count it as
        // passing them; a resend after it has not been overtaken.
        if (sn != seg.sn && Diff(ts, seg.ts) >= 0) seg.fastack++;
    }
}

// Accepts m_RcvNxt up to m_RcvNxt + m_RcvWnd - 1, for example 10 to 137 with a window of 128. The
// search runs from the back because segments mostly arrive in order and belong at the end.
void Kcp::ParseData(Segment seg) {
    if (Diff(seg.sn, m_RcvNxt + m_RcvWnd) >= 0 || Diff(seg.sn, m_RcvNxt) < 0) return;
    auto it = m_RcvBuf.end();
    while (it != m_RcvBuf.begin()) {
        auto prev = std::prev(it);
        if (prev->sn == seg.sn) return;  // a duplicate
        if (Diff(seg.sn, prev->sn) > 0) break;
        it = prev;
    }
    m_RcvBuf.insert(it, std::move(seg));
    MoveReady();
}

// Stops at the first gap or when the queue is full. It is the one place m_RcvNxt advances, so the
// una sent to the peer covers just what reached the queue.
void Kcp::MoveReady() {
    while (!m_RcvBuf.empty() && m_RcvBuf.front().sn == m_RcvNxt && m_RcvQueue.size() < m_RcvWnd) {
        m_RcvQueue.push_back(std::move(m_RcvBuf.front()));
        m_RcvBuf.pop_front();
        m_RcvNxt++;
    }
}

// Segments read before a refused one stay applied, and the ack and window steps after the loop
// still run for them. Round trips are measured against m_Current, so the clock must have been
// advanced recently.
int Kcp::Input(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kOverhead) return kInputTooShort;
    const uint32_t priorUna = m_SndUna;
    bool gotAck = false;
    uint32_t maxAck = 0, latestTs = 0;
    int result = kInputOk;

    while (size >= kOverhead) {
        const uint32_t conv = Get32(data);
        const uint8_t cmd = data[4];
        const uint8_t frg = data[5];
        const uint16_t wnd = static_cast<uint16_t>(data[6] | (data[7] << 8));
        const uint32_t ts = Get32(data + 8);
        const uint32_t sn = Get32(data + 12);
        const uint32_t una = Get32(data + 16);
        const uint32_t len = Get32(data + 20);
        if (conv != m_Conv) { result = kInputTooShort; break; }
        // Compared by subtraction because len + kOverhead could wrap; the loop condition keeps the
        // difference from going below zero.
        if (len > size - kOverhead) { result = kInputBadLength; break; }
        if (cmd < kCmdPush || cmd > kCmdWindowTell) { result = kInputBadCommand; break; }
        // A message needs frg + 1 segments in the queue at once, and the queue holds at most
        // m_RcvWnd.
        if (cmd == kCmdPush && frg >= m_RcvWnd) { result = kInputBadFragment; break; }
        data += kOverhead;
        size -= kOverhead;

        m_RmtWnd = wnd;
        ParseUna(una);
        ShrinkBuf();
        if (cmd == kCmdAck) {
            if (Diff(m_Current, ts) >= 0) UpdateAck(Diff(m_Current, ts));
            ParseAck(sn);
            ShrinkBuf();
            if (!gotAck) {
                gotAck = true;
                maxAck = sn;
                latestTs = ts;
            } else if (Diff(sn, maxAck) > 0 && Diff(ts, latestTs) > 0) {
                maxAck = sn;
                latestTs = ts;
            }
        } else if (cmd == kCmdPush) {
            if (Diff(sn, m_RcvNxt + m_RcvWnd) < 0) {
                // Data below m_RcvNxt is acknowledged again, since the first ack may have been
                // lost and the peer would keep resending. Data beyond the window gets no ack, so
                // the peer sends it later.
                m_AckList.emplace_back(sn, ts);
                if (Diff(sn, m_RcvNxt) >= 0) {
                    Segment seg;
                    seg.conv = conv;
                    seg.cmd = cmd;
                    seg.frg = frg;
                    seg.wnd = wnd;
                    seg.ts = ts;
                    seg.sn = sn;
                    seg.una = una;
                    seg.data.assign(data, data + len);
                    ParseData(std::move(seg));
                }
            }
        } else if (cmd == kCmdWindowAsk) {
            m_Probe |= kAskTell;
        }
        data += len;
        size -= len;
    }

    if (gotAck) ParseFastAck(maxAck, latestTs);
    // Congestion window growth (only in use with the window on).
    if (Diff(m_SndUna, priorUna) > 0 && m_Cwnd < m_RmtWnd) {
        // Slow start adds one segment for each datagram that moves m_SndUna, not for each segment
        // it acknowledges.
        if (m_Cwnd < m_Ssthresh) {
            m_Cwnd++;
            m_Incr += m_Mss;
        } else {
            if (m_Incr < m_Mss) m_Incr = m_Mss;
            // Past the threshold, growth is gathered in bytes: with m_Mss 1376 and m_Incr 2752 a
            // step adds 688 + 86, giving 3526, still short of the 4128 at which a window of 2
            // grows.
            m_Incr += (m_Mss * m_Mss) / m_Incr + (m_Mss / 16);
            if ((m_Cwnd + 1) * m_Mss <= m_Incr) m_Cwnd = (m_Incr + m_Mss - 1) / (m_Mss > 0 ? m_Mss : 1);
        }
        if (m_Cwnd > m_RmtWnd) {
            m_Cwnd = m_RmtWnd;
            m_Incr = m_RmtWnd * m_Mss;
        }
    }
    return result;
}

int Kcp::PeekSize() const {
    if (m_RcvQueue.empty()) return -1;
    const Segment& front = m_RcvQueue.front();
    if (front.frg == 0) return static_cast<int>(front.data.size());
    // A front segment with frg 2 needs three queued segments before the message is whole.
    if (m_RcvQueue.size() < static_cast<size_t>(front.frg) + 1) return -1;
    size_t total = 0;
    for (const Segment& seg : m_RcvQueue) {
        total += seg.data.size();
        if (seg.frg == 0) break;
    }
    return static_cast<int>(total);
}

int Kcp::Recv(uint8_t* buffer, size_t capacity) {
    const int peek = PeekSize();
    if (peek < 0) return -1;
    if (static_cast<size_t>(peek) > capacity) return -3;
    // Read before segments are taken out, as the reopening test below compares the state on both
    // sides of the removal.
    const bool wasFull = m_RcvQueue.size() >= m_RcvWnd;
    size_t at = 0;
    while (!m_RcvQueue.empty()) {
        Segment seg = std::move(m_RcvQueue.front());
        m_RcvQueue.pop_front();
        if (!seg.data.empty()) std::memcpy(buffer + at, seg.data.data(), seg.data.size());
        at += seg.data.size();
        if (seg.frg == 0) break;
    }
    // The freed places may let segments held back by a full queue move up; if they fill it again,
    // no window notice is due.
    MoveReady();
    // The window was closed and is open again: tell the peer at once.
    if (wasFull && m_RcvQueue.size() < m_RcvWnd) m_Probe |= kAskTell;
    return static_cast<int>(at);
}

void Kcp::Update(uint32_t current) {
    m_Current = current;
    if (!m_Updated) {
        m_Updated = true;
        m_TsFlush = current;
    }
    int32_t slap = Diff(current, m_TsFlush);
    if (slap >= 10000 || slap < -10000) {  // the clock jumped: start afresh
        m_TsFlush = current;
        slap = 0;
    }
    if (slap >= 0) {
        m_TsFlush += m_Interval;
        // Normally the schedule advances by whole intervals, but a late call restarts it from now:
        // with interval 10 and a flush due at 100, a call at 105 sets 110, while one at 125 sets
        // 135 rather than flushing repeatedly to catch up.
        if (Diff(current, m_TsFlush) >= 0) m_TsFlush = current + m_Interval;
        Flush();
    }
}

void Kcp::FlushNow(uint32_t current) {
    m_Current = current;
    // Flush does nothing until m_Updated is set, so a first call here also has to start the
    // schedule that Update would have started.
    if (!m_Updated) {
        m_Updated = true;
        m_TsFlush = current + m_Interval;
    }
    Flush();
}

uint32_t Kcp::Check(uint32_t current) const {
    if (!m_Updated) return current;
    uint32_t tsFlush = m_TsFlush;
    if (Diff(current, tsFlush) >= 10000 || Diff(current, tsFlush) < -10000) tsFlush = current;
    if (Diff(current, tsFlush) >= 0) return current;
    int32_t tmFlush = Diff(tsFlush, current);
    int32_t tmPacket = 0x7fffffff;
    for (const Segment& seg : m_SndBuf) {
        int32_t d = Diff(seg.resendts, current);
        if (d <= 0) return current;
        tmPacket = std::min(tmPacket, d);
    }
    // The nearer of the next flush and the earliest resend wins: 8 ms and 3 ms give current + 3.
    uint32_t minimal = static_cast<uint32_t>(std::min(tmPacket, tmFlush));
    if (minimal >= m_Interval) minimal = m_Interval;
    return current + minimal;
}

void Kcp::Emit(const Segment& seg, const uint8_t* data, uint32_t len) {
    // A segment is never split over two datagrams. A full one takes 24 + 1376 = 1400 bytes and
    // fills the default MTU exactly.
    if (m_Buffer.size() + kOverhead + len > m_Mtu) FlushBuffer();
    size_t at = m_Buffer.size();
    m_Buffer.resize(at + kOverhead + len);
    uint8_t* p = m_Buffer.data() + at;
    Put32(p, seg.conv);
    p[4] = seg.cmd;
    p[5] = seg.frg;
    p[6] = static_cast<uint8_t>(seg.wnd);
    p[7] = static_cast<uint8_t>(seg.wnd >> 8);
    Put32(p + 8, seg.ts);
    Put32(p + 12, seg.sn);
    Put32(p + 16, seg.una);
    Put32(p + 20, len);
    if (len > 0) std::memcpy(p + kOverhead, data, len);
}

void Kcp::FlushBuffer() {
    if (m_Buffer.empty()) return;
    if (m_Output) m_Output(m_Buffer.data(), m_Buffer.size());
    m_Buffer.clear();
}

void Kcp::Flush() {
    if (!m_Updated) return;
    const uint32_t current = m_Current;
    Segment ctl;
    ctl.conv = m_Conv;
    ctl.cmd = kCmdAck;
    ctl.wnd = WindowUnused();
    ctl.una = m_RcvNxt;

    for (const auto& [sn, ts] : m_AckList) {
        ctl.sn = sn;
        ctl.ts = ts;
        Emit(ctl, nullptr, 0);
    }
    m_AckList.clear();

    // A closed remote window: ask for it again after a growing wait.
    if (m_RmtWnd == 0) {
        // The first flush that sees a closed window only starts the timer. Asks then follow after
        // 7000 ms, a further 10500, 15750 and so on up to the limit; a reopened window resets the
        // wait.
        if (m_ProbeWait == 0) {
            m_ProbeWait = kProbeInit;
            m_TsProbe = current + m_ProbeWait;
        } else if (Diff(current, m_TsProbe) >= 0) {
            if (m_ProbeWait < kProbeInit) m_ProbeWait = kProbeInit;
            m_ProbeWait = std::min(m_ProbeWait + m_ProbeWait / 2, kProbeLimit);
            m_TsProbe = current + m_ProbeWait;
            m_Probe |= kAskSend;
        }
    } else {
        m_TsProbe = 0;
        m_ProbeWait = 0;
    }
    // ctl still holds the last ack's sn and ts, which must not go out on the probes.
    ctl.sn = 0;
    ctl.ts = 0;
    if (m_Probe & kAskSend) {
        ctl.cmd = kCmdWindowAsk;
        Emit(ctl, nullptr, 0);
    }
    if (m_Probe & kAskTell) {
        ctl.cmd = kCmdWindowTell;
        Emit(ctl, nullptr, 0);
    }
    m_Probe = 0;

    uint32_t cwnd = std::min(m_SndWnd, m_RmtWnd);
    if (!m_NoCwnd) cwnd = std::min(m_Cwnd, cwnd);
    // The window is a range of numbers, not a count: with m_SndUna 10 and cwnd 4, 10 to 13 may
    // leave and 14 waits even if 11 to 13 are acknowledged.
    while (!m_SndQueue.empty() && Diff(m_SndNxt, m_SndUna + cwnd) < 0) {
        Segment seg = std::move(m_SndQueue.front());
        m_SndQueue.pop_front();
        seg.conv = m_Conv;
        seg.cmd = kCmdPush;
        seg.ts = current;
        seg.sn = m_SndNxt++;
        seg.una = m_RcvNxt;
        seg.resendts = current;
        seg.rto = m_RxRto;
        m_SndBuf.push_back(std::move(seg));
    }

    const uint32_t resent = m_FastResend > 0 ? static_cast<uint32_t>(m_FastResend) : 0xffffffffu;
    // Without nodelay the first timeout gets an extra eighth: 200 ms becomes 225.
    const uint32_t rtoMin = m_NoDelay == 0 ? (m_RxRto >> 3) : 0;
    bool lost = false, changed = false;
    for (Segment& seg : m_SndBuf) {
        bool send = false;
        if (seg.xmit == 0) {
            send = true;
            seg.xmit++;
            seg.rto = m_RxRto;
            seg.resendts = current + seg.rto + rtoMin;
        } else if (Diff(current, seg.resendts) >= 0) {
            send = true;
            seg.xmit++;
            m_Retransmissions++;
            // From 200 ms with m_RxRto at 200, successive timeouts go to 400 and 800 in normal
            // mode, 300 and 450 with nodelay 1, and 300 and 400 with nodelay 2.
            if (m_NoDelay == 0) {
                seg.rto += std::max(seg.rto, m_RxRto);
            } else {
                const uint32_t step = m_NoDelay < 2 ? seg.rto : m_RxRto;
                seg.rto += step / 2;
            }
            seg.rto = std::min(seg.rto, kRtoMax);
            seg.resendts = current + seg.rto;
            lost = true;
        } else if (seg.fastack >= resent && (seg.xmit <= m_FastLimit || m_FastLimit == 0)) {
            send = true;
            seg.xmit++;
            m_Retransmissions++;
            // Counting starts over, so another fast resend needs a fresh set of passing acks.
            seg.fastack = 0;
            seg.resendts = current + seg.rto;
            changed = true;
        }
        if (send) {
            // Refreshed on each send, so the echoed time measures this transmission and
            // ParseFastAck can tell whether an ack overtook it.
            seg.ts = current;
            seg.wnd = ctl.wnd;
            seg.una = m_RcvNxt;
            Emit(seg, seg.data.data(), static_cast<uint32_t>(seg.data.size()));
        }
    }
    FlushBuffer();

    // A fast resend halves the window gently: 10 in flight with resent 2 gives a threshold of 5
    // and a window of 7. A timeout is handled afterwards so that its drop to 1 wins when both
    // happened.
    if (changed) {
        const uint32_t inflight = m_SndNxt - m_SndUna;
        m_Ssthresh = std::max(inflight / 2, kThreshMin);
        m_Cwnd = m_Ssthresh + resent;
        m_Incr = m_Cwnd * m_Mss;
    }
    if (lost) {
        m_Ssthresh = std::max(cwnd / 2, kThreshMin);
        m_Cwnd = 1;
        m_Incr = m_Mss;
    }
    if (m_Cwnd < 1) {
        m_Cwnd = 1;
        m_Incr = m_Mss;
    }
}

// A negative number leaves its setting unchanged, but the congestion flag is always taken. Setting
// nodelay also resets the timeout floor, so SetMinRto has to come after it.
void Kcp::SetNoDelay(int nodelay, int interval, int fastResend, bool noCongestionWindow) {
    if (nodelay >= 0) {
        m_NoDelay = nodelay;
        m_RxMinRto = nodelay != 0 ? kRtoNoDelayMin : kRtoNormalMin;
    }
    if (interval >= 0) m_Interval = static_cast<uint32_t>(std::clamp(interval, 10, 5000));
    if (fastResend >= 0) m_FastResend = fastResend;
    m_NoCwnd = noCongestionWindow;
}

// Zero leaves a window as it is.
void Kcp::SetWindow(uint32_t sendWindow, uint32_t receiveWindow) {
    if (sendWindow > 0) m_SndWnd = sendWindow;
    // Fragments are counted in one byte: a message holds at most 256.
    if (receiveWindow > 0) m_RcvWnd = std::min<uint32_t>(receiveWindow, 256);
}

// Call it before Send: fragments already queued keep the size they were cut to. A refused value
// changes nothing.
int Kcp::SetMtu(uint32_t mtu) {
    if (mtu < 50 || mtu < kOverhead) return -1;
    m_Mtu = mtu;
    m_Mss = mtu - kOverhead;
    m_Buffer.reserve(mtu);
    return 0;
}

}  // namespace KcpProject
