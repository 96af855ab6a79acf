#pragma once
// engine::HashCode — hashes of floats for the math types' GetHashCode.
//
// A float hashes to its bit pattern, except that 0 and -0 (which compare
// equal) both hash to 0 and every NaN hashes alike. The vector types combine
// their components by shifting and xor-ing these, so equal values give equal
// hashes in every run and on every machine.

#include <bit>
#include <cstdint>

namespace engine {

class HashCode {
public:
    HashCode() = delete;

    static int32_t OfFloat(float f) {
        if (f == 0.0f) return 0;
        if (f != f) return 0x7FC00000;
        return std::bit_cast<int32_t>(f);
    }

    // h << n on the bit pattern (wrapping, as 32-bit hashes do).
    static int32_t ShiftLeft(int32_t h, int n) {
        return static_cast<int32_t>(static_cast<uint32_t>(h) << n);
    }
};

}  // namespace engine
