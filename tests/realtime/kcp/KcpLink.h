#pragma once
// Two KCP control blocks joined by an in-memory link that loses, doubles
// and reorders datagrams from a seeded generator, on a clock the test
// steps (starting wherever the test wants, the 32-bit wrap included).

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "realtime/kcp/Kcp.h"

namespace kcptest {

struct Impairment {
    double loss = 0;         // share of datagrams dropped
    double duplication = 0;  // share sent twice
    uint32_t maxDelay = 0;   // extra delay in ms, drawn per datagram: reorders
};

// The settings of an arena conversation.
inline void ArenaSettings(KcpProject::Kcp& k) {
    k.SetNoDelay(1, 10, 2, true);
    k.SetMinRto(30);
    k.SetWindow(32, 128);
}

class Link {
public:
    Link(uint32_t conv, Impairment impair, uint32_t seed, uint32_t startClock = 0)
        : m_Impair(impair), m_Random(seed), m_Now(startClock) {
        a = std::make_unique<KcpProject::Kcp>(conv, [this](const uint8_t* d, size_t n) { Carry(0, d, n); });
        b = std::make_unique<KcpProject::Kcp>(conv, [this](const uint8_t* d, size_t n) { Carry(1, d, n); });
        ArenaSettings(*a);
        ArenaSettings(*b);
    }

    // One 10 ms step: due datagrams are fed in, both ends update, and b's
    // complete messages are collected.
    void Step() {
        m_Now += 10;
        for (int side = 0; side < 2; ++side) {
            auto& q = m_InFlight[side];
            while (!q.empty() && static_cast<int32_t>(m_Now - q.begin()->first.first) >= 0) {
                std::vector<uint8_t> d = std::move(q.begin()->second);
                q.erase(q.begin());
                (side == 0 ? *b : *a).Input(d.data(), d.size());
            }
        }
        a->Update(m_Now);
        b->Update(m_Now);
        for (int n; (n = b->PeekSize()) >= 0;) {
            std::vector<uint8_t> m(static_cast<size_t>(n));
            b->Recv(m.data(), m.size());
            received.push_back(std::move(m));
        }
    }

    uint32_t Now() const { return m_Now; }
    uint64_t Datagrams() const { return m_Datagrams; }

    std::unique_ptr<KcpProject::Kcp> a, b;    // a sends, b receives (acks flow back)
    std::vector<std::vector<uint8_t>> received;  // messages b handed on, in order

private:
    void Carry(int from, const uint8_t* d, size_t n) {
        m_Datagrams++;
        std::uniform_real_distribution<double> u(0, 1);
        if (u(m_Random) < m_Impair.loss) return;
        int copies = u(m_Random) < m_Impair.duplication ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            uint32_t delay = 5 + (m_Impair.maxDelay ? static_cast<uint32_t>(m_Random() % m_Impair.maxDelay) : 0);
            m_InFlight[from].emplace(std::make_pair(m_Now + delay, m_Serial++), std::vector<uint8_t>(d, d + n));
        }
    }

    Impairment m_Impair;
    std::mt19937 m_Random;
    uint32_t m_Now;
    uint64_t m_Serial = 0;
    uint64_t m_Datagrams = 0;
    // Ordered by (due time, serial); due times compare in wrap order only
    // within a test's short span, so the map starts well before a wrap ends.
    struct Order {
        bool operator()(const std::pair<uint32_t, uint64_t>& x, const std::pair<uint32_t, uint64_t>& y) const {
            int32_t d = static_cast<int32_t>(x.first - y.first);
            return d != 0 ? d < 0 : x.second < y.second;
        }
    };
    std::map<std::pair<uint32_t, uint64_t>, std::vector<uint8_t>, Order> m_InFlight[2];
};

}  // namespace kcptest
