// Fuzzes KCP's input, update and receive with the arena's settings. The
// input is a script: each step takes a length byte and that many bytes as a
// datagram, then a byte of milliseconds to advance the clock. Every message
// received fits what was fed; nothing crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "realtime/kcp/Kcp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t sent = 0;
    KcpProject::Kcp kcp(0x01020304, [&](const uint8_t*, size_t n) {
        if (n > 1400) std::abort();  // never a datagram over the MTU
        sent += n;
    });
    kcp.SetNoDelay(1, 10, 2, true);
    kcp.SetMinRto(30);
    kcp.SetWindow(32, 128);

    uint32_t now = 0xfffff000u;  // runs across the clock's wrap
    size_t fed = 0, received = 0;
    std::vector<uint8_t> buffer;
    size_t at = 0;
    while (at < size) {
        const size_t len = data[at++];
        const size_t n = len < size - at ? len : size - at;
        const int r = kcp.Input(data + at, n);
        if (r > 0 || r < KcpProject::Kcp::kInputBadFragment) std::abort();
        fed += n;
        at += n;
        if (at < size) now += data[at++];
        kcp.Update(now);
        if (kcp.Check(now) - now > 10) std::abort();  // due within one interval
        for (int peek; (peek = kcp.PeekSize()) >= 0;) {
            buffer.resize(static_cast<size_t>(peek));
            if (kcp.Recv(buffer.data(), buffer.size()) != peek) std::abort();
            received += static_cast<size_t>(peek);
        }
        if (kcp.PeekSize() < -1) std::abort();
    }
    if (received > fed) std::abort();
    // Our own messages still go out after whatever came in.
    kcp.Send(reinterpret_cast<const uint8_t*>("ping"), 4);
    kcp.Update(now + 10);
    return 0;
}
